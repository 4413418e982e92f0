/*
 * Lays items out as spokes around a centre and turns the whole node to bring one of them into
 * place. initWithItems gives each spoke a fixed rotation; from then on drags, swipes, clicks and
 * rotateTo turn the wheel and leave those rotations alone. currentRotate_ keeps the full angle,
 * and during an animated turn already its target, while the node gets the same angle reduced by
 * fmod. Code that sets a resting angle also calls resetItemsVisible, which hides spokes outside a
 * one-turn window. The wheel holds a retain on each item until the item is replaced or the wheel
 * is destroyed.
 */
#include "ui/QZWheelLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/action/ActionEase.h"
#include "platform/action/ActionMotion.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Node.h"
#include "toolkit/QZUtils.h"
#include "ui/QZWheelItem.h"

using namespace platform;

namespace {

// The touch point in the wheel's parent space, where the wheel's position lives.
Point inParent(const Node* wheel, Touch* touch) {
    // The wheel's own space turns with it and would cancel out the drag being measured.
    const Node* parent = wheel->getParent();
    return parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

// The shortest signed turn from one angle to another, in (−180, 180].
float shortestTurn(float from, float to) {
    // fmod leaves d between -360 and 360, so one correction is enough: from 350 to 10 gives -340
    // and then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

QZWheelLayer* QZWheelLayer::create() {
    QZWheelLayer* wheel = new QZWheelLayer();
    if (!wheel->init()) {
        wheel->release();
        return nullptr;
    }
    wheel->autorelease();
    return wheel;
}

QZWheelLayer::~QZWheelLayer() {
    for (QZWheelItem* item : items_)
        item->release();
}

bool QZWheelLayer::init() {
    if (!QZLayer::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    // Move-able so that drags reach it, but a drag turns the wheel instead of moving it.
    moveAble = true;
    moveAbleX = false;
    moveAbleY = false;
    noClickMoveEffect();
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Returns false for a step or offset that is not finite, with the wheel untouched, and also for a
// list without usable items, but then the old items are already gone.
bool QZWheelLayer::initWithItems(const std::vector<QZWheelItem*>& items, float angleStep,
                                 uint8_t effectOpacity, const Color3B& effectColor, float selectedOffset) {
    if (!std::isfinite(angleStep) || !std::isfinite(selectedOffset)) {
        qzLog("QZWheelLayer::initWithItems", "angle step and offset must be numbers");
        return false;
    }
    // The new items are taken before the old ones go, so that passing the same items
    // again cannot free them half way.
    std::vector<QZWheelItem*> taken;
    for (QZWheelItem* item : items) {
        if (!item) {
            qzLog("QZWheelLayer::initWithItems", "a null item is skipped");
            continue;
        }
        Node* parent = item->getLayer()->getParent();
        if (parent && parent != this) {
            qzLog("QZWheelLayer::initWithItems", "an item on another node is skipped");
            continue;
        }
        if (std::find(taken.begin(), taken.end(), item) != taken.end()) {
            qzLog("QZWheelLayer::initWithItems", "an item given twice is taken once");
            continue;
        }
        item->retain();
        taken.push_back(item);
    }
    stopAllActions();
    for (QZWheelItem* old : items_) {
        // A selected item slid out along its spoke comes back before its place is taken again.
        QZBase* content = old->getContent();
        content->nodeInstance()->stopActionByTag(kSlideActionTag);
        content->nodeInstance()->setPosition(content->getSavedPosition());
        if (std::find(taken.begin(), taken.end(), old) == taken.end() && old->getLayer()->getParent() == this)
            old->getLayer()->removeFromParentAndCleanup(true);
        old->release();
    }
    items_ = taken;
    selectedItem_ = prevSelectedItem_ = -1;
    angleStep_ = angleStep;
    selectedOffset_ = selectedOffset;
    const Size size = getContentSize();
    const Point centre(size.width / 2, size.height / 2);
    for (size_t i = 0; i < items_.size(); ++i) {
        const int index = static_cast<int>(i);
        QZLayer* spoke = items_[i]->getLayer();
        spoke->ignoreAnchorPointForPosition(false);
        spoke->setAnchorPoint(Point(0.5f, 0.5f));
        spoke->setPosition(centre);
        // With a step of 30 the spokes stand at -90, -60, -30 and so on. The tag is the place in
        // items_, which onItemClick relies on.
        spoke->setRotation(-90 + angleStep * static_cast<float>(index));
        spoke->setTag(index);
        QZBase* content = items_[i]->getContent();
        content->nodeInstance()->setTag(index);
        content->effectOpacity = effectOpacity;
        content->effectColor = effectColor;
        // The resting place for setSelectedItem's slides. It is taken after the old items were put
        // back, or a slid-out place would be saved.
        content->saveCurrentPosition();
        content->setOnClick(this, callfuncND_selector(QZWheelLayer::onItemClick));
        if (spoke->getParent() != this) addChild(spoke);
    }
    // Four items at a step of 30 give 90, so touchEnded keeps the wheel between -90 and 0.
    totalAngle_ = items_.empty() ? 0 : angleStep * static_cast<float>(items_.size() - 1);
    currentRotate_ = 0;
    setRotation(0);
    resetItemsVisible(0);
    if (items_.empty()) {
        qzLog("QZWheelLayer::initWithItems", "no items");
        return false;
    }
    return true;
}

void QZWheelLayer::setOnClick(Ref* target, SEL_CallFuncND selector) {
    if (target) clickTarget_ = target;
    clickSelector_ = selector;
}

QZWheelItem* QZWheelLayer::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

// ---- angles

float QZWheelLayer::normalRotate(float angle) {
    return std::fmod(angle, 360.0f);
}

float QZWheelLayer::getWheelLayerPointDegree(const Point& point) const {
    const Point centre = getPosition();
    // The subtraction reverses the sense of the measured angle; touchMoved adds its changes
    // straight to the rotation, so both must grow the same way round.
    return 360.0f - QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&point, &centre));
}

void QZWheelLayer::resetItemsVisible(float rotate) {
    const float r = std::trunc(rotate);
    for (QZWheelItem* item : items_) {
        const float spoke = item->getLayer()->getRotation();
        // Spoke plus wheel rotation must lie from -270 to 90, both ends included. With the wheel
        // at -60 that means spokes from -210 to 150, so one at 180 is hidden.
        const bool shown = spoke >= -r - 270 && spoke <= -r + 90;
        item->getLayer()->setVisible(shown);
        item->getContent()->nodeInstance()->setVisible(shown);
    }
}

// Starts the animation only: recording currentRotate_ and refreshing visibility is left to the
// caller. A turn already running is replaced, and if no action can be made the wheel jumps to the
// target.
void QZWheelLayer::turnTo(float target, float duration) {
    stopActionByTag(kTurnActionTag);
    RotateTo* turn = RotateTo::create(duration, normalRotate(target));
    ActionEase* eased = turn ? EaseSineOut::create(turn) : nullptr;
    if (eased) {
        eased->setTag(kTurnActionTag);
        runAction(eased);
    } else {
        setRotation(normalRotate(target));
    }
}

void QZWheelLayer::rotateTo(float angle, bool animate, float duration) {
    if (!std::isfinite(angle)) {
        qzLog("QZWheelLayer::rotateTo", "the angle is not a number");
        return;
    }
    stopAllActions();
    if (animate && duration > 0) {
        turnTo(angle, duration);
    } else {
        setRotation(normalRotate(angle));
    }
    currentRotate_ = angle;
    resetItemsVisible(angle);
}

// ---- selection

void QZWheelLayer::setSelectedItem(int index) {
    prevSelectedItem_ = selectedItem_;
    if (QZWheelItem* previous = getItem(prevSelectedItem_)) {
        QZBase* content = previous->getContent();
        content->nodeInstance()->stopActionByTag(kSlideActionTag);
        if (Action* back = content->runActionMoveTo(kSlideBackDuration, content->getSavedPosition(), 0))
            back->setTag(kSlideActionTag);
    }
    // Slides aim at places worked out from the saved position, so selecting the same item twice
    // does not push it further out. An index out of range, such as -1, clears the selection and
    // starts no turn.
    selectedItem_ = index;
    QZWheelItem* item = getItem(index);
    if (!item) return;
    QZBase* content = item->getContent();
    const Point saved = content->getSavedPosition();
    content->nodeInstance()->stopActionByTag(kSlideActionTag);
    if (Action* out = content->runActionMoveTo(kSlideOutDuration, saved.x + selectedOffset_, saved.y, 0))
        out->setTag(kSlideActionTag);
    // Brings the sum of wheel and spoke rotation to -90. For item 2 at a step of 30 the spoke
    // stands at -30, so the wheel goes to -60.
    rotateTo(-90 - item->getLayer()->getRotation(), true, kSelectTurnDuration);
}

void QZWheelLayer::onItemClick(Node* node, void* data) {
    if (!node) return;
    // Kept alive through the callback, which may take the wheel away.
    retain();
    node->retain();
    setSelectedItem(node->getTag());
    if (clickTarget_ && clickSelector_) (clickTarget_->*clickSelector_)(node, data);
    node->release();
    release();
}

// ---- turning by touch

bool QZWheelLayer::touchBegan(Touch* touch) {
    if (!QZLayer::touchBegan(touch)) return false;
    stopAllActions();
    touchStartRotate_ = currentRotate_;
    touchStartDegree_ = lastTouchDegree_ = getWheelLayerPointDegree(inParent(this, touch));
    touchTravel_ = 0;
    return true;
}

void QZWheelLayer::touchMoved(Touch* touch) {
    QZLayer::touchMoved(touch);
    if (!touch || !isTouching || touch->getID() != touchId) return;
    // Followed move by move, so that a finger crossing the 0° line turns on
    // smoothly instead of jumping a whole turn.
    const float degree = getWheelLayerPointDegree(inParent(this, touch));
    touchTravel_ += shortestTurn(lastTouchDegree_, degree);
    lastTouchDegree_ = degree;
    // Not clamped while the finger is down; touchEnded brings it back into range.
    const float rotation = touchTravel_ + touchStartRotate_;
    setRotation(normalRotate(rotation));
    currentRotate_ = rotation;
}

void QZWheelLayer::touchEnded(Touch* touch) {
    if (!touch || !isTouching || touch->getID() != touchId) {
        QZLayer::touchEnded(touch);
        return;
    }
    QZMoveEvent event;
    newTouchEndedEvent(touch, event);
    retain();  // a listener of the base's release may take the wheel away
    QZLayer::touchEnded(touch);

    float target;
    float duration;
    // A touch of 0 ms counts as 1 ms: the quickest swipe glides the furthest.
    const int64_t millis = event.duration > 0 ? event.duration : 1;
    // Only horizontal travel makes a swipe: 120 points in 60 ms is 2 points per ms, and that times
    // kGlideFactor is added in degrees. Any other release settles on a whole degree.
    if (event.duration <= kSwipeMaxMillis && std::fabs(event.offsetX) > kSwipeMinDistance) {
        target = std::trunc(currentRotate_ + event.offsetX / static_cast<float>(millis) * kGlideFactor);
        duration = kGlideDuration;
    } else {
        target = std::trunc(currentRotate_);
        duration = kSettleDuration;
    }
    // With a total of 90, a target of -130 becomes -90 and one of 25 becomes 0, so the wheel comes
    // to rest between its first and last spoke.
    if (target < -totalAngle_) target = -totalAngle_;
    if (target > 0) target = 0;
    turnTo(target, duration);
    currentRotate_ = target;
    resetItemsVisible(target);
    // Comes last, since it may free the wheel.
    release();
}

std::string QZWheelLayer::describe() const {
    // During an animated turn the angle given is the one the wheel is heading for.
    return "<QZWheelLayer | items = " + std::to_string(items_.size()) +
           ", rotate = " + std::to_string(currentRotate_) + ">";
}
