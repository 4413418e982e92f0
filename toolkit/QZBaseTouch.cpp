// One finger: claiming a touch, telling a tap from a drag, dragging the node
// along its free axes inside its move rectangle, and the release that turns the
// touch into click, double click, move end and touch end.
#include <cassert>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Node.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Point;
using platform::Touch;

namespace {

// A finger that stays closer than this to where it landed (on both axes) is still a tap.
constexpr float kClickZone = 15.0f;
// A change of direction counts only once a single move goes this far along an axis.
constexpr float kDirectionStep = 20.0f;

// Keeps the node alive while its listeners run: a handler may remove it from the
// scene, and the touch machinery still writes its own state afterwards.
class NodeGuard {
public:
    explicit NodeGuard(Node* node) : node_(node) {
        if (node_) node_->retain();
    }
    ~NodeGuard() {
        if (node_) node_->release();
    }
    // A copy would release the node a second time without having retained it.
    NodeGuard(const NodeGuard&) = delete;
    NodeGuard& operator=(const NodeGuard&) = delete;

private:
    Node* node_;
};

}  // namespace

bool QZBase::hasSelectedSuffix() const {
    return selectedSpriteSuffix && selectedSpriteSuffix[0] != '\0';
}

// Clicking and moving each count only while they are allowed, and each needs its own effect flag
// or a selected suffix. touchBegan and touchEnded both ask this, so the pressed look is put on and
// taken off under the same rule.
bool QZBase::wantsPressEffect() const {
    return (clickAble && (clickEffect || hasSelectedSuffix())) ||
           (moveAble && (moveEffect || hasSelectedSuffix()));
}

// The touch in the parent's space; the previous such point when there is no parent.
static Point touchInParent(Node* node, Touch* touch, const Point& fallback) {
    Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return fallback;
    return parent->convertToNodeSpace(touch->getLocation());
}

bool QZBase::containsTouchLocation(Touch* touch) {
    Node* node = nodeInstance();
    if (!touch || !node) return false;
    // A custom rectangle replaces the content rectangle entirely. It is compared either with the
    // point in the node's own space or with the raw touch location, so its numbers must be given
    // in the matching space.
    if (customizeTouchRectEnabled) {
        Point p = customizeTouchRectInNodeSpace ? node->convertTouchToNodeSpace(touch) : touch->getLocation();
        return customizeTouchRect.containsPoint(p);
    }
    return getContentRectNotTransform().containsPoint(node->convertTouchToNodeSpace(touch));
}

bool QZBase::touchBegan(Touch* touch) {
    Node* node = nodeInstance();
    assert(touch && "touchBegan: null touch");
    // The assert vanishes in builds with NDEBUG, so this test still has to turn a null touch away.
    if (!touch || !node) return false;
    if (!moveAble && !clickAble) return false;
    if (!enabled) return false;
    if (!invisibleTouchAble && !QZUtils::isVisibleInParent(node)) return false;
    const int id = touch->getID();
    // An exclusive node refuses a finger while a different one is recorded as held; -1 means none
    // is. The same finger passes, whoever recorded it.
    if (exclusiveTouch && globalMovingTouchId != -1 && globalMovingTouchId != id) return false;
    // One finger at a time. After a multi-touch the node goes on refusing until touchEnded or
    // resetVariable clears the flag.
    if (isTouching || multiTouchHappened) return false;
    if (!containsTouchLocation(touch)) return false;

    NodeGuard guard(node);
    movingTouchId = touchId = globalMovingTouchId = id;
    isTouching = true;

    // Three kinds of reference point start here: the began values stay fixed for the whole touch,
    // the last values advance with each move, and turnLocation follows changes of direction.
    touchBeganNodePosition = node->getPosition();
    touchBeganPointInParent = lastPointInParent = touchInParent(node, touch, lastPointInParent);
    touchBeganLocation = lastLocation = turnLocation = touch->getLocation();
    maxLocationOffset = Point(0, 0);
    multiTouchLastDistance = 0;
    multiTouchLastAngle = 0;
    touchBeganTime = QZUtils::millisecond();
    // The directions still hold values from an earlier touch, so the first move may set them but
    // must not count as a turn.
    firstMove = true;

    if (wantsPressEffect()) setEffect(true);

    maybeClick = true;
    doEventTouchAble(touch);
    return true;
}

