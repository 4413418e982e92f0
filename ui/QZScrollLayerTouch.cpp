// The strip under the finger: following the drag with resistance past the ends,
// the release that snaps, glides or springs back, item clicks inside the touch
// area, and items held and dragged out of the strip.
#include <cmath>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace {

// A release that travelled further than this turns the page.
constexpr float kPageTurnDistance = 100.0f;
// A flick is shorter than this (ms) and longer than kFlickDistance points.
constexpr int64_t kFlickMaxDuration = 299;
constexpr float kFlickDistance = 30.0f;
// How far a glide overshoots an end before it springs back.
constexpr float kOvershoot = 50.0f;
// The resistance past an end: movement × kResistance ÷ (distance out + kResistance).
constexpr float kResistance = 50.0f;
// An item held this long without scrolling starts to be dragged out.
constexpr float kDragOutDelay = 0.3f;
constexpr float kDragOutCancelDistance = 10.0f;

Point touchInParentOf(Node* node, Touch* touch) {
    Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

}  // namespace

// ---- callbacks

void QZScrollLayer::setOnClick(Ref* target, SEL_CallFuncND selector) {
    if (target) callbackTarget_ = target;
    clickSelector_ = selector;
}

void QZScrollLayer::setOnPageChange(Ref* target, SEL_ScrollPageChanged selector) {
    if (target) callbackTarget_ = target;
    pageChangeSelector_ = selector;
}

void QZScrollLayer::setOnDragBegan(Ref* target, SEL_CallFuncNDBool selector) {
    if (target) callbackTarget_ = target;
    dragBeganSelector_ = selector;
}

void QZScrollLayer::setOnDragMoving(Ref* target, SEL_CallFuncND selector) {
    if (target) callbackTarget_ = target;
    dragMovingSelector_ = selector;
}

void QZScrollLayer::setOnDragEnded(Ref* target, SEL_CallFuncND selector) {
    if (target) callbackTarget_ = target;
    dragEndedSelector_ = selector;
}

void QZScrollLayer::setOnScrollStoped(Ref* target, SEL_CallFuncN selector) {
    if (target) callbackTarget_ = target;
    scrollStopedSelector_ = selector;
}

// ---- the strip's own touch

bool QZScrollLayer::containsTouchLocation(Touch* touch) {
    if (!touch) return false;
    if (customizeTouchRectEnabled) {
        Point p = touch->getLocation();
        if (customizeTouchRectInNodeSpace)
            p = convertToNodeSpace(p);
        else if (touchRectInParent_ && getParent())
            p = getParent()->convertToNodeSpace(p);
        return customizeTouchRect.containsPoint(p);
    }
    return getContentRectNotTransform().containsPoint(convertToNodeSpace(touch->getLocation()));
}

void QZScrollLayer::doEventTouchAble(Touch* touch) {
    QZLayer::doEventTouchAble(touch);
    itemDragging_ = false;
    stopAllActions();  // a glide halts under the finger
    if (touch) lastTouchPoint_ = touchInParentOf(this, touch);
}

bool QZScrollLayer::doEventWillMoveTo(QZMoveEvent* event) {
    if (event && event->touch && !limitScroll_) {
        const Point now = touchInParentOf(this, event->touch);
        const float delta = axisValue(now) - axisValue(lastTouchPoint_);
        lastTouchPoint_ = now;
        const float current = axisPosition();
        const float lo = getMinPosition();
        const float hi = getMaxPosition();
        // The strip follows the finger's movement from where it is, so after being held
        // back past an end it does not jump when it comes back inside.
        float proposed = current + delta;
        if (current < lo || current > hi) {
            const float out = current < lo ? lo - current : current - hi;
            proposed = current + delta * kResistance / (out + kResistance);
        }
        (horizontal_ ? event->x : event->y) = proposed;
    }
    return QZLayer::doEventWillMoveTo(event);
}

void QZScrollLayer::doEventMoving(QZMoveEvent* event) {
    // Also while the strip is held still (paused, or an item dragged out), so that
    // movement picks up from the finger's latest place and not with a jump.
    if (event && event->touch) lastTouchPoint_ = touchInParentOf(this, event->touch);
    QZLayer::doEventMoving(event);
}

void QZScrollLayer::doEventMoveEnded(QZMoveEvent* event) {
    QZLayer::doEventMoveEnded(event);
    if (!event || !enabled || itemDragging_ || scrollPaused_) return;
    updateScrollPosition(horizontal_ ? event->offsetX : event->offsetY, event->duration);
}

