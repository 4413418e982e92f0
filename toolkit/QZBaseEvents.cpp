// The listener side of the touch behaviour: construction and teardown, the ten
// dispatchers and their setters, type queries and the property copy for clones.
#include "platform/base/Log.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Node.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Ref;
using platform::SEL_CallFuncN;
using platform::SEL_CallFuncND;
using platform::Touch;

// Carries touch events from a node to its one listener and copies that wiring, along with look and
// geometry, to clones. Each setter fills its own handler slot through listen, and all of them
// share one eventTarget; a dispatcher calls its slot on that target and skips the call when either
// is null. The two static variables are shared by all nodes, so the destructor withdraws this node
// from both. copyProperties uses the same setters and then overwrites the flags they switch on, so
// the order of its steps matters.
int QZBase::globalMovingTouchId = -1;
QZBase* QZBase::toggleSelectedObj = nullptr;

QZBase::QZBase() = default;

QZBase::~QZBase() {
    // The node class's part is gone by now, so nothing here may call a virtual.
    if (toggleSelectedObj == this) toggleSelectedObj = nullptr;
    // A node that dies while holding a finger must not lock every other node out.
    if (movingTouchId != -1 && globalMovingTouchId == movingTouchId) globalMovingTouchId = -1;
    // Balances the retain in showSelectedFrame; the slots are still null if no frame was ever
    // built.
    for (platform::Sprite*& frame : selectedFrameSprites) {
        if (frame) frame->release();
        frame = nullptr;
    }
}

// ---- dispatchers

void QZBase::doEventTouchAble(Touch* touch) {
    // The check sees only null, so a listener has to outlive the node or be replaced before it
    // goes.
    if (eventTarget && onTouchAbleHandler) (eventTarget->*onTouchAbleHandler)(nodeInstance(), touch);
}

void QZBase::doEventClick(Touch* touch) {
    if (eventTarget && onClickHandler) (eventTarget->*onClickHandler)(nodeInstance(), touch);
}

void QZBase::doEventDblClick(Touch* touch) {
    if (eventTarget && onDblClickHandler) (eventTarget->*onDblClickHandler)(nodeInstance(), touch);
}

bool QZBase::doEventBeforeMoving(Touch* touch) {
    if (eventTarget && onBeforeMovingHandler)
        return (eventTarget->*onBeforeMovingHandler)(nodeInstance(), touch);
    return true;
}

bool QZBase::doEventWillMoveTo(QZMoveEvent* event) {
    if (eventTarget && onWillMoveToHandler) return (eventTarget->*onWillMoveToHandler)(nodeInstance(), event);
    return true;
}

void QZBase::doEventMoving(QZMoveEvent* event) {
    if (eventTarget && onMovingHandler) (eventTarget->*onMovingHandler)(nodeInstance(), event);
}

void QZBase::doEventMoveEnded(QZMoveEvent* event) {
    if (eventTarget && onMoveEndedHandler) (eventTarget->*onMoveEndedHandler)(nodeInstance(), event);
}

void QZBase::doEventSelected() {
    if (eventTarget && onSelectedHandler) (eventTarget->*onSelectedHandler)(nodeInstance());
}

void QZBase::doEventTouchEnded(QZMoveEvent* event) {
    if (eventTarget && onTouchEndedHandler) (eventTarget->*onTouchEndedHandler)(nodeInstance(), event);
}

void QZBase::doEventTouchCancelled(QZMoveEvent* event) {
    if (eventTarget && onTouchCancelledHandler)
        (eventTarget->*onTouchCancelledHandler)(nodeInstance(), event);
}

// ---- setters: a node reports to the last listener given to any of them

namespace {

// Stores the handler; a target becomes the node's listener and, for clicks and moves,
// switches that behaviour on (`able`). A null target stores the handler only.
template <class Handler>
void listen(Ref*& eventTarget, Handler& slot, Ref* target, Handler handler, bool* able = nullptr) {
    // Written before the target check, so passing null for both silences one event and leaves the
    // listener and the able flag as they were.
    slot = handler;
    if (!target) return;
    // The target is shared: after setOnClick(a, f) and setOnMoving(b, g), a click calls f on b.
    // All handlers of a node therefore have to be callable on the last target given.
    eventTarget = target;
    if (able) *able = true;
}

}  // namespace

void QZBase::setOnTouchAble(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onTouchAbleHandler, target, handler);
}

// A non-null target switches clickAble on even with a null handler. Only the flag changes; nothing
// is registered with the touch dispatcher here.
void QZBase::setOnClick(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onClickHandler, target, handler, &clickAble);
}

void QZBase::setOnDblClick(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onDblClickHandler, target, handler, &clickAble);
}

// Leaves moveAble alone, so a veto handler by itself does not make the node draggable.
void QZBase::setOnBeforeMoving(Ref* target, SEL_CallFuncNDBool handler) {
    listen(eventTarget, onBeforeMovingHandler, target, handler);
}

void QZBase::setOnWillMoveTo(Ref* target, SEL_CallFuncNDBool handler) {
    listen(eventTarget, onWillMoveToHandler, target, handler);
}

void QZBase::setOnMoving(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onMovingHandler, target, handler, &moveAble);
}

void QZBase::setOnMoveEnded(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onMoveEndedHandler, target, handler, &moveAble);
}

void QZBase::setOnSelected(Ref* target, SEL_CallFuncN handler) {
    listen(eventTarget, onSelectedHandler, target, handler);
}

