/*
 * Shows a captured picture in a frame, with buttons around it and an optional camera flash
 * beforehand. The snapShow variants obtain a texture and hand it to show, which sizes frame,
 * photo, buttons and finally the layer itself in layOut, then reveals them at once or after the
 * flash. setControlVisibleEnabled is the common switch for showing and hiding the parts, and it
 * respects the button visibility recorded in onEnter. Taps arrive in onButtonClick, which hides
 * the layer for the close button and passes the sender on to the registered target. The layer is
 * reusable, so show resets what an earlier photo or flash left behind.
 */
#include "ui/ZRSnapshotLayer.h"

#include <algorithm>
#include <cstdint>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

const char* const kFrameFile = "snapshotBg.png";
const char* const kFlashFile = "snapshotEffect.png";
constexpr float kFlashScale = 5.0f;

// User data 2 of a button: whether it was visible when the layer first entered the stage.
constexpr intptr_t kVisibilityUnknown = 0;
// Both recorded states are non-zero, so that a button whose user data was never set reads as
// unknown.
constexpr intptr_t kWasVisible = 1;
constexpr intptr_t kWasHidden = 2;

// The number is stored in the pointer value itself and must never be dereferenced.
intptr_t recordedVisibility(const QZSprite* button) {
    return reinterpret_cast<intptr_t>(button->getUserData2());
}

void logLine(const char* function, const char* message) {
    qzLog(function, message);
}

}  // namespace