void QZBase::touchMoved(Touch* touch) {
    Node* node = nodeInstance();
    if (!touch || !node) return;
    NodeGuard guard(node);
    const Point p = touchInParent(node, touch, lastPointInParent);
    const Point loc = touch->getLocation();

    // During a multi-touch the drag is skipped, yet the last points below still advance, so a
    // relative drag resumes without a jump.
    if (!multiTouching) {
        // Worked out afresh on each move, not latched: a finger that strays 40 away and comes back
        // to within 15 is a tap again. Once a multi-touch has happened it can no longer be one.
        if (multiTouchHappened)
            maybeClick = false;
        else
            maybeClick = std::fabs(loc.x - touchBeganLocation.x) < kClickZone &&
                         std::fabs(loc.y - touchBeganLocation.y) < kClickZone;

        if (doEventBeforeMoving(touch)) {
            if (moveAble) {
                QZMoveEvent event;
                // Filled before lastLocation and turnLocation change, because the deltas are
                // measured from the previous move. A turn found below therefore shows in the next
                // event, not in this one.
                newTouchEndedEvent(touch, event);

                const Point d = loc - lastLocation;
                bool directionX = lastDirectionX;
                bool directionY = lastDirectionY;
                // A step of 25 sets the direction and one of -25 reverses it; steps from -20 to 20
                // keep the old one, so a slow drag in small steps registers no turn.
                if (d.x > kDirectionStep)
                    directionX = true;
                else if (d.x < -kDirectionStep)
                    directionX = false;
                if (d.y > kDirectionStep)
                    directionY = true;
                else if (d.y < -kDirectionStep)
                    directionY = false;
                if (!firstMove && (directionX != lastDirectionX || directionY != lastDirectionY))
                    turnLocation = lastLocation;
                lastDirectionX = directionX;
                lastDirectionY = directionY;
                firstMove = false;

                // With both axes locked the node stays put, and the listener gets the finger's
                // point in x and y.
                if (!moveAbleX && !moveAbleY) {
                    doEventMoving(&event);
                } else {
                    Point to;
                    // Relative mode adds the latest step to wherever the node is now, so position
                    // changes made elsewhere survive. Absolute mode starts from the landing
                    // values: node at 100, finger from 40 to 65, gives 125.
                    if (relativeMove) {
                        to = node->getPosition();
                        if (moveAbleX) to.x += p.x - lastPointInParent.x;
                        if (moveAbleY) to.y += p.y - lastPointInParent.y;
                    } else {
                        to = touchBeganNodePosition;
                        if (moveAbleX) to.x += p.x - touchBeganPointInParent.x;
                        if (moveAbleY) to.y += p.y - touchBeganPointInParent.y;
                    }
                    const platform::Rect& r = customizeMoveAbleRect;
                    // A rectangle with no width and no height means no limit. If only one is zero,
                    // that axis is pinned to the origin. The node's position is held inside, not
                    // its edges.
                    if (r.size.width != 0 || r.size.height != 0) {
                        if (to.x < r.origin.x)
                            to.x = r.origin.x;
                        else if (to.x > r.origin.x + r.size.width)
                            to.x = r.origin.x + r.size.width;
                        if (to.y < r.origin.y)
                            to.y = r.origin.y;
                        else if (to.y > r.origin.y + r.size.height)
                            to.y = r.origin.y + r.size.height;
                    }
                    event.x = to.x;
                    event.y = to.y;
                    // The listener gets the target by pointer, so it can alter x and y as well as
                    // refuse the move. moveAble is read again because the handler may have
                    // switched it off.
                    if (doEventWillMoveTo(&event) && moveAble) {
                        node->setPosition(event.x, event.y);
                        doEventMoving(&event);
                    }
                }
            }
            // A click-only node loses its pressed look once the finger leaves the zone.
            if (clickAble && !maybeClick && !moveAble && (clickEffect || hasSelectedSuffix()))
                setEffect(isSelected);
        }
    }

    lastPointInParent = p;
    lastLocation = loc;
}

