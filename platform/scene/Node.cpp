/*
 * Holds the tree that scenes are built from and drives it from the top down: lifecycle calls,
 * displayed colours and drawing all start at a node and recurse into its children. A parent owns a
 * reference to each child, while the child's link back is a plain pointer that must be cleared on
 * removal. Setters mostly just store a value and set a dirty flag; the matrix is rebuilt when next
 * asked for and the child list is sorted at the next visit. Actions and scheduled work live in
 * outside managers, paused and resumed as running_ changes.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "platform/action/Action.h"
#include "platform/action/ActionManager.h"
#include "platform/base/Log.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Touch.h"

namespace platform {

namespace {
// Every insertion and reorder takes the next number, so children with the same z
// keep the order in which they arrived there.
unsigned s_globalOrderOfArrival = 1;

// Lifecycle calls may add or remove siblings; walk a retained copy.
template <class Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    std::vector<Node*> copy(children);
    // All are retained before the first call, because that call may remove any sibling. A child
    // removed during the walk still gets its call; one added during it does not.
    for (Node* child : copy)
        child->retain();
    for (Node* child : copy)
        fn(child);
    for (Node* child : copy)
        child->release();
}

// The product is computed as int, so 255 * 255 does not overflow. Division rounds down: 200 and
// 128 give 25600 / 255 = 100. A factor of 255 leaves the other value unchanged.
uint8_t mulColor(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller does not own the result: it must retain the node or add it to a parent to keep
    // it.
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A child that someone else retains outlives this node, so its parent pointer must not be left
    // dangling. No exit or cleanup hooks run here.
    for (Node* child : children_) {
        child->setParent(nullptr);
        child->release();
    }
    children_.clear();
    releaseAndNull(userObject_);
}

// ---- geometry

void Node::setPosition(const Point& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    // setContentSize repeats this product, so anchor and size may be set in either order. Anchor
    // (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    anchorPointInPoints_ = Point(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorPointInPoints_ = Point(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setZOrder(int z) {
    if (parent_) {
        // Going through the parent gives the node a new arrival number, so even setting the same z
        // again moves it after its equals.
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::setUserObject(Ref* object) {
    assignRetained(userObject_, object);
}

// ---- colour and opacity

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = Color3B::white();
    // A parent that does not cascade counts as white, which leaves the displayed colour equal to
    // the node's own.
    if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B(mulColor(color_.r, parentColor.r), mulColor(color_.g, parentColor.g),
                              mulColor(color_.b, parentColor.b));
    if (cascadeColor_) {
        for (Node* child : children_)
            child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->isCascadeOpacityEnabled()) parentOpacity = parent_->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Stored before the recursion, since the children multiply by this result and not by opacity_.
    // With 128 under a parent shown at 128 it is 16384 / 255 = 64, and a fully opaque child below
    // then shows 64 too.
    displayedOpacity_ = mulColor(opacity_, parentOpacity);
    if (cascadeOpacity_) {
        for (Node* child : children_)
            child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    if (enabled) {
        for (Node* child : children_)
            child->updateDisplayedColor(displayedColor_);
    } else {
        // White is the neutral factor, so each child falls back to its own colour, and passes that
        // on if it cascades itself.
        for (Node* child : children_)
            child->updateDisplayedColor(Color3B::white());
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (Node* child : children_)
        child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// ---- children

void Node::addChild(Node* child) {
    assert(child && "addChild: null child");
    if (!child) return;
    // The shorter forms end in the three-argument overload, which is virtual: a subclass
    // overriding that one also sees these calls.
    addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    assert(child && "addChild: null child");
    if (!child) return;
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && "addChild: null child");
    // With NDEBUG defined the assert vanishes, and this test is what stops a null child.
    if (!child) {
        PLATFORM_LOG_ERROR("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        PLATFORM_LOG_ERROR("Node::addChild: %s already has a parent", child->describe().c_str());
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused as well. A loop in the
    // tree would make visit and the lifecycle calls recurse without end.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            PLATFORM_LOG_ERROR("Node::addChild: %s would become its own ancestor", child->describe().c_str());
            return;
        }
    }
    insertChild(child, zOrder);
    child->tag_ = tag;
    child->setParent(this);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    // By now the child has its parent, tag and displayed colours, so its hooks can rely on them.
    // If this node is not running, the child is entered later by this node's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    // Appended whatever its z is. Until the next sort, getChildren shows the list in this unsorted
    // order.
    children_.push_back(child);
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = s_globalOrderOfArrival++;
    reorderDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // This is the tag nodes start with, so untagged children cannot be found by it. When several
    // children share a tag, the first in the current list order wins, and a sort can change which
    // one that is.
    if (tag == kNodeTagInvalid) return nullptr;
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        PLATFORM_LOG_DEBUG("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child stays alive until it has been told everything.
    child->retain();
    // The hooks and cleanup run while the child is still in the list and linked to its parent, so
    // they can still reach it.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched for only now, because a hook may have changed the list or already removed this
    // child. In that case the parent's reference is gone and must not be released twice.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->setParent(nullptr);
        // Drops this parent's tint, so the detached child shows its own colour again.
        if (cascadeColor_) child->updateDisplayedColor(Color3B::white());
        if (cascadeOpacity_) child->updateDisplayedOpacity(255);
        child->release();  // the parent's reference
    }
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Looks at the list afresh on each round instead of iterating, since the hooks of a leaving
    // child may add or remove siblings. Children added that way are removed too.
    while (!children_.empty())
        detachChild(children_.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns;
    // touch no member after it.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    assert(child && "reorderChild: null child");
    if (!child || child->parent_ != this) return;
    // A new number even for an unchanged z: the child goes last among its equals and is drawn
    // above them.
    child->orderOfArrival_ = s_globalOrderOfArrival++;
    child->zOrder_ = zOrder;
    reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    reorderDirty_ = false;
    auto before = [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    };
    // Between two frames the list is nearly in order (a child or two reordered, some
    // added at the end): an insertion sort costs the children plus the places moved.
    // A list found far out of order goes to the general sort (the order is total, so
    // both give the same list).
    const size_t n = children_.size();
    // Only moves are charged, not comparisons. Ten children allow 104 moves; adding one child with
    // the lowest z to the end of a sorted list of ten costs just 10.
    size_t budget = 4 * n + 64;
    for (size_t i = 1; i < n; ++i) {
        Node* moving = children_[i];
        size_t j = i;
        while (j > 0 && before(moving, children_[j - 1])) {
            children_[j] = children_[j - 1];
            --j;
            if (--budget == 0) break;
        }
        // Must come before the budget test. In mid-shift the list holds one pointer twice and
        // lacks this one; writing it back makes the list complete again for std::sort.
        children_[j] = moving;
        if (budget == 0) {
            std::sort(children_.begin(), children_.end(), before);
            return;
        }
    }
}

// ---- lifecycle

void Node::onEnter() {
    forEachChildSafely(children_, [](Node* child) { child->onEnter(); });
    // A child added while its siblings were entering missed the walk above
    // (this node was not running yet, so addChild did not enter it).
    forEachChildSafely(children_, [](Node* child) {
        if (!child->isRunning()) child->onEnter();
    });
    // Actions and timers added before the node was running were handed over as paused; this sets
    // them going.
    resumeSchedulerAndActions();
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added during that walk is not entered into a
    // node that is leaving.
    running_ = false;
    forEachChildSafely(children_, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    // The action manager and the scheduler may hold the last references to this
    // node: keep it alive until its children are cleaned up too.
    retain();
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
    release();
}

// ---- transforms

AffineTransform Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float x = position_.x;
    float y = position_.y;
    // Adding the anchor here cancels the subtraction further down when scale is 1 and there is no
    // rotation, so the corner lands exactly on the position.
    if (ignoreAnchorPointForPosition_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    // Clockwise degrees on screen are a negative angle in the y-up plane.
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        // At 90 degrees the cosine is 0 and the sine -1, so at scale 1 the direction (1, 0)
        // becomes (0, -1): right turns to down, which is clockwise.
        float radians = -degreesToRadians(rotation_);
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform t =
        AffineTransform::make(cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, x, y);
    // Pivot on the anchor: p' = R·S·(p − anchor) + position.
    if (anchorPointInPoints_.x != 0 || anchorPointInPoints_.y != 0) {
        // For anchor point (50, 25), position (200, 100) and scale 2 without rotation, tx = 200 -
        // 2 * 50 = 100 and ty = 100 - 2 * 25 = 50. The corner lands at (100, 50), and the anchor
        // at (100 + 100, 50 + 50), right on the position.
        t.tx -= t.a * anchorPointInPoints_.x + t.c * anchorPointInPoints_.y;
        t.ty -= t.b * anchorPointInPoints_.x + t.d * anchorPointInPoints_.y;
    }
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The node's own matrix applies first, then each ancestor's going outwards; swapping the
    // operands would give another result. The product is not cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Subtracted after the conversion, in the node's own unscaled units. convertToWorldSpaceAR
    // adds it before converting, which makes the two inverse to each other.
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    assert(touch && "convertTouchToNodeSpace: null touch");
    if (!touch) return Point();
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    assert(touch && "convertTouchToNodeSpaceAR: null touch");
    if (!touch) return Point();
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::boundingBox() const {
    // Uses the content size alone: children reaching beyond it do not widen the box.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions

Action* Node::runAction(Action* action) {
    assert(action && "runAction: null action");
    ActionManager* manager = getActionManager();
    if (!action || !manager) return action;
    // On a node that is not running the action is added paused and waits for onEnter to resume it.
    manager->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* manager = getActionManager()) manager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (ActionManager* manager = getActionManager(); manager && action) manager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* manager = getActionManager()) manager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* manager = getActionManager();
    return manager ? manager->getActionByTag(tag, const_cast<Node*>(this)) : nullptr;
}

unsigned Node::numberOfRunningActions() const {
    ActionManager* manager = getActionManager();
    return manager ? manager->numberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

void Node::pauseSchedulerAndActions() {
    if (Scheduler* scheduler = getScheduler()) scheduler->pauseTarget(this);
    if (ActionManager* manager = getActionManager()) manager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (Scheduler* scheduler = getScheduler()) scheduler->resumeTarget(this);
    if (ActionManager* manager = getActionManager()) manager->resumeTarget(this);
}

// ---- scheduled work

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    if (Scheduler* scheduler = getScheduler()) scheduler->scheduleUpdateForTarget(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    if (Scheduler* scheduler = getScheduler()) scheduler->unscheduleUpdateForTarget(this);
}

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0, kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    assert(selector && "schedule: null selector");
    if (!selector) return;
    if (Scheduler* scheduler = getScheduler())
        scheduler->scheduleSelector(selector, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (Scheduler* scheduler = getScheduler(); scheduler && selector)
        scheduler->unscheduleSelector(selector, this);
}

void Node::unscheduleAllSelectors() {
    if (Scheduler* scheduler = getScheduler()) scheduler->unscheduleAllForTarget(this);
}

void Node::setActionManager(ActionManager* manager) {
    if (manager == getActionManager()) return;
    // Must precede the assignment, because stopAllActions looks the manager up through
    // getActionManager. Actions are dropped here, not carried over. The new manager is not
    // retained, so it has to outlive its use by this node.
    stopAllActions();  // they belong to the old manager
    actionManager_ = manager;
}

ActionManager* Node::getActionManager() const {
    return actionManager_ ? actionManager_ : Director::getInstance()->getActionManager();
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == getScheduler()) return;
    // Same order as in setActionManager: after the assignment this would reach the new scheduler
    // and leave the old one holding the node's timers.
    unscheduleAllSelectors();
    scheduler_ = scheduler;
}

Scheduler* Node::getScheduler() const {
    return scheduler_ ? scheduler_ : Director::getInstance()->getScheduler();
}

// ---- drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    // The split below relies on this order, since the first loop stops at the first child whose z
    // is not negative.
    sortAllChildren();
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    // Shared by both loops, so the second goes on where the first stopped. With children at z -1,
    // 0 and 3 the order is -1, this node, 0, 3.
    size_t i = 0;
    // A draw may change the tree; re-check the bounds every step.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world);
    // Without a renderer nothing is drawn here, yet the walk still sorts and visits the children.
    if (renderer) draw(renderer, world);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, world);
}

void Node::draw(Renderer*, const AffineTransform&) {}

std::string Node::describe() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "<Node tag=%d z=%d>", tag_, zOrder_);
    return buffer;
}

}  // namespace platform