ZRSnapshotLayer* ZRSnapshotLayer::create() {
    ZRSnapshotLayer* layer = new ZRSnapshotLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Balances the retains taken in init, addButton and playCameraEffect. The null checks matter when
// init failed half-way; placedByShow_ holds plain pointers and has nothing to release.
ZRSnapshotLayer::~ZRSnapshotLayer() {
    for (QZSprite* button : buttons_)
        button->release();
    if (closeButton_) closeButton_->release();
    if (flashSprite_) flashSprite_->release();
    if (photoSprite_) photoSprite_->release();
    if (frameSprite_) frameSprite_->release();
}

bool ZRSnapshotLayer::init() {
    if (!QZLayer::init()) return false;
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const Size visible = director->getVisibleSize();

    clickAble = true;
    noClickMoveEffect();
    swallowsTouches = true;
    setNewTouchPriority(kDefaultTouchPriority);
    // The whole window, so that nothing under the photo can be touched while it shows.
    setCustomizeTouchRect(Rect(0, 0, win.width, win.height), false);

    frameSprite_ = Sprite::create(kFrameFile);
    if (!frameSprite_) {
        logLine("ZRSnapshotLayer::init", "no frame picture snapshotBg.png");
        return false;
    }
    frameSprite_->retain();
    addChild(frameSprite_);
    const Size frame = frameSprite_->getContentSize();
    // These scales stretch the frame to the visible width or height; layOut uses one of them
    // depending on the orientation. An empty frame picture skips the division.
    if (frame.width > 0 && frame.height > 0) {
        scaleToWidth_ = visible.width / frame.width;
        scaleToHeight_ = visible.height / frame.height;
    }

    // Starts without a picture; layOut gives it a texture for each photo.
    photoSprite_ = Sprite::create();
    if (!photoSprite_) return false;
    photoSprite_->retain();
    addChild(photoSprite_);

    // Hidden and disabled until show, so the window-wide touch rectangle blocks nothing yet.
    setVisible(false);
    setEnabled(false, true);
    return true;
}

QZSprite* ZRSnapshotLayer::addButton(const char* file, int tag, float scale, float x, float y,
                                     const char* selectedSuffix, const char* selectedFileName,
                                     int touchPriority) {
    if (!file || !*file) {
        logLine("ZRSnapshotLayer::addButton", "no picture name");
        return nullptr;
    }
    QZSprite* button = QZSprite::create(file);
    if (!button) {
        logLine("ZRSnapshotLayer::addButton", file);
        return nullptr;
    }
    button->setTag(tag);
    button->setScale(scale);
    if (selectedSuffix) button->setSelectedSpriteSuffix(selectedSuffix, selectedFileName, false);
    // The pressed picture is the feedback; a tint on top of it would darken it twice.
    if (selectedSuffix && selectedFileName) button->noClickMoveEffect();
    button->clickAble = true;
    button->swallowsTouches = true;
    button->setNewTouchPriority(touchPriority);
    button->setOnClick(this, callfuncND_selector(ZRSnapshotLayer::onButtonClick));
    // Stays disabled until setControlVisibleEnabled turns it on together with the photo.
    button->setEnabled(false, false);
    // Position (0, 0) stands for "place it for me": layOut then positions the button for every
    // photo. One non-zero coordinate is enough to fix the button where the caller put it.
    if (x != 0 || y != 0) {
        button->setPosition(Point(x, y));
    } else {
        placedByShow_.push_back(button);
    }

    // The layer's own reference, apart from the child list's, keeps the stored pointer valid even
    // if the button is removed from the layer.
    button->retain();
    if (tag == kCloseButtonTag) {
        if (closeButton_) {  // a second close button replaces the first
            // The old pointer must leave this list before the release, or the list would keep a
            // dangling entry.
            placedByShow_.erase(std::remove(placedByShow_.begin(), placedByShow_.end(), closeButton_),
                                placedByShow_.end());
            closeButton_->removeFromParentAndCleanup(true);
            closeButton_->release();
        }
        closeButton_ = button;
    } else {
        // Row order is the order of adding; layOutButtonRow places the buttons from left to right.
        buttons_.push_back(button);
    }
    addChild(button);
    return button;
}

void ZRSnapshotLayer::setOnButtonClick(Ref* target, SEL_MenuHandler selector) {
    // A null target keeps the earlier one, but the selector is replaced either way, so a null
    // selector turns the notices off.
    if (target) target_ = target;
    selector_ = selector;
}

void ZRSnapshotLayer::onEnter() {
    QZLayer::onEnter();
    auto record = [](QZSprite* button) {
        // Recorded once per button. By a later entry the layer may have hidden the button itself,
        // and recording again would take that for the caller's wish and keep it hidden for good.
        if (recordedVisibility(button) == kVisibilityUnknown)
            button->setUserData2(reinterpret_cast<void*>(button->isVisible() ? kWasVisible : kWasHidden));
    };
    if (closeButton_) record(closeButton_);
    for (QZSprite* button : buttons_)
        record(button);
}

// ---- showing

bool ZRSnapshotLayer::snapShow(Node* node, const Rect& rect, bool cameraEffect, bool captureFlag) {
    if (!node) {
        logLine("ZRSnapshotLayer::snapShow", "no node to capture");
        return false;
    }
    return show(QZUtils::captureScreen(node, rect, captureFlag), cameraEffect);
}

bool ZRSnapshotLayer::snapShow(Node* node, bool cameraEffect, bool captureFlag) {
    return snapShow(node, Rect(), cameraEffect, captureFlag);
}

bool ZRSnapshotLayer::snapShow(const char* file, bool cameraEffect) {
    if (!file || !*file) {
        logLine("ZRSnapshotLayer::snapShow", "no picture file");
        return false;
    }
    return show(QZUtils::captureScreenFromFile(file), cameraEffect);
}

bool ZRSnapshotLayer::show(Texture2D* texture, bool cameraEffect) {
    // An empty texture must stop here, because layOut divides by its width and height.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        logLine("ZRSnapshotLayer::show", "no picture to show");
        return false;
    }
    // Laid out before anything is revealed, so the old photo's arrangement is not seen with the
    // new picture.
    layOut(texture);
    setVisible(true);
    if (cameraEffect) {
        playCameraEffect();
    } else {
        if (flashSprite_) {  // an earlier flash still running must not undo this
            flashSprite_->stopAllActions();
            flashSprite_->setVisible(false);
        }
        setControlVisibleEnabled(true);
    }
    return true;
}

