// Decorations taken out of the toolbar: an accessory icon or a sticker icon dragged up
// out of the bar becomes a copy on the pet when the finger lets go; a clothes item
// tapped or dragged up dresses the pet.
#include <cmath>

#include "game/Haircut.h"
#include "game/Topper.h"
#include "layout/QZLayerPList.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Touch.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZMoveEvent.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Node;
using platform::Point;

namespace {

// Items of this page (the tall page of hats) may only sit on the head.
constexpr int kHeadOnlyPage = 8;
constexpr float kRaise = 50;  // the item shows above the finger
constexpr float kFollowTime = 0.1f;
constexpr float kTopperDragScale = 1.0f;
constexpr float kPasterDragScale = 0.6f;
constexpr float kShadowFadeTime = 0.2f;

// The icon's place carried through world space into `space`.
Point placeIn(Node* icon, Node* space) {
    Node* parent = icon->getParent();
    Point world = parent ? parent->convertToWorldSpace(icon->getPosition()) : icon->getPosition();
    return space->convertToNodeSpace(world);
}

int pageOf(QZHScrollLayer* strip) {
    return static_cast<int>(std::lround(strip->getCurrentPage()));
}

// Takes the item out of the bar once the finger has left it: the strip stops
// scrolling and goes back to the page it showed when the touch began.
bool takeOutOfBar(QZHScrollLayer* strip, QZMoveEvent* event) {
    if (!event || !Haircut::isDragOutOfBar(event) || strip->isScrollPaused()) return false;
    strip->pauseScroll();
    strip->showPage(strip->getUserTag(), true, true);
    return true;
}

// The icon, out of the bar, comes up over 0.1 s to just above the finger, on top.
void liftToFinger(QZSprite* icon, platform::Touch* touch, float scale) {
    Node* parent = icon->getParent();
    if (!parent || !touch) return;
    parent->reorderChild(icon, Haircut::kDraggedItemZOrder);
    const Point at = parent->convertTouchToNodeSpace(touch);
    icon->runActionMoveTo(kFollowTime, Point(at.x, at.y + kRaise), 0);
    icon->runActionScaleTo(kFollowTime, scale);
}

// The hats stand on shadows of their own, which go while a hat is carried.
void fadeShadow(QZSprite* shadow, bool in) {
    if (!shadow) return;
    shadow->stopAllActions();
    if (in)
        shadow->runActionFadeIn(kShadowFadeTime, 0, true, 0, false);
    else
        shadow->runActionFadeOut(kShadowFadeTime, 0, true, 0, false);
}

}  // namespace

void Haircut::onToolTopperTouchAble(Node* /*item*/, void* /*touch*/) {
    if (toolbar) toolbar->setUserTag(toolbar->getCurrentPage());
}

void Haircut::onToolPasterTouchAble(Node* item, void* touch) {
    onToolTopperTouchAble(item, touch);
}

bool Haircut::onToolTopperWillMoveTo(Node* item, void* data) {
    auto* icon = dynamic_cast<QZSprite*>(item);
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!icon || !toolbar) return false;
    if (takeOutOfBar(toolbar, event)) {
        liftToFinger(icon, event->touch, kTopperDragScale);
        if (pageOf(toolbar) == kHeadOnlyPage) fadeShadow(getShadowSprite(icon), false);
        effectSoundId = QZUtils::playEffect("decorate_drag");
    }
    // The icon follows the finger only once it has left the bar.
    return toolbar->isScrollPaused();
}

void Haircut::onToolTopperTouchEnded(Node* item, void* /*event*/) {
    auto* icon = dynamic_cast<QZSprite*>(item);
    if (!icon || !toolbar || !toolbar->isScrollPaused()) return;
    toolbar->resumeScroll();
    const bool headOnly = pageOf(toolbar) == kHeadOnlyPage;
    if (frontRiderLayer) {
        const Point place = placeIn(icon, frontRiderLayer);
        ++topperZOrder;
        if (Topper* accessory = Topper::create(icon->getSpriteFileName(), nullptr)) {
            accessory->setIsOnlyBindHead(headOnly);
            accessory->copyProperties(icon);
            accessory->setPosition(place);
            accessory->setNewTouchPriority(-topperZOrder);
            accessory->setOnTouchAble(this, callfuncND_selector(Haircut::onTopperTouchAble));
            accessory->setOnTouchEnded(this, callfuncND_selector(Haircut::onTopperTouchEnded));
            frontRiderLayer->addChild(accessory, topperZOrder);
            scheduleCheckTopper(accessory);
        }
    }
    restoreToolButton(icon);
    if (headOnly) fadeShadow(getShadowSprite(icon), true);
}

bool Haircut::onToolPasterWillMoveTo(Node* item, void* data) {
    auto* icon = dynamic_cast<QZSprite*>(item);
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!icon || !toolbar) return false;
    if (takeOutOfBar(toolbar, event)) {
        liftToFinger(icon, event->touch, kPasterDragScale);
        effectSoundId = QZUtils::playEffect("decorate_drag");
    }
    return toolbar->isScrollPaused();
}

void Haircut::onToolPasterTouchEnded(Node* item, void* /*event*/) {
    auto* icon = dynamic_cast<QZSprite*>(item);
    if (!icon || !toolbar || !toolbar->isScrollPaused()) return;
    toolbar->resumeScroll();
    if (frontRiderLayer) {
        const Point place = placeIn(icon, frontRiderLayer);
        ++pasterZOrder;
        auto* sticker = dynamic_cast<QZSprite*>(icon->clone(false, false));
        if (sticker) {
            sticker->noClickMoveEffect();
            if (platform::Texture2D* texture = sticker->getTexture()) texture->setAntiAliasTexParameters();
            sticker->moveAble = true;
            sticker->multiTouchScale = true;
            sticker->pinchMinScale = 0.5f;
            sticker->pinchMaxScale = 1.5f;
            sticker->multiTouchRotate = true;
            sticker->setRelativeMove(true);
            sticker->setNewTouchPriority(-pasterZOrder);
            sticker->swallowsTouches = true;
            sticker->setInvisibleTouchAble(true);
            sticker->setPosition(place);
            sticker->setOnTouchAble(this, callfuncND_selector(Haircut::onFacePasterSpriteTouchAble));
            sticker->setOnTouchEnded(this, callfuncND_selector(Haircut::onFacePasterSpriteTouchEnded));
            frontRiderLayer->addChild(sticker, pasterZOrder);
            if (checkFacePaster(sticker, false)) {
                facePasters.push_back(sticker);
                redrawFacePaster(nullptr);
            }
        }
    }
    restoreToolButton(icon);
}

void Haircut::onToolClothesTouchEnded(Node* item, void* data) {
    auto* icon = dynamic_cast<QZSprite*>(item);
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!icon) return;
    const bool tapped = icon->isMaybeClick();
    if (!tapped && !(event && Haircut::isDragOutOfBar(event))) return;
    QZUtils::playEffect("decorate_drag");
    changeClothing(icon->getSpriteFileName().c_str());
    playRandomAnimationGood();
}

void Haircut::changeClothing(const char* file) {
    if (!skeleton) return;
    skeleton->setSlotTexture("clothes", file && *file ? file : "base/none.png", "RGBA8888");
}
