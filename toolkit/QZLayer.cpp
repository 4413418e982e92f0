/*
 * Serves picture, tint, fade, enable and clone requests by walking the layer's children.
 * QZBase::convertToQZBase picks out the interactive ones, which do their own share, so nested
 * layers recurse; plain nodes are handled only when fading in or out and when cloning. Clipping is
 * stored as a rectangle and turned into a scissor box anew on each visit, from the transform of
 * that pass. Entering the scene registers the layer for touches, leaving it unregisters, and the
 * touch callbacks in between just forward to the shared handlers.
 */
#include "toolkit/QZLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/action/ActionColor.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/ScissorState.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

void runSequence(Node* target, std::vector<FiniteTimeAction*>& steps) {
    if (steps.empty()) return;
    if (Sequence* sequence = Sequence::create(steps)) target->runAction(sequence);
}

// Besides actions this removes every scheduled callback of the node, so a fade called with stop
// also ends timers set for other purposes.
void stopEverything(Node* node) {
    node->stopAllActions();
    node->unscheduleAllSelectors();
}

// The children as they are now: running a child's action or fade cannot change
// the list, but a listener called from one might.
std::vector<Node*> snapshot(const Node* node) {
    return node->getChildren();
}

}  // namespace

QZLayer* QZLayer::create() {
    QZLayer* layer = new QZLayer();
    // A failed init gives up the reference that came with new, so the half-built layer is freed
    // and the caller gets null.
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QZLayer::init() {
    return Layer::init();
}

// ---- children

void QZLayer::addChild2(QZBase* child) {
    // A null child, or one without a node, is ignored and the corner frame stays where it was.
    if (!child || !child->nodeInstance()) return;
    addChild(child->nodeInstance());
    resetSelectedFramePos();
}

void QZLayer::addChild2(QZBase* child, int zOrder) {
    if (!child || !child->nodeInstance()) return;
    addChild(child->nodeInstance(), zOrder);
    resetSelectedFramePos();
}

void QZLayer::addChild2(QZBase* child, int zOrder, int tag) {
    if (!child || !child->nodeInstance()) return;
    addChild(child->nodeInstance(), zOrder, tag);
    resetSelectedFramePos();
}

bool QZLayer::isCornerFrameSprite(const Node* node) const {
    for (Sprite* frame : selectedFrameSprites)
        if (frame && static_cast<const Node*>(frame) == node) return true;
    return false;
}

// ---- clipping

void QZLayer::setClipArea(const Rect& rect, bool inParentSpace) {
    // Only stored here: visit does the conversion, so the clip follows the layer or its parent
    // when they move later.
    clipRect_ = rect;
    clipInParentSpace_ = inParentSpace;
    clipEnabled_ = true;
}

void QZLayer::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // On this path scissorRect_ is not touched and keeps the box of an earlier clipped pass.
    if (!clipEnabled_ || !isVisible() || QZUtils::s_isCaptureScreen) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    // The transforms of this drawing pass, so a layer drawn into a render texture
    // clips where it is drawn there.
    AffineTransform toWorld =
        clipInParentSpace_ ? parentToWorld : nodeToParentTransform().concat(parentToWorld);
    // Set before the renderer check, so getScissorRect has an answer even when the renderer is not
    // the GL one and nothing gets clipped. It holds this layer's own box, not yet cut down by an
    // outer one.
    scissorRect_ = ScissorState::pointsToPixels(toWorld.applyToRect(clipRect_));
    if (!GLRenderer::from(renderer)) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    // Inside another clipped layer only what both boxes allow is drawn, and the
    // outer box comes back afterwards for the rest of the outer subtree.
    Rect box = scissorRect_;
    // An outer box spanning x 0 to 100 and an own box spanning 50 to 150 leave 50 to 100.
    if (ScissorState::isEnabled()) box = box.intersection(ScissorState::getBox());
    // Has to be constructed before enable: it keeps the scissor state found here and restores it
    // when the function returns, after the subtree has drawn.
    ScopedScissorState outer;
    ScissorState::enable(box);
    Layer::visit(renderer, parentToWorld);
}

// ---- pictures

void QZLayer::spriteTexture(bool load, bool async) {
    // The layer's own visibility changes at once, even when the children load asynchronously.
    // Unloading makes no use of async.
    setVisible(load);
    for (Node* child : snapshot(this)) {
        QZBase* base = QZBase::convertToQZBase(child);
        if (!base) continue;
        if (load)
            base->loadSpriteTexture(async);
        else
            base->unloadSpriteTexture();
    }
}