void QZBase::touchEnded(Touch* touch) {
    Node* node = nodeInstance();
    if (!touch || !node) return;
    NodeGuard guard(node);

    if (wantsPressEffect()) setEffect(isSelected);

    if (clickAble && maybeClick && !multiTouchHappened && enabled) {
        if (toggleSelect) setIsSelected(!isSelected);
        // Each tap becomes the reference for the next, a double click included. With an interval
        // of 300 and a double-click handler, taps at 0, 200 and 400 give click, double click,
        // double click.
        const int64_t now = QZUtils::millisecond();
        // Only a real earlier click can pair up: the clock may well start at 0.
        if (hasClicked && now - lastClickTime <= doubleClickInterval && onDblClickHandler)
            doEventDblClick(touch);
        else
            doEventClick(touch);
        lastClickTime = now;
        hasClicked = true;
    }

    QZMoveEvent event;
    newTouchEndedEvent(touch, event);
    // A node that cannot be clicked reports a move end even for a still finger; a clickable one
    // only when the touch was no tap.
    if (moveAble && (!maybeClick || !clickAble)) {
        if (toggleSelect) setIsSelected(true);
        doEventMoveEnded(&event);
    }

    // Another node may have recorded its own finger since, so the id is freed only if it is still
    // this one. State is cleared before the last event, so that handler finds the node ready for a
    // new touch.
    if (globalMovingTouchId == movingTouchId) globalMovingTouchId = -1;
    movingTouchId = -1;
    isTouching = false;
    multiTouchHappened = false;

    doEventTouchEnded(&event);
}

void QZBase::touchCancelled(Touch* touch) {
    Node* node = nodeInstance();
    if (!touch || !node) return;
    NodeGuard guard(node);
    qzLog("touchCancelled", "touch cancelled");
    QZMoveEvent event;
    newTouchEndedEvent(touch, event);
    doEventTouchCancelled(&event);
    // touchEnded clears the touch state, so the touch end event follows the cancelled one.
    touchEnded(touch);
}

void QZBase::newTouchEndedEvent(Touch* touch, QZMoveEvent& event) {
    event = QZMoveEvent();
    if (!touch) return;
    const Point p = touchInParent(nodeInstance(), touch, lastPointInParent);
    const Point loc = touch->getLocation();
    event.x = p.x;
    event.y = p.y;
    event.offsetX = p.x - touchBeganPointInParent.x;
    event.offsetY = p.y - touchBeganPointInParent.y;
    event.locationOffsetX = loc.x - touchBeganLocation.x;
    event.locationOffsetY = loc.y - touchBeganLocation.y;
    // The furthest reach survives a return: out to 40 and back to 10 gives maxOffsetX 40 and
    // locationOffsetX 10. Calling this method therefore changes state as well as filling the
    // event.
    maxLocationOffset.x = std::fmax(maxLocationOffset.x, std::fabs(event.locationOffsetX));
    maxLocationOffset.y = std::fmax(maxLocationOffset.y, std::fabs(event.locationOffsetY));
    event.maxOffsetX = maxLocationOffset.x;
    event.maxOffsetY = maxLocationOffset.y;
    event.deltaX = loc.x - lastLocation.x;
    event.deltaY = loc.y - lastLocation.y;
    event.turnOffsetX = loc.x - turnLocation.x;
    event.turnOffsetY = loc.y - turnLocation.y;
    event.duration = QZUtils::millisecond() - touchBeganTime;
    event.touch = touch;
}

// ---- registration and reset

void QZBase::doOnEnter() {}

void QZBase::doOnExit() {
    if (autoRegisterTouchDelegate) resetVariable();
}

void QZBase::resetVariable() {
    // Frees the recorded id only when it is this node's own finger, so leaving the scene does not
    // release a touch held elsewhere.
    if (movingTouchId != -1 && globalMovingTouchId == movingTouchId) globalMovingTouchId = -1;
    movingTouchId = -1;
    isTouching = false;
    multiTouchHappened = false;
    multiTouching = false;
    multiTouchLastDistance = 0;
    multiTouchLastAngle = 0;
}

void QZBase::setNewTouchPriority(int priority) {
    touchPriority = priority;
    // The priority is kept in any case; the dispatcher hears of it only if the node is a delegate
    // already registered there.
    auto* delegate = dynamic_cast<platform::TouchDelegate*>(nodeInstance());
    platform::TouchDispatcher* dispatcher = platform::Director::getInstance()->getTouchDispatcher();
    if (delegate && dispatcher && dispatcher->isRegistered(delegate))
        dispatcher->setPriority(priority, delegate);
}

void QZBase::setAutoRegisterTouchDelegate(bool value, bool recursive) {
    autoRegisterTouchDelegate = value;
    if (!recursive) return;
    Node* node = nodeInstance();
    if (!node) return;
    for (Node* child : node->getChildren())
        if (QZBase* base = convertToQZBase(child)) base->setAutoRegisterTouchDelegate(value, true);
}
