// The photo: the scene captured at the device's resolution with the title mark in its
// corner, shown in the photo layer; and the pet alone, handed to the host's camera.
#include "app/ScreenScale.h"
#include "game/SceneMenu.h"
#include "game/SceneMenuRequests.h"
#include "layout/QZLayerPList.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Layer.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRSnapshotLayer.h"

using platform::Point;
using platform::Rect;

namespace {
// The host's picture scaled to the visible width from the visible origin; null
// (with a log line) when the path names no picture we can load.
platform::Sprite* hostPicture(const char* path) {
    // The camera closed without a photo answers "" or a file that is not there: the
    // host's word, not a resource of ours gone missing, so it is told as a warning.
    if (!*path || !platform::FileUtils::getInstance()->isFileExist(path)) {
        platform::logPrintf(platform::LogPriority::Warn, "QZUtils", "SceneMenu::screenShot: no picture at '%s'",
                            path);
        return nullptr;
    }
    platform::Sprite* picture = platform::Sprite::create(path);
    if (!picture || picture->getContentSize().width <= 0) {
        qzLog("SceneMenu::screenShot", "the host's picture cannot be loaded");
        return nullptr;
    }
    platform::Director* director = platform::Director::getInstance();
    picture->setScale(director->getVisibleSize().width / picture->getContentSize().width);
    picture->setAnchorPoint(Point(0, 0));
    picture->setPosition(director->getVisibleOrigin());
    return picture;
}

void dropPicture(platform::Sprite* picture) {
    if (!picture) return;
    platform::Texture2D* texture = picture->getTexture();
    picture->removeFromParentAndCleanup(true);
    if (texture) platform::TextureCache::getInstance()->removeTexture(texture);
}
}  // namespace

bool SceneMenu::screenShot(const char* picturePath) {
    const bool fromHost = picturePath != nullptr;
    // Checked first: a picture that cannot be shown must not leave the menu hidden.
    platform::Sprite* picture = fromHost ? hostPicture(picturePath) : nullptr;
    if (fromHost && !picture) return false;
    if (!snapshot_) {
        qzLog("SceneMenu::screenShot", "no photo layer");
        return false;
    }

    QZUtils::stopAllEffect();
    QZUtils::playEffect("camera");
    hideControls();

    platform::Director* director = platform::Director::getInstance();
    const platform::Size window = director->getWinSize();
    const Point origin = director->getVisibleOrigin();
    Rect area(0, 0, 0, 0);  // the visible area
    if (picture) {
        scene_->addChild(picture, kMarkZOrder);
        area = picture->boundingBox();
    } else if (QZUtils::isIPhone5()) {
        const float width = static_cast<float>(static_cast<int>(director->getVisibleSize().width));
        area = Rect(origin.x, origin.y, width, static_cast<float>(static_cast<int>(width * 1.5f)));
    }
    platform::Sprite* mark = platform::Sprite::create("welcome/titleSmall.png");
    if (mark) {
        mark->setScale(0.8f * TO_SCALE_WIDTH);
        mark->setAnchorPoint(Point(1, 0));
        mark->setPosition(Point(window.width - origin.x, origin.y));
        scene_->addChild(mark, kMarkZOrder);
    }

    const bool shown = snapshot_->snapShow(scene_, area, /*cameraEffect=*/!fromHost, /*captureFlag=*/true);

    if (mark) mark->removeFromParentAndCleanup(true);
    dropPicture(picture);
    // Without a photo there is nothing to close: the controls come straight back.
    if (!shown) {
        qzLog("SceneMenu::screenShot", "the capture gave no photo");
        restoreControls();
    }
    return shown;
}

void SceneMenu::showARCamera() {
    if (!pet_) return;
    platform::Layer* overlay = platform::Layer::create();
    if (!overlay) return;
    platform::Node* hiddenPart = style_.hiddenPetPart ? pet_->getSubNodeByKey(style_.hiddenPetPart) : nullptr;
    if (hiddenPart) hiddenPart->setVisible(false);

    // Taken out and put back without its touch handlers noticing.
    pet_->setAutoRegisterTouchDelegate(false, true);
    pet_->retain();
    pet_->removeFromParentAndCleanup(false);
    overlay->addChild(pet_);

    std::string path;
    if (QZUtils::captureScreen(overlay, true)) path = QZUtils::saveLastScreenShot(false, false);

    pet_->removeFromParentAndCleanup(false);
    scene_->addChild(pet_, style_.petZOrder);
    pet_->release();
    pet_->setAutoRegisterTouchDelegate(true, true);
    if (hiddenPart) hiddenPart->setVisible(true);

    // The camera without its overlay would not be what the child asked for.
    if (path.empty()) {
        qzLog("SceneMenu::showARCamera", "the pet picture could not be written");
        return;
    }
    SceneMenuRequests::openCameraOverlay(kOverlayAnswer, path, style_.overlayExtra, handlers_.target,
                                         handlers_.answer);
}
