// Tools taken out of the bar: a tool dragged up out of it is selected and used on the
// pet with the same touch, while the strip holds still; the shower is carried out and
// washes the tufts under it.
#include <cmath>

#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/action/ActionMotion.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZMoveEvent.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Node;
using platform::Point;

namespace {

constexpr float kDragOutUp = 30;        // more than this far up leaves the bar…
constexpr float kDragOutSideways = 50;  // …while less than this far sideways
constexpr float kShowerTilt = -100;
constexpr float kShowerLift = 30;

}  // namespace

bool Haircut::isDragOutOfBar(const QZMoveEvent* event) {
    return event && event->locationOffsetY > kDragOutUp &&
           std::fabs(event->locationOffsetX) < kDragOutSideways;
}

void Haircut::onScrollItemTouchAble(Node* /*node*/, void* /*touch*/) {
    if (toolbar) toolbar->setUserTag(toolbar->getCurrentPage());
}

bool Haircut::onScrollItemWillMoveTo(Node* node, void* data) {
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!toolbar || !event) return false;
    if (!toolbar->isScrollPaused() && isDragOutOfBar(event)) {
        toolbar->pauseScroll();
        toolbar->showPage(toolbar->getUserTag(), true, true);
        toolClicked(node);
        onModelPlistLayerTouchAble(modelLayer, event->touch);
    } else if (toolbar->isScrollPaused()) {
        onModelPlistLayerWillMoveTo(modelLayer, event);
    }
    return false;  // the icon stays in the bar
}

void Haircut::onScrollItemTouchEnded(Node* node, void* data) {
    QZBase* item = QZBase::convertToQZBase(node);
    if (!toolbar || !item) return;
    // A stroke on the pet always ends, even when the finger came back near where it
    // started: otherwise the strip would stay frozen and the drier blowing.
    if (toolbar->isScrollPaused()) {
        toolbar->resumeScroll();
        onModelPlistLayerTouchEnded(modelLayer, data);
    } else if (item->isMaybeClick()) {
        toolClicked(node);
    }
}

void Haircut::onToolShowerTouchAble(Node* node, void* data) {
    auto* touch = static_cast<platform::Touch*>(data);
    auto* shower = dynamic_cast<QZSprite*>(node);
    if (!shower || !touch) return;
    shower->stopAllActions();
    shower->runAction(platform::RotateTo::create(0.25f, kShowerTilt));
    shower->setZOrder(kDraggedItemZOrder);
    if (Node* parent = shower->getParent()) {
        Point p = parent->convertTouchToNodeSpace(touch);
        shower->runAction(platform::MoveTo::create(0.1f, Point(p.x, p.y + kShowerLift)));
    }
    if (QZSprite* shadow = getShadowSprite(shower)) shadow->runActionFadeOut(0.2f, 0, true, 0, true);
    if (toolbar) toolbar->setUserTag(toolbar->getCurrentPage());
}

void Haircut::onToolShowerMoving(Node* node, void* data) {
    auto* event = static_cast<QZMoveEvent*>(data);
    auto* shower = dynamic_cast<QZSprite*>(node);
    if (!toolbar || !event || !shower) return;
    if (!toolbar->isScrollPaused() && isDragOutOfBar(event)) {
        toolbar->pauseScroll();
        toolbar->showPage(toolbar->getUserTag(), true, true);
        showerSoundId = QZUtils::playEffect("shower", true);
        shower->loadSpriteTextureAddSuffix("_", "back", false);
        if (showerParticles) showerParticles->resetSystem();
        showerMoving(event->touch);
    } else if (toolbar->isScrollPaused()) {
        showerMoving(event->touch);
    }
}

void Haircut::onToolShowerTouchEnded(Node* node, void* /*event*/) {
    auto* shower = dynamic_cast<QZSprite*>(node);
    if (!shower) return;
    shower->stopAllActions();
    shower->loadSpriteTextureRemoveSuffix("_", false);
    shower->restoreSavedRotate(0.3f);
    shower->restoreSavedPosition(0.3f);
    shower->restoreSavedZOrder();
    if (QZSprite* shadow = getShadowSprite(shower)) shadow->runActionFadeIn(0.2f, 0.3f, true, 0, true);
    if (showerParticles) showerParticles->stopSystem();
    if (toolbar && toolbar->isScrollPaused()) {
        toolbar->resumeScroll();
        QZUtils::stopEffect(showerSoundId);
    }
}