// The order matters: the close button and the photo are placed from the frame's box, the button
// row from the boxes of both, and the layer's scale comes last from the finished frame.
void ZRSnapshotLayer::layOut(Texture2D* texture) {
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const Size visible = director->getVisibleSize();
    const bool portrait = win.height > win.width;  // a square window counts as landscape
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());

    photoSprite_->initWithTexture(texture);

    // The frame takes the photo's shape, a little shorter (or narrower) than the photo's proportion.
    const Size frame = frameSprite_->getContentSize();
    float frameScaleX = 1.0f, frameScaleY = 1.0f;
    if (frame.width > 0 && frame.height > 0) {
        if (portrait) {
            frameScaleX = scaleToWidth_;
            // A frame of 100 x 200 scaled by 4 is 400 wide; a photo of 300 x 600 then asks for a
            // height of 400 * 2 - 15 = 785, a vertical scale of 3.925.
            frameScaleY = (frame.width * scaleToWidth_ * th / tw - 15) / frame.height;
        } else {
            frameScaleY = scaleToHeight_;
            // The same with the axes swapped: the height is fixed to the visible area and the
            // width follows the photo.
            frameScaleX = (frame.height * scaleToHeight_ * tw / th - 20) / frame.width;
        }
    }
    frameSprite_->setScaleX(frameScaleX);
    frameSprite_->setScaleY(frameScaleY);
    frameSprite_->setPosition(Point(win.width / 2, win.height / 2));
    // Read after scale and position are set, since the close button, the photo and the button row
    // below are measured from this box.
    const Rect f = frameSprite_->getBoundingBox();

    // A close button with a position of its own keeps both that position and its anchor.
    if (closeButton_ && isLaidOutByShow(closeButton_)) {
        if (portrait) {
            closeButton_->setAnchorPoint(Point(1, 1));
            closeButton_->setPosition(Point(f.getMaxX() - 5, f.getMaxY()));
        } else {
            // The anchor is set in both orientations because the portrait branch moves it to the
            // corner and the layer may be shown again after a change.
            closeButton_->setAnchorPoint(Point(0.5f, 0.5f));
            closeButton_->setPosition(Point(f.getMaxX() - frameScaleX * 66, f.getMaxY() - frameScaleY * 42));
        }
    }

    // In portrait the photo takes 80% of the visible width: at 640 visible and 320 pixels the
    // scale is 1.6. In landscape it takes 77.5% of the visible height.
    const float photoScale = portrait ? visible.width / tw * 0.8f : visible.height / th * 0.775f;
    photoSprite_->setScale(photoScale);
    // Anchored at its top centre, so photoY below is the photo's upper edge.
    photoSprite_->setAnchorPoint(Point(0.5f, 1));
    const Size photoSize(photoSprite_->getContentSize().width * photoScale,
                         photoSprite_->getContentSize().height * photoScale);
    // Portrait makes the top margin half of the width left over: a frame 640 wide at scale 2 with
    // a photo of 512 gives (640 - 32 - 512) * 0.5 = 48. Landscape puts 40% of the spare height
    // above the photo and the rest below.
    const float photoY = portrait ? f.getMaxY() - (f.size.width - frameScaleX * 16 - photoSize.width) * 0.5f
                                  : f.getMaxY() - (f.size.height - photoSize.height) * 0.4f;
    photoSprite_->setPosition(Point(win.width / 2, photoY));
    const Rect p = photoSprite_->getBoundingBox();

    layOutButtonRow(p, f, frameScaleY);

    // A frame larger than the screen shows whole, scaled down; the layer is reused, so
    // a photo that fits starts again from its natural size.
    float layerScale = 1.0f;
    // Height is looked at only when the width fits. A frame 1200 wide on a visible 960 scales the
    // whole layer, buttons included, by 0.8.
    if (f.size.width > visible.width) {
        layerScale = visible.width / f.size.width;
    } else if (f.size.height > visible.height) {
        layerScale = visible.height / f.size.height;
    }
    setScale(layerScale);
}

void ZRSnapshotLayer::layOutButtonRow(const Rect& p, const Rect& f, float frameScaleY) {
    // Half-way between the photo and a line 34 (scaled) points above the frame's bottom.
    const float y = p.getMinY() - (p.getMinY() - (f.getMinY() + frameScaleY * 34)) * 0.5f;
    auto scaledWidth = [](QZSprite* b) { return b->getContentSize().width * b->getScaleX(); };
    if (buttons_.size() == 1) {
        QZSprite* b = buttons_.front();
        // A single button sits at the right instead of the middle, its edge 20 points inside the
        // photo's: a right edge of 500 and a width of 80 give x 440.
        if (isLaidOutByShow(b)) b->setPosition(Point(p.getMaxX() - scaledWidth(b) * 0.5f - 20, y));
        return;
    }
    if (buttons_.empty()) return;
    float total = 0;
    for (QZSprite* b : buttons_)
        total += scaledWidth(b);
    // Equal gaps, outer ones included: a photo 500 wide with three buttons of 100 leaves (500 -
    // 300) / 4 = 50, so the centres lie 100, 250 and 400 from its left edge.
    const float gap = (p.size.width - total) / static_cast<float>(buttons_.size() + 1);
    float x = p.getMinX();
    for (QZSprite* b : buttons_) {
        x += gap;
        // A button the caller placed is not moved, yet its width still takes up room in the row.
        if (isLaidOutByShow(b)) b->setPosition(Point(x + scaledWidth(b) * 0.5f, y));
        x += scaledWidth(b);
    }
}

