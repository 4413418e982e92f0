// Saved position, scale, rotation, z-order and enabled state, and the short
// action chains the toolkit runs on its nodes (move in and out, delayed removal…).
#include <cmath>

#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/scene/Node.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Action;
using platform::FiniteTimeAction;
using platform::Node;
using platform::Point;

// ---- saved values

void QZBase::saveCurrentPosition() {
    if (Node* node = nodeInstance()) savedPosition = node->getPosition();
}

// A positive duration glides back through an action; zero or less puts the node back at once.
// Nothing checks that a position was ever saved, so call saveCurrentPosition first.
void QZBase::restoreSavedPosition(float duration) {
    Node* node = nodeInstance();
    if (!node) return;
    if (duration > 0) {
        if (auto* move = platform::MoveTo::create(duration, savedPosition)) node->runAction(move);
    } else {
        node->setPosition(savedPosition);
    }
}

void QZBase::saveCurrentScale() {
    if (Node* node = nodeInstance()) {
        savedScaleX = node->getScaleX();
        savedScaleY = node->getScaleY();
    }
}

void QZBase::restoreSavedScale(float duration) {
    Node* node = nodeInstance();
    if (!node) return;
    if (duration > 0) {
        if (auto* scale = platform::ScaleTo::create(duration, savedScaleX, savedScaleY))
            node->runAction(scale);
    } else {
        node->setScaleX(savedScaleX);
        node->setScaleY(savedScaleY);
    }
}

void QZBase::saveCurrentRotate() {
    if (Node* node = nodeInstance()) savedRotate = node->getRotation();
}

void QZBase::restoreSavedRotate(float duration) {
    Node* node = nodeInstance();
    if (!node) return;
    if (duration > 0) {
        if (auto* rotate = platform::RotateTo::create(duration, savedRotate)) node->runAction(rotate);
    } else {
        node->setRotation(savedRotate);
    }
}

void QZBase::saveCurrentZOrder() {
    if (Node* node = nodeInstance()) savedZOrder = node->getZOrder();
}

void QZBase::restoreSavedZOrder() {
    if (Node* node = nodeInstance()) node->setZOrder(savedZOrder);
}

// The flag is saved even when there is no node. The recursion descends only through children that
// convertToQZBase accepts: a plain node between two toolkit nodes ends it, and what lies below
// keeps its older saved flag.
void QZBase::saveCurrentEnabled(bool recursive) {
    savedEnabled = enabled;
    if (!recursive) return;
    if (Node* node = nodeInstance())
        for (Node* child : node->getChildren())
            if (QZBase* base = convertToQZBase(child)) base->saveCurrentEnabled(true);
}

// Use the same recursive value as in the save. A recursive restore after a flat save gives the
// children whatever they stored at some earlier time.
void QZBase::restoreSavedEnabled(bool recursive) {
    enabled = savedEnabled;
    if (!recursive) return;
    if (Node* node = nodeInstance())
        for (Node* child : node->getChildren())
            if (QZBase* base = convertToQZBase(child)) base->restoreSavedEnabled(true);
}

// ---- canned actions

static Action* runOn(Node* node, Action* action, const char* function) {
    // The canned actions end here, so callers may pass on a failed create: a null node or action
    // is logged under the caller's name and answered with null.
    if (!node || !action) {
        qzLog(function, "could not make the action");
        return nullptr;
    }
    return node->runAction(action);
}

Action* QZBase::runActionMoveTo(float duration, const Point& position, float delay) {
    FiniteTimeAction* action = platform::MoveTo::create(duration, position);
    // The wait goes in front only when it is positive. With delay 0.5 and duration 1 the node
    // arrives 1.5 seconds after the call.
    if (action && delay > 0)
        action = platform::Sequence::create({platform::DelayTime::create(delay), action});
    return runOn(nodeInstance(), action, "runActionMoveTo");
}

Action* QZBase::runActionMoveTo(float duration, float x, float y, float delay) {
    return runActionMoveTo(duration, Point(x, y), delay);
}

Action* QZBase::runActionScaleTo(float duration, float scale) {
    return runOn(nodeInstance(), platform::ScaleTo::create(duration, scale), "runActionScaleTo");
}

Action* QZBase::runActionScaleTo(float duration, float scaleX, float scaleY) {
    return runOn(nodeInstance(), platform::ScaleTo::create(duration, scaleX, scaleY), "runActionScaleTo");
}

// One full turn takes duration seconds. If the turn could not be made, null goes to runOn instead
// of into RepeatForever.
Action* QZBase::runActionRotateForever(float duration) {
    platform::RotateBy* turn = platform::RotateBy::create(duration, 360);
    return runOn(nodeInstance(), turn ? platform::RepeatForever::create(turn) : nullptr,
                 "runActionRotateForever");
}

Action* QZBase::runActionMoveIn(float duration, const Point& offset, float delay) {
    Node* node = nodeInstance();
    if (!node) return nullptr;
    // The current position is the destination, so the node must already stand where it should end
    // up. From (100, 50) with offset (-200, 0) it jumps to (-100, 50), waits hidden, appears and
    // slides back to (100, 50).
    const Point home = node->getPosition();
    const Point start = home + offset;
    platform::MoveTo* back = platform::MoveTo::create(duration, home);
    platform::DelayTime* wait = platform::DelayTime::create(delay);
    // A start off at infinity would strand the node there, hidden, for good.
    if (!back || !wait || !std::isfinite(start.x) || !std::isfinite(start.y))
        return runOn(node, nullptr, "runActionMoveIn");
    // Position and visibility change only after the steps exist and the start is finite, so those
    // failures leave the node untouched. Hiding it now keeps the jump and the wait out of sight.
    node->setPosition(start);
    node->setVisible(false);
    return runOn(node, platform::Sequence::create({wait, platform::Show::create(), back}), "runActionMoveIn");
}

Action* QZBase::runActionMoveOut(float duration, const Point& offset, float delay) {
    Node* node = nodeInstance();
    if (!node) return nullptr;
    const Point home = node->getPosition();
    platform::DelayTime* wait = platform::DelayTime::create(delay);
    platform::MoveTo* away = platform::MoveTo::create(duration, home + offset);
    // A zero-length move that runs after Hide: the node ends hidden at its old place, so showing
    // it again needs no change of position.
    platform::MoveTo* back = platform::MoveTo::create(0, home);
    if (!wait || !away || !back) return runOn(node, nullptr, "runActionMoveOut");
    return runOn(node, platform::Sequence::create({wait, away, platform::Hide::create(), back}),
                 "runActionMoveOut");
}

Action* QZBase::runActionDelayRemove(float delay) {
    platform::DelayTime* wait = platform::DelayTime::create(delay);
    QZActionRemove* remove = QZActionRemove::create();
    // Both steps are checked before they go into the sequence, so a failed create ends in runOn's
    // log line.
    if (!wait || !remove) return runOn(nodeInstance(), nullptr, "runActionDelayRemove");
    return runOn(nodeInstance(), platform::Sequence::create({wait, remove}), "runActionDelayRemove");
}