void QZBase::setOnTouchEnded(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onTouchEndedHandler, target, handler);
}

void QZBase::setOnTouchCancelled(Ref* target, SEL_CallFuncND handler) {
    listen(eventTarget, onTouchCancelledHandler, target, handler);
}

void QZBase::setEnabled(bool value, bool recursive) {
    (void)recursive;
    enabled = value;
}

bool QZBase::isEnabled() {
    return enabled;
}

// ---- type queries. Only the sprite and layer families carry the behaviour on an
// engine sprite or layer, so the engine base tells them apart; the skeleton node
// carries it on neither and so is neither.

int QZBase::nodeQZInstanceType(Node* node) {
    // The cast goes sideways between two separate bases of one object, so it needs the run-time
    // type; a plain engine sprite fails it and answers -1.
    if (!node || !dynamic_cast<QZBase*>(node)) return -1;
    if (dynamic_cast<platform::Sprite*>(node)) return 1;
    if (dynamic_cast<platform::Layer*>(node)) return 2;
    return -1;
}

QZBase* QZBase::convertToQZBase(Node* node) {
    // The family check comes first, since the cast alone would also accept a node that has the
    // behaviour but is neither sprite nor layer.
    if (nodeQZInstanceType(node) < 0) return nullptr;
    return dynamic_cast<QZBase*>(node);
}

int QZBase::getQZInstanceType() {
    return nodeQZInstanceType(nodeInstance());
}

// ---- property copy

void QZBase::copyProperties(QZBase* source, QZBase* destination, bool withEvents) {
    if (!source || !destination) {
        qzLog("copyProperties", "missing source or destination");
        return;
    }
    if (source == destination) return;
    Node* from = source->nodeInstance();
    Node* to = destination->nodeInstance();

    if (withEvents) {
        // With a target, the click and move setters below also switch clickAble and moveAble on,
        // whatever the source has. Without one, the handlers are copied and the destination keeps
        // its own listener.
        Ref* target = source->eventTarget;
        destination->setOnTouchAble(target, source->onTouchAbleHandler);
        destination->setOnClick(target, source->onClickHandler);
        destination->setOnDblClick(target, source->onDblClickHandler);
        destination->setOnMoveEnded(target, source->onMoveEndedHandler);
        destination->setOnTouchEnded(target, source->onTouchEndedHandler);
        destination->setOnMoving(target, source->onMovingHandler);
        destination->setOnBeforeMoving(target, source->onBeforeMovingHandler);
        destination->setOnWillMoveTo(target, source->onWillMoveToHandler);
    }

    if (from && to) {
        to->setScaleX(from->getScaleX());
        to->setScaleY(from->getScaleY());
        to->setRotation(from->getRotation());
        to->setAnchorPoint(from->getAnchorPoint());
        to->setPosition(from->getPosition());
        to->setVisible(from->isVisible());
    }

    // Has to follow the setters: a source with a listener but clickAble false would otherwise
    // yield a clickable copy. The effect values also have to be in place before setIsSelected
    // applies them.
    if (withEvents) {
        destination->moveAble = source->moveAble;
        destination->moveAbleX = source->moveAbleX;
        destination->moveAbleY = source->moveAbleY;
        destination->clickAble = source->clickAble;
        destination->touchPriority = source->touchPriority;
        destination->swallowsTouches = source->swallowsTouches;
        destination->moveEffect = source->moveEffect;
        destination->clickEffect = source->clickEffect;
        destination->effectColor = source->effectColor;
        destination->effectOpacity = source->effectOpacity;
        destination->effectColorEnabled = source->effectColorEnabled;
        destination->effectOpacityEnabled = source->effectOpacityEnabled;
    }

    if (source->customizeTouchRectEnabled)
        destination->setCustomizeTouchRect(source->customizeTouchRect, source->customizeTouchRectInNodeSpace);
    destination->toggleSelect = source->toggleSelect;
    destination->singleToggleSelection = source->singleToggleSelection;
    destination->selectedFrameEffect = source->selectedFrameEffect;
    // The text goes into the destination's own string, so the nodes share no buffer. A null name
    // keeps the destination's, and the copy swaps pictures synchronously whatever the source used.
    destination->setSelectedSpriteSuffix(
        source->selectedSpriteSuffix,
        source->selectedFileName.empty() ? nullptr : source->selectedFileName.c_str(), false);
    // Reads the settings copied above, so it comes after them. If the source holds the single
    // toggle selection, the copy takes it over: the source is deselected and raises its own
    // Selected event.
    destination->setIsSelected(source->isSelected);

    if (withEvents) {
        destination->multiTouchScale = source->multiTouchScale;
        destination->pinchMinScale = source->pinchMinScale;
        destination->pinchMaxScale = source->pinchMaxScale;
        destination->multiTouchRotate = source->multiTouchRotate;
        // Set after setIsSelected, so a new clone does not report the copied state to the listener
        // as a fresh selection.
        destination->setOnSelected(source->eventTarget, source->onSelectedHandler);
    }

    // Written directly, so no setEnabled override runs and no picture is swapped.
    destination->enabled = source->enabled;
    // Only the pointer is copied; both nodes then refer to the same data.
    destination->userData2 = source->userData2;
    destination->invisibleTouchAble = source->invisibleTouchAble;
    destination->relativeMove = source->relativeMove;
    destination->userTag = source->userTag;
}