void QZScrollLayer::updateScrollPosition(float distance, int64_t milliseconds) {
    if (!isPageScrollAni_) return;
    if (pageMode_) {
        if (distance < -kPageTurnDistance) {
            if (horizontal_)
                showNextPage();
            else
                showPrevPage();
        } else if (distance > kPageTurnDistance) {
            if (horizontal_)
                showPrevPage();
            else
                showNextPage();
        } else {
            showCurrPage(true);
        }
        return;
    }

    const float position = axisPosition();
    const float lo = getMinPosition();
    const float hi = getMaxPosition();
    float final = position;
    stopActionByTag(kScrollActionTag);
    if (milliseconds <= kFlickMaxDuration && std::fabs(distance) > kFlickDistance) {
        // A touch reported as lasting no time at all counts as one millisecond.
        const int64_t ms = milliseconds < 1 ? 1 : milliseconds;
        const float factor = static_cast<float>(200 / ms);
        const float screen = screenLength();
        float target = position + distance * factor;
        target = std::fmax(lo - screen, std::fmin(hi + screen, target));
        if (target < lo || target > hi) {
            const float bound = target < lo ? lo : hi;
            const float beyond = target < lo ? lo - kOvershoot : hi + kOvershoot;
            FiniteTimeAction* out = limitScroll_
                                        ? static_cast<FiniteTimeAction*>(DelayTime::create(0.1f))
                                        : EaseSineIn::create(MoveTo::create(0.1f, positionForAxis(beyond)));
            runScrollSequence(out, EaseSineOut::create(MoveTo::create(0.3f, positionForAxis(bound))));
            final = bound;
        } else {
            runScrollSequence(EaseSineOut::create(MoveTo::create(0.3f, positionForAxis(target))), nullptr);
            final = target;
        }
    } else if (position < lo || position > hi) {
        final = position < lo ? lo : hi;
        runScrollSequence(MoveTo::create(0.2f, positionForAxis(final)), nullptr);
    } else {
        doEventScrollStoped();
    }
    if (lazyLoad_) lazyLoadPage(static_cast<int>(getPageFromPosition(final)), true);
    updateScrollButtons(final);
}

// ---- items

void QZScrollLayer::onItemClick(Node* node, void* data) {
    auto* touch = static_cast<Touch*>(data);
    if (!node || !touch) return;
    // Items clipped away outside the touch area are not clicked.
    if (!touchRect_.containsPoint(touchInParentOf(this, touch))) return;
    if (selectOnClick_) setSelectedItem(node->getTag());
    if (callbackTarget_ && clickSelector_) (callbackTarget_->*clickSelector_)(node, touch);
}

void QZScrollLayer::attachItemDragHandlers(QZBase* item) {
    if (!item) return;
    item->setOnTouchAble(this, callfuncND_selector(QZScrollLayer::onItemTouchAble));
    item->setOnMoving(this, callfuncND_selector(QZScrollLayer::onItemMoving));
    item->setOnTouchEnded(this, callfuncND_selector(QZScrollLayer::onItemTouchEnded));
    // Moving events without moving the item: the strip moves instead.
    item->moveAbleX = false;
    item->moveAbleY = false;
    item->moveEffect = false;
}

void QZScrollLayer::setDragTouch(Touch* touch) {
    if (touch) touch->retain();
    if (dragTouch_) dragTouch_->release();
    dragTouch_ = touch;
}

void QZScrollLayer::onItemTouchAble(Node* node, void* data) {
    if (!node || !itemsDragOut_) return;
    setDragTouch(static_cast<Touch*>(data));
    node->stopActionByTag(kItemDragActionTag);
    Sequence* wait =
        Sequence::create({DelayTime::create(kDragOutDelay),
                          CallFuncN::create(this, callfuncN_selector(QZScrollLayer::doItemDragBegan))});
    if (!wait) return;
    wait->setTag(kItemDragActionTag);
    node->runAction(wait);
}

void QZScrollLayer::doItemDragBegan(Node* node) {
    if (!node) return;
    ScopedRetain alive(this);
    if (callbackTarget_ && dragBeganSelector_ && !(callbackTarget_->*dragBeganSelector_)(node, dragTouch_))
        return;
    itemDragging_ = true;
    moveAbleX = false;
    moveAbleY = false;
}

void QZScrollLayer::onItemMoving(Node* node, void* data) {
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!node || !event) return;
    if (itemDragging_) {
        if (callbackTarget_ && dragMovingSelector_) (callbackTarget_->*dragMovingSelector_)(node, event);
        return;
    }
    // A scroll gesture never turns into a drag.
    const float along = horizontal_ ? event->offsetX : event->offsetY;
    if (std::fabs(along) > kDragOutCancelDistance) node->stopActionByTag(kItemDragActionTag);
}

void QZScrollLayer::onItemTouchEnded(Node* node, void* data) {
    if (!node) return;
    ScopedRetain alive(this);  // the drag-ended listener may remove the strip
    node->stopActionByTag(kItemDragActionTag);
    auto* event = static_cast<QZMoveEvent*>(data);
    if (itemDragging_) {
        restoreAxisMovement();
        if (callbackTarget_ && dragEndedSelector_)
            (callbackTarget_->*dragEndedSelector_)(node, event ? static_cast<void*>(event->touch) : nullptr);
    }
    setDragTouch(nullptr);
}

void QZScrollLayer::restoreAxisMovement() {
    moveAbleX = horizontal_;
    moveAbleY = !horizontal_;
}

// ---- pausing

void QZScrollLayer::pauseScroll() {
    scrollPaused_ = true;
    moveAbleX = false;
    moveAbleY = false;
}

void QZScrollLayer::resumeScroll() {
    scheduleOnce(schedule_selector(QZScrollLayer::onResumeScroll), 0.1f);
}

void QZScrollLayer::onResumeScroll(float) {
    scrollPaused_ = false;
    restoreAxisMovement();
}
