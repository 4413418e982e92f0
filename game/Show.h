// The show scene: the groomed pet in front of one of three animated backdrops. It
// borrows the salon's pet layer (and keeps the salon layer alive), forwards every
// frame to the salon so hair and riders keep moving, lets the pet be pinched, and
// carries the scene menu with a back button and a next-backdrop button.
#pragma once

#include "platform/scene/Layer.h"

namespace platform {
class Node;
class Ref;
class Scene;
}  // namespace platform

class Haircut;
class QZLayerPList;
class QZSkeletonAnimation;
class SceneMenu;
class ZRPopupMenu;
class ZRSnapshotLayer;

class Show : public platform::Layer {
public:
    static constexpr int kBackdropCount = 3;
    static constexpr int kBackdropZOrder = -1;
    // The pet's drawing order here, both when it arrives and when it comes back from
    // the camera overlay: above the backdrop, below the menu and the photo layer.
    static constexpr int kPetZOrder = 1;
    static constexpr int kMusicOffset = 10;  // backdrop n plays music n + 10
    static constexpr int kCloudTrack = 0;
    static constexpr int kTapTrack = 1;
    static constexpr size_t kTapNameLength = 6;

    // A scene holding a show layer around `salon`, or null (with a log line).
    static platform::Scene* scene(Haircut* salon);
    static Show* create(Haircut* salon);  // autoreleased, or null

    bool init(Haircut* salon);
    void changeBg();
    void onSkeletonClick(platform::Node* node, void* touch);
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    // The effect a tap on rectangle `index` of backdrop `backdrop` plays; "" for none.
    static const char* tapSound(int backdrop, int index);

    // The scene menu (ShowMenu.cpp).
    void initPopMenu();
    void moveMoreGameButton();
    void screenShot(const char* picturePath);
    void showARCamera();
    void onButtonClick(platform::Ref* sender);
    void onDialogCallBack(int tag, const char* answer);

    Haircut* getSalon() const { return salon_; }
    int getBackdropNo() const { return backdropNo_; }
    platform::Layer* getBackdropLayer() const { return backdropLayer_; }
    QZLayerPList* getRectsLayer() const { return rectsLayer_; }
    QZSkeletonAnimation* getBackdropSkeleton() const { return backdropSkeleton_; }
    QZLayerPList* getPetLayer() const { return petLayer_; }
    ZRPopupMenu* getPopMenu() const { return popMenu_; }
    ZRSnapshotLayer* getSnapshotLayer() const { return snapshotLayer_; }

private:
    Show() = default;
    ~Show() override;
    using platform::Layer::init;
    SceneMenu sceneMenu();
    void goBackToSalon();

    Haircut* salon_ = nullptr;  // retained
    int backdropNo_ = -1;
    platform::Layer* backdropLayer_ = nullptr;  // children of this layer from here on
    QZLayerPList* rectsLayer_ = nullptr;        // in backdropLayer_
    QZSkeletonAnimation* backdropSkeleton_ = nullptr;
    QZLayerPList* petLayer_ = nullptr;  // the salon's, while it is here
    ZRPopupMenu* popMenu_ = nullptr;
    ZRSnapshotLayer* snapshotLayer_ = nullptr;
};