void QZLayer::loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) {
    for (Node* child : snapshot(this))
        if (QZBase* base = QZBase::convertToQZBase(child))
            base->loadSpriteTextureAddSuffix(suffix, fileName, async);
}

void QZLayer::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    for (Node* child : snapshot(this))
        if (QZBase* base = QZBase::convertToQZBase(child)) base->loadSpriteTextureRemoveSuffix(suffix, async);
}

// ---- rectangles

Rect QZLayer::getContentRectInWorld() {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (Node* child : getChildren()) {
        QZBase* base = QZBase::convertToQZBase(child);
        if (!base) continue;
        Rect r = base->getContentRectInWorld();
        // The first rectangle sets the bounds instead of being merged with the zeros, which would
        // pull the world origin into the union. Children spanning x 10 to 20 and 30 to 50 give x
        // 10 and width 40, not 50.
        if (!any) {
            minX = r.getMinX(), minY = r.getMinY(), maxX = r.getMaxX(), maxY = r.getMaxY();
            any = true;
            continue;
        }
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
    }
    if (!any) return nodeToWorldTransform().applyToRect(Rect(Point(), getContentSize()));
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Going to world space and back cancels the layer's own scale: with no interactive children, a
// content width of 100 at scale 2 is 200 in the world and 100 again here.
Rect QZLayer::getContentRectNotTransform() {
    return worldToNodeTransform().applyToRect(getContentRectInWorld());
}

Size QZLayer::getContentScaleSize() {
    return getContentRectNotTransform().size;
}

// ---- tint and opacity

void QZLayer::setOpacity2(uint8_t opacity) {
    for (Node* child : snapshot(this))
        if (QZBase* base = QZBase::convertToQZBase(child)) base->setOpacity2(opacity);
}

void QZLayer::setColor2(const Color3B& color) {
    for (Node* child : snapshot(this))
        if (QZBase* base = QZBase::convertToQZBase(child)) base->setColor2(color);
}

Color3B QZLayer::getColor2() {
    // First means first in the child list; the loop returns at once and does not compare colours.
    for (Node* child : getChildren())
        if (QZBase* base = QZBase::convertToQZBase(child)) return base->getColor2();
    return Color3B::white();
}

// ---- fades

void QZLayer::runActionFadeOut(float duration, float delay, bool hide, int depth, bool stop) {
    // Stopping comes before the visibility test, so a hidden layer also loses its running actions,
    // though its children are then not reached.
    if (stop) stopEverything(this);
    if (!isVisible()) return;
    // Depth limits the flag, not the recursion. With depth 1 and hide set, an interactive child
    // gets hide with depth 0; if that is a layer, its own interactive children still fade, but
    // with hide false and depth -1.
    bool childHide = depth > 0 ? hide : false;
    for (Node* child : snapshot(this)) {
        if (QZBase* base = QZBase::convertToQZBase(child)) {
            base->runActionFadeOut(duration, delay, childHide, depth - 1, stop);
            continue;
        }
        if (stop) stopEverything(child);
        if (!child->isVisible()) continue;
        std::vector<FiniteTimeAction*> steps;
        if (delay > 0) steps.push_back(DelayTime::create(delay));
        steps.push_back(FadeOut::create(duration));
        if (hide) steps.push_back(Hide::create());
        runSequence(child, steps);
    }
    // The layer is not faded itself; it waits until the children are done and then disappears. A
    // duration of 0.5 with a delay of 0.2 hides it after 0.7 seconds.
    if (hide) {
        std::vector<FiniteTimeAction*> steps{DelayTime::create(duration + delay), Hide::create()};
        runSequence(this, steps);
    }
}

void QZLayer::runActionFadeIn(float duration, float delay, bool show, int depth, bool stop) {
    if (stop) stopEverything(this);
    if (!isVisible()) {
        if (!show) return;
        // Nothing below tests the layer's visibility again, so the children's fades start whether
        // or not this action has taken effect yet.
        runAction(Show::create());
    }
    bool childShow = depth > 0 ? show : false;
    for (Node* child : snapshot(this)) {
        if (QZBase* base = QZBase::convertToQZBase(child)) {
            base->runActionFadeIn(duration, delay, childShow, depth - 1, stop);
            continue;
        }
        if (stop) stopEverything(child);
        // With depth 0 a hidden plain child stays hidden even when show is set, because childShow
        // is then false.
        if (!child->isVisible() && !childShow) continue;
        std::vector<FiniteTimeAction*> steps;
        // The delay stands before Show, so a hidden child does not appear until its fade is due to
        // begin.
        if (delay > 0) steps.push_back(DelayTime::create(delay));
        steps.push_back(Show::create());
        steps.push_back(FadeIn::create(duration));
        runSequence(child, steps);
    }
}

void QZLayer::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) {
    // Here stop is only handed on: the layer's own actions and timers keep running. There is no
    // depth, so nested layers pass the fade on without limit.
    for (Node* child : snapshot(this))
        if (QZBase* base = QZBase::convertToQZBase(child))
            base->runActionFadeTo(duration, opacity, delay, stop);
}