bool ZRSnapshotLayer::isLaidOutByShow(const QZSprite* button) const {
    return std::find(placedByShow_.begin(), placedByShow_.end(), button) != placedByShow_.end();
}

// ---- the flash

void ZRSnapshotLayer::playCameraEffect() {
    const Size win = Director::getInstance()->getWinSize();
    if (!flashSprite_) {
        flashSprite_ = Sprite::create(kFlashFile);
        if (!flashSprite_) {
            // Without the flash picture the photo still shows, at once.
            logLine("ZRSnapshotLayer::playCameraEffect", "no flash picture snapshotEffect.png");
            setControlVisibleEnabled(true);
            return;
        }
        flashSprite_->retain();
        // Takes the layer's own vertical offset back out, so the flash is centred on the window's
        // height.
        flashSprite_->setPosition(Point(win.width / 2, win.height / 2 - getPositionY()));
        flashSprite_->setScale(kFlashScale);
        addChild(flashSprite_, kFlashZOrder);
    }
    // Frame, photo and buttons stay hidden and disabled while the flash runs; onCameraEffectEnded
    // brings them back.
    setControlVisibleEnabled(false);
    // The sprite is reused, so a flash still running is stopped and visibility and opacity are set
    // back before the new one starts.
    flashSprite_->stopAllActions();
    flashSprite_->setVisible(true);
    flashSprite_->setOpacity(255);
    // The flash fades and hides first; after a short pause the callback reveals the photo.
    Sequence* flash = Sequence::create(
        {FadeOut::create(kFlashFadeDuration), Hide::create(), DelayTime::create(kFlashPauseDuration),
         CallFunc::create(this, callfunc_selector(ZRSnapshotLayer::onCameraEffectEnded))});
    // Without a sequence no callback would ever come, so the photo is revealed here.
    if (!flash) {
        setControlVisibleEnabled(true);
        return;
    }
    flash->setTag(kFlashActionTag);
    flashSprite_->runAction(flash);
}

void ZRSnapshotLayer::onCameraEffectEnded() {
    if (!isVisible()) return;  // closed during the flash: stay closed
    setControlVisibleEnabled(true);
}

// ---- controls

void ZRSnapshotLayer::setControlVisibleEnabled(bool enabled) {
    setEnabled(enabled, true);
    if (closeButton_) {
        closeButton_->setEnabled(enabled, false);
        closeButton_->setVisible(enabled);
    }
    for (QZSprite* button : buttons_) {
        button->setEnabled(enabled, false);
        // A button that was hidden when recorded stays hidden; one added after the layer entered
        // is still unknown and counts as visible.
        button->setVisible(enabled && recordedVisibility(button) != kWasHidden);
    }
    frameSprite_->setVisible(enabled);
    photoSprite_->setVisible(enabled);
}

void ZRSnapshotLayer::hide(bool notifyClose) {
    if (flashSprite_) {
        // Stopping the sequence also cancels its pending callback, so the photo is not revealed
        // after closing.
        flashSprite_->stopAllActions();
        flashSprite_->setVisible(false);
    }
    setVisible(false);
    setControlVisibleEnabled(false);
    // Comes last, when the layer is already hidden, so the callback sees the final state and may
    // show another photo.
    if (notifyClose && closeButton_) notify(closeButton_);
}

void ZRSnapshotLayer::onButtonClick(Node* sender, void*) {
    if (!sender) return;
    // Kept alive through the callback, which may take the layer or its buttons away.
    retain();
    sender->retain();
    // Passes false because notify follows below anyway; true would report the close twice.
    if (sender->getTag() == kCloseButtonTag) hide(false);
    notify(sender);
    sender->release();
    release();
}

void ZRSnapshotLayer::notify(Ref* sender) {
    if (target_ && selector_) (target_->*selector_)(sender);
}

// The close button is not part of the count: two row buttons and a close button read "buttons = 2
// + close".
std::string ZRSnapshotLayer::describe() const {
    return "<ZRSnapshotLayer | buttons = " + std::to_string(buttons_.size()) +
           (closeButton_ ? " + close" : "") + ">";
}
