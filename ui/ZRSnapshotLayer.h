// The photo layer: a freshly taken picture shown as a framed photo over the scene,
// optionally after a camera flash, with a close button in the frame's corner and a
// row of sharing buttons under the photo. While shown it swallows every touch on
// the window; it stays in its scene, hidden, and is reused for every photo.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Selectors.h"
#include "toolkit/QZLayer.h"

class QZSprite;

namespace platform {
class Node;
class Sprite;
class Texture2D;
}  // namespace platform

class ZRSnapshotLayer : public QZLayer {
public:
    static constexpr int kCloseButtonTag = 3104;
    static constexpr int kDefaultTouchPriority = -127;
    static constexpr int kFlashZOrder = 10010;
    static constexpr int kFlashActionTag = 3105;  // the flash's one sequence
    static constexpr float kFlashFadeDuration = 0.25f;
    static constexpr float kFlashPauseDuration = 0.3f;

    // Hidden and disabled; null (with a log line) when the frame picture is missing.
    static ZRSnapshotLayer* create();
    bool init() override;

    // A disabled button of `file`; tag 3104 makes it the close button. At (0, 0)
    // show() lays it out; anywhere else it stays where it was put. Null (with a log
    // line) when the picture cannot be loaded.
    QZSprite* addButton(const char* file, int tag, float scale, float x, float y, const char* selectedSuffix,
                        const char* selectedFileName, int touchPriority);
    // The target is not retained; a null target keeps the current one and only swaps the selector.
    void setOnButtonClick(platform::Ref* target, platform::SEL_MenuHandler selector);

    // Capture the node (within rect; an empty rect means the visible area) and show
    // the picture. False, and nothing shown, when the capture gives no picture.
    bool snapShow(platform::Node* node, const platform::Rect& rect, bool cameraEffect, bool captureFlag);
    bool snapShow(platform::Node* node, bool cameraEffect, bool captureFlag);
    bool snapShow(const char* file, bool cameraEffect);  // a picture file instead of a capture

    // Frames the texture and shows it; false (and nothing shown) for a null or empty texture.
    bool show(platform::Texture2D* texture, bool cameraEffect);
    // With notify, the click callback then sees the close button as if it had been pressed.
    void hide(bool notify);
    void playCameraEffect();
    void setControlVisibleEnabled(bool enabled);

    void setScaleToWidth(float f) { scaleToWidth_ = f; }
    void setScaleToHeight(float f) { scaleToHeight_ = f; }
    float getScaleToWidth() const { return scaleToWidth_; }
    float getScaleToHeight() const { return scaleToHeight_; }

    platform::Sprite* getPhotoSprite() const { return photoSprite_; }
    platform::Sprite* getFrameSprite() const { return frameSprite_; }
    platform::Sprite* getFlashSprite() const { return flashSprite_; }  // null until the first flash
    QZSprite* getCloseButton() const { return closeButton_; }
    const std::vector<QZSprite*>& getButtons() const { return buttons_; }

    void onEnter() override;
    std::string describe() const override;

protected:
    ZRSnapshotLayer() = default;
    ~ZRSnapshotLayer() override;

    void onButtonClick(platform::Node* sender, void* data);
    void onCameraEffectEnded();

private:
    void layOut(platform::Texture2D* texture);
    void layOutButtonRow(const platform::Rect& photo, const platform::Rect& frame, float frameScaleY);
    bool isLaidOutByShow(const QZSprite* button) const;
    void notify(platform::Ref* sender);

    float scaleToWidth_ = 1.0f;
    float scaleToHeight_ = 1.0f;
    platform::Sprite* photoSprite_ = nullptr;    // child, also retained here
    platform::Sprite* flashSprite_ = nullptr;    // child, also retained here
    platform::Sprite* frameSprite_ = nullptr;    // child, also retained here
    QZSprite* closeButton_ = nullptr;            // child, also retained here
    std::vector<QZSprite*> buttons_;             // children, also retained here
    std::vector<const QZSprite*> placedByShow_;  // the buttons added at (0, 0)
    platform::Ref* target_ = nullptr;
    platform::SEL_MenuHandler selector_ = nullptr;
};