// ---- enabled state and cloning

void QZLayer::setEnabled(bool value, bool recursive) {
    QZBase::setEnabled(value, recursive);
    if (!recursive) return;
    for (Node* child : snapshot(this))
        if (QZBase* base = QZBase::convertToQZBase(child)) base->setEnabled(value, true);
}

QZBase* QZLayer::clone(bool withEvents, bool cloneSprites) {
    QZLayer* copy = QZLayer::create();
    if (!copy) return nullptr;
    copy->setContentSize(getContentSize());
    copy->ignoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    QZBase::copyProperties(this, copy, withEvents);
    for (Node* child : getChildren()) {
        if (QZBase* base = QZBase::convertToQZBase(child)) {
            // The virtual clone lets each child make a copy of its own kind. A child that answers
            // null is left out and the rest are still copied.
            if (QZBase* childCopy = base->clone(withEvents, cloneSprites))
                copy->addChild2(childCopy, child->getZOrder(), child->getTag());
            continue;
        }
        // The corner frame belongs to the behaviour: the copy makes its own when shown.
        if (!cloneSprites || isCornerFrameSprite(child)) continue;
        // Plain nodes that are not sprites, and sprites without a texture, have no counterpart in
        // the copy.
        Sprite* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || !sprite->getTexture()) continue;
        Sprite* spriteCopy = Sprite::createWithTexture(sprite->getTexture());
        if (!spriteCopy) continue;
        spriteCopy->setPosition(sprite->getPosition());
        spriteCopy->setScaleX(sprite->getScaleX());
        spriteCopy->setScaleY(sprite->getScaleY());
        spriteCopy->setRotation(sprite->getRotation());
        spriteCopy->setVisible(sprite->isVisible());
        spriteCopy->setAnchorPoint(sprite->getAnchorPoint());
        spriteCopy->setBlendFunc(sprite->getBlendFunc());
        copy->addChild(spriteCopy, sprite->getZOrder(), sprite->getTag());
    }
    return copy;
}

// ---- touch registration

void QZLayer::addTouchDelegate() {
    // The two registrations are independent: a layer that can be both clicked and scaled gets
    // single touches through the dispatcher and touch sets through its own reception.
    if (clickAble || moveAble)
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority,
                                                                           swallowsTouches);
    if (multiTouchScale || multiTouchRotate) {
        // Two fingers come through the layer's own touch reception (all touches at once).
        setTouchPriority(touchPriority);
        setTouchEnabled(true);
    }
}

void QZLayer::onEnter() {
    doOnEnter();
    // Runs before Layer::onEnter, so touch reception is already switched on when the base class
    // enters.
    if (autoRegisterTouchDelegate) addTouchDelegate();
    Layer::onEnter();
}

void QZLayer::onExit() {
    doOnExit();
    // Does not look at clickAble or moveAble, so changing them while in the scene cannot leave the
    // layer registered.
    if (autoRegisterTouchDelegate) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

bool QZLayer::onTouchBegan(Touch* touch) {
    // The answer tells the dispatcher whether this layer claims the touch and wants its later
    // events.
    return touchBegan(touch);
}
void QZLayer::onTouchMoved(Touch* touch) {
    touchMoved(touch);
}
void QZLayer::onTouchEnded(Touch* touch) {
    touchEnded(touch);
}
void QZLayer::onTouchCancelled(Touch* touch) {
    touchCancelled(touch);
}
void QZLayer::onTouchesBegan(const TouchSet& touches) {
    touchesBegan(touches);
}
void QZLayer::onTouchesMoved(const TouchSet& touches) {
    touchesMoved(touches);
}
void QZLayer::onTouchesEnded(const TouchSet& touches) {
    touchesEnded(touches);
}
void QZLayer::onTouchesCancelled(const TouchSet& touches) {
    touchesCancelled(touches);
}

std::string QZLayer::describe() const {
    // The longest text, with an 11-character tag and a 20-digit count, is 63 characters plus the
    // terminator, so it fits.
    char text[96];
    std::snprintf(text, sizeof text, "<QZLayer tag=%d children=%zu%s>", getTag(), getChildrenCount(),
                  clipEnabled_ ? " clipped" : "");
    return text;
}
