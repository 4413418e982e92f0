// The title scene: an animated fairground (house, sun, clouds and a ferris wheel)
// with a play button. Play slides the view and sets the wheel turning while the
// pets in its cabins greet the player; tapping a cabin chooses that pet and, two
// seconds later, opens the salon for it. Corner buttons: information, award, music.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"

namespace platform {
class Node;
class Ref;
class Scene;
class Touch;
}  // namespace platform

class QZLayer;
class QZSkeletonAnimation;
class QZSprite;
class ZRModalDialog;
class ZRToolbar;

class Welcome : public platform::Layer {
public:
    // Button tags.
    static constexpr int kPlayTag = 101;
    static constexpr int kInfoTag = 126;
    static constexpr int kAwardTag = 114;
    static constexpr int kMusicTag = 3102;
    static constexpr int kBackTag = 3103;
    // Information dialog buttons.
    static constexpr int kDialogCloseTag = 0;
    static constexpr int kDialogLikeUsTag = 1;
    static constexpr int kDialogContactUsTag = 2;
    static constexpr int kDialogRateTag = 3;
    static constexpr float kInfoDialogScale = 1.3f;   // the dialog's size where the screen has room
    static constexpr float kGreetingInterval = 3.5f;  // s between two pet greetings
    static constexpr float kChosenDelay = 2.0f;       // s from the choice to the salon
    static constexpr float kCabinSize = 240.0f;       // the tappable square around a cabin

    static Welcome* create();         // autoreleased, or null
    static platform::Scene* scene();  // a scene holding a new welcome layer, or null
    // The pictures the scene opens with (its sprites and its skeletons' atlas pages),
    // for reading ahead while the splash stands.
    static std::vector<std::string> openingPictures();

    // The seam to the salon: what a chosen pet opens. Until one is installed the
    // scene logs a line and stays, the wheel tappable again.
    using SceneFactory = platform::Scene* (*)();
    static void setSalonSceneFactory(SceneFactory factory);  // null = stay

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // ---- handlers (public so the toolkit's member callbacks can reach them)
    void onToolbarClick(platform::Ref* item);
    void onInfoDialogClick(platform::Node* button, void* data);
    void onButtonClick(platform::Node* button, void* data);
    void onSkeletonOwnerLayerClick(platform::Node* layer, void* touch);
    void onPlayButtonAniEnded();
    void onSkywheelZoomIn();
    void onPlayPetEffect();
    void gotoNextScene();
    void showMoreGameButton();

    // ---- what the scene holds (for its owner and the tests)
    ZRToolbar* getButtonBar() const { return buttonBar_; }
    ZRModalDialog* getInfoDialog() const { return infoDialog_; }
    QZSprite* getPlayButton() const { return playButton_; }
    QZSprite* getPlayTop() const { return playTop_; }
    QZLayer* getSkeletonLayer() const { return skeletonLayer_; }
    QZSkeletonAnimation* getHouse() const { return house_; }
    QZSkeletonAnimation* getSkywheel() const { return skywheel_; }
    QZSkeletonAnimation* getSun() const { return sun_; }
    QZSkeletonAnimation* getCloud() const { return cloud_; }
    int getLastGreetedPet() const { return lastGreetedPet_; }
    unsigned getGreetingSoundId() const { return greetingSoundId_; }
    int getChosenPet() const { return chosenPet_; }  // 1 … 4 once a cabin was tapped, else 0

    // The tappable square of cabin i (1 … 4) in the skeleton layer's space; false
    // when the wheel or its bone is missing.
    bool getCabinRect(int cabin, platform::Rect& out) const;
    // The greeting sound of pet index k (0 … 3): "<pet>_hello" or "<pet>_hi".
    static std::string greetingSoundName(int pet, bool hello);
    // The feedback mail's argument for bridge action 2: "<address>|<subject><version>".
    static std::string feedbackMailArgument(const std::string& version);

private:
    Welcome() = default;
    ~Welcome() override = default;
    void initSkeleton();
    void initPlayButton();
    void initButtonBar();
    void initInfoDialog();
    QZSkeletonAnimation* addScenery(const char* name, float x, float y);
    void stopLoopingSounds();

    ZRToolbar* buttonBar_ = nullptr;  // children of this layer from here on
    ZRModalDialog* infoDialog_ = nullptr;
    QZSprite* playButton_ = nullptr;
    QZSprite* playTop_ = nullptr;
    QZLayer* skeletonLayer_ = nullptr;
    QZSkeletonAnimation* house_ = nullptr;  // children of skeletonLayer_
    QZSkeletonAnimation* skywheel_ = nullptr;
    QZSkeletonAnimation* sun_ = nullptr;
    QZSkeletonAnimation* cloud_ = nullptr;
    unsigned childrenSoundId_ = 0;
    unsigned birdsSoundId_ = 0;
    unsigned wheelSoundId_ = 0;
    unsigned playSoundId_ = 0;
    unsigned greetingSoundId_ = 0;
    int lastGreetedPet_ = -1;
    int chosenPet_ = 0;
    bool playPressed_ = false;
};
