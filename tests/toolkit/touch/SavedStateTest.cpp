// Saved values and their restores, the canned actions, type queries, the
// property copy used by clones, recursion over interactive children, and the
// values a new node starts with.
#include "platform/action/ActionManager.h"
#include "tests/toolkit/touch/QZTestNode.h"

using namespace qztest;
using platform::Color3B;
using platform::Point;

namespace {

// Runs the director for a number of fixed steps, 0.1 s each by default, so that the tests below
// can stop an action before, during or after its run. They use this to check restores and canned
// actions against exact times, while the remaining tests compare plain values: defaults, type
// queries, recursive enabling and the properties a copy takes over. Several nodes never enter a
// scene and live only as long as the fixture's pool keeps them.
void stepFrames(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i)
        platform::Director::getInstance()->stepFrame(dt);
}

}  // namespace

TEST_F(TouchFixture, NewNodeStartsWithTheDocumentedValues) {
    TestNode* n = TestNode::create();
    EXPECT_FALSE(n->clickAble);
    EXPECT_FALSE(n->moveAble);
    // The axis flags only restrict a drag; both are on although moveAble itself is off.
    EXPECT_TRUE(n->moveAbleX && n->moveAbleY);
    EXPECT_FALSE(n->relativeMove);
    EXPECT_EQ(n->customizeMoveAbleRect, platform::Rect());
    EXPECT_FALSE(n->customizeTouchRectEnabled);
    EXPECT_TRUE(n->isEnabled());
    EXPECT_FALSE(n->invisibleTouchAble);
    EXPECT_TRUE(n->exclusiveTouch);
    EXPECT_EQ(n->touchPriority, 0);
    EXPECT_FALSE(n->swallowsTouches);
    EXPECT_TRUE(n->autoRegisterTouchDelegate);
    EXPECT_EQ(n->doubleClickInterval, 250);
    EXPECT_TRUE(n->clickEffect && n->moveEffect && n->effectColorEnabled && n->effectOpacityEnabled);
    EXPECT_EQ(n->effectColor, Color3B(166, 166, 166));
    EXPECT_EQ(n->effectOpacity, 200);
    EXPECT_FALSE(n->selectedFrameEffect);
    EXPECT_EQ(n->selectedSpriteSuffix, nullptr);
    EXPECT_EQ(n->disabledSpriteSuffix, nullptr);
    EXPECT_FALSE(n->toggleSelect);
    EXPECT_TRUE(n->singleToggleSelection);
    EXPECT_FALSE(n->multiTouchScale || n->multiTouchRotate);
    EXPECT_FLOAT_EQ(n->pinchMinScale, 0.5f);
    EXPECT_FLOAT_EQ(n->pinchMaxScale, 2.0f);
    EXPECT_FLOAT_EQ(n->getUserTag(), -1.0f);
    EXPECT_EQ(n->getUserData2(), nullptr);
    EXPECT_EQ(n->getSavedPosition(), Point(0, 0));
    // A saved scale of 1 means that restoring without an earlier save gives normal size rather
    // than 0.
    EXPECT_FLOAT_EQ(n->getSavedScaleX(), 1);
    EXPECT_FLOAT_EQ(n->getSavedScaleY(), 1);
    EXPECT_EQ(n->getSavedZOrder(), 0);
    EXPECT_FLOAT_EQ(n->getSavedRotate(), 0);
    EXPECT_TRUE(n->getSavedEnabled());
    // -1 means that no touch is held, the same value the fixture gives globalMovingTouchId.
    EXPECT_EQ(n->getTouchId(), -1);
    EXPECT_EQ(n->getMovingTouchId(), -1);
}

TEST_F(TouchFixture, SavedValuesRestoreAtOnceOrAnimated) {
    // Duration 0 must apply the values inside the call; 0.5 must animate to the same end values.
    for (float duration : {0.0f, 0.5f}) {
        SCOPED_TRACE(duration);
        TestNode* n = addNode(Point(10, 20));
        n->setScaleX(2);
        n->setScaleY(3);
        n->setRotation(30);
        n->setZOrder(4);
        n->saveCurrentPosition();
        n->saveCurrentScale();
        n->saveCurrentRotate();
        n->saveCurrentZOrder();
        // With different axes the single getter answers with x, here 2 and not 3.
        EXPECT_FLOAT_EQ(n->getSavedScale(), 2);
        // Moves each saved property away from its saved value, so that the checks below can pass
        // only through the restores.
        n->setPosition(500, 500);
        n->setScale(1);
        n->setRotation(0);
        n->setZOrder(9);
        n->restoreSavedPosition(duration);
        n->restoreSavedScale(duration);
        n->restoreSavedRotate(duration);
        n->restoreSavedZOrder();
        // The order has no duration and is back at once in both rounds, before any frame.
        EXPECT_EQ(n->getZOrder(), 4);
        if (duration > 0) {
            EXPECT_EQ(n->getPosition(), Point(500, 500));  // still on its way
            stepFrames(1);
            EXPECT_NE(n->getPosition(), Point(10, 20));
            // One frame and five more make 0.6 s, past the 0.5 s duration.
            stepFrames(5);
        }
        EXPECT_EQ(n->getPosition(), Point(10, 20));
        EXPECT_FLOAT_EQ(n->getScaleX(), 2);
        EXPECT_FLOAT_EQ(n->getScaleY(), 3);
        EXPECT_FLOAT_EQ(n->getRotation(), 30);
        // Takes this round's node out so that the next round works with a fresh one alone.
        n->removeFromParent();
    }
}

// Interactive children are reached depth first through the plain node between them;
// a plain node is no QZ node and so is not followed.
TEST_F(TouchFixture, EnabledStateSavesAndRestoresRecursively) {
    TestLayer* root = TestLayer::create();
    TestSprite* child = TestSprite::create();
    TestSprite* grandchild = TestSprite::create();
    TestNode* plainBased = TestNode::create();
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(plainBased);
    root->saveCurrentEnabled(true);
    // Switches off the unreached node too, so that its staying off shows where the recursion ends.
    for (QZBase* b : std::vector<QZBase*>{root, child, grandchild, plainBased})
        b->enabled = false;
    root->restoreSavedEnabled(true);
    EXPECT_TRUE(root->enabled);
    EXPECT_TRUE(child->enabled);
    EXPECT_TRUE(grandchild->enabled);
    EXPECT_FALSE(plainBased->enabled);  // neither a sprite nor a layer: not reached
    // Not recursive: only the child's own value is saved.
    child->enabled = false;
    child->saveCurrentEnabled(false);
    grandchild->enabled = false;
    // The child's saved value is now false, while the grandchild still holds the true saved by the
    // first recursive call, so the two end up different.
    root->restoreSavedEnabled(true);
    EXPECT_FALSE(child->enabled);
    EXPECT_TRUE(grandchild->enabled);
    // The second argument asks for recursion, which has the same reach as the enabled calls:
    // sprites and layers, not the node built on a plain Node.
    root->setAutoRegisterTouchDelegate(false, true);
    EXPECT_FALSE(root->autoRegisterTouchDelegate);
    EXPECT_FALSE(child->autoRegisterTouchDelegate);
    EXPECT_FALSE(grandchild->autoRegisterTouchDelegate);
    EXPECT_TRUE(plainBased->autoRegisterTouchDelegate);
}

TEST_F(TouchFixture, TypeQueries) {
    TestSprite* sprite = TestSprite::create();
    TestLayer* layer = TestLayer::create();
    TestNode* plain = TestNode::create();
    platform::Sprite* engineSprite = platform::Sprite::create();
    // A type needs both halves: engineSprite is a sprite without QZBase, and plain is a QZBase
    // that is neither sprite nor layer, so both give -1 and null, as a null node does.
    struct Case {
        platform::Node* node;
        int type;
        QZBase* base;
    } cases[] = {{sprite, 1, sprite},
                 {layer, 2, layer},
                 {plain, -1, nullptr},
                 {engineSprite, -1, nullptr},
                 {nullptr, -1, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(QZBase::nodeQZInstanceType(c.node), c.type);
        // The QZBase part may lie at another address than the Node part, so the table stores the
        // expected pointer already converted.
        EXPECT_EQ(QZBase::convertToQZBase(c.node), c.base);
    }
    EXPECT_EQ(sprite->getQZInstanceType(), 1);
    EXPECT_EQ(layer->getQZInstanceType(), 2);
}

TEST_F(TouchFixture, CannedActions) {
    TestNode* n = addNode(Point(100, 100));
    n->retain();  // outlives its removal at the end
    // Half a second of waiting comes before half a second of moving. Four frames, 0.4 s, are still
    // inside the wait; eleven, 1.1 s, are past the end.
    n->runActionMoveTo(0.5f, 300, 100, 0.5f);
    stepFrames(4);
    EXPECT_EQ(n->getPosition(), Point(100, 100));  // still waiting
    stepFrames(7);
    EXPECT_EQ(n->getPosition(), Point(300, 100));

    n->runActionMoveIn(0.5f, Point(0, -50), 0.2f);
    // The node jumps to its place plus the offset, (300, 100) + (0, -50), and stays hidden until
    // the 0.2 s delay is over.
    EXPECT_EQ(n->getPosition(), Point(300, 50));
    EXPECT_FALSE(n->isVisible());
    stepFrames(3);
    EXPECT_TRUE(n->isVisible());
    // Nine frames make 0.9 s, past the delay and slide of 0.7 s together.
    stepFrames(6);
    EXPECT_EQ(n->getPosition(), Point(300, 100));

    n->runActionMoveOut(0.5f, Point(40, 0), 0);
    // At 0.3 s of 0.5 s the node is still sliding, so it must be visible; the four frames after
    // that pass the end.
    stepFrames(3);
    EXPECT_TRUE(n->isVisible());
    stepFrames(4);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Point(300, 100));  // put back, hidden

    n->runActionScaleTo(0.2f, 2, 3);
    stepFrames(3);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);

    platform::Action* spin = n->runActionRotateForever(1.0f);
    ASSERT_NE(spin, nullptr);
    stepFrames(5);
    // One turn takes 1 s, so five frames give half a turn, 180 degrees. The remainder drops whole
    // turns, and the tolerance absorbs rounding over the steps.
    EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 180, 1e-2);
    // This action has no end of its own, so it is stopped through the returned pointer.
    n->stopAction(spin);

    n->runActionDelayRemove(0.3f);
    // 0.2 s is short of the 0.3 s delay; two more frames reach 0.4 s.
    stepFrames(2);
    EXPECT_EQ(n->getParent(), scene_);
    stepFrames(2);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);  // removed with clean-up
    // Gives back the retain above, without which the checks after the removal could read a
    // destroyed node.
    n->release();
}

TEST_F(TouchFixture, CannedActionsRefuseBadNumbers) {
    TestNode* n = addNode();
    platform::ScopedLogCapture capture;
    EXPECT_EQ(n->runActionMoveTo(0.5f, Point(NAN, 0), 0), nullptr);
    // A move-in normally shifts and hides the node at once, so a refusal has to come before that:
    // the node must stay at (100, 100), visible and without an action.
    EXPECT_EQ(n->runActionMoveIn(0.5f, Point(INFINITY, 0), 0), nullptr);
    EXPECT_EQ(n->getPosition(), Point(100, 100));
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

namespace {

struct Other : Listener {};

}  // namespace

TEST_F(TouchFixture, CopyPropertiesWithAndWithoutEvents) {
    TestNode* source = TestNode::create();
    listener_->listenTo(source);
    source->setPosition(12, 34);
    // Different signs and sizes per axis show that a mirrored, uneven scale is copied axis by
    // axis.
    source->setScaleX(-2);
    source->setScaleY(3);
    source->setRotation(45);
    source->setAnchorPoint(Point(0.25f, 0.75f));
    source->setVisible(false);
    source->moveAbleX = false;
    source->touchPriority = -7;
    source->swallowsTouches = true;
    source->effectOpacity = 99;
    source->setCustomizeTouchRect(platform::Rect(1, 2, 3, 4), true);
    source->toggleSelect = true;
    source->singleToggleSelection = false;
    source->setSelectedSpriteSuffix("_s", "sel.png", true);
    source->multiTouchScale = true;
    source->pinchMaxScale = 4;
    source->enabled = false;
    // Only the address matters: the copy must hold the same pointer, not a duplicate of the data.
    int data = 0;
    source->setUserData2(&data);
    source->setInvisibleTouchAble(true);
    source->setRelativeMove(true);
    source->setUserTag(8.5f);
    source->doubleClickInterval = 999;  // never copied
    source->exclusiveTouch = false;     // never copied
    source->setCustomizeMoveAbleRect(platform::Rect(0, 0, 5, 5));
    source->setIsSelected(true);

    for (bool withEvents : {false, true}) {
        SCOPED_TRACE(withEvents ? "with events" : "without events");
        // A new target each round, so values copied in one can't hide a gap in the other.
        TestNode* copy = TestNode::create();
        QZBase::copyProperties(source, copy, withEvents);
        // Always
        EXPECT_EQ(copy->getPosition(), Point(12, 34));
        EXPECT_FLOAT_EQ(copy->getScaleX(), -2);
        EXPECT_FLOAT_EQ(copy->getScaleY(), 3);
        EXPECT_FLOAT_EQ(copy->getRotation(), 45);
        EXPECT_EQ(copy->getAnchorPoint(), Point(0.25f, 0.75f));
        EXPECT_FALSE(copy->isVisible());
        EXPECT_TRUE(copy->customizeTouchRectEnabled);
        EXPECT_TRUE(copy->customizeTouchRectInNodeSpace);
        EXPECT_EQ(copy->getCustomizeTouchRect(), platform::Rect(1, 2, 3, 4));
        EXPECT_TRUE(copy->toggleSelect);
        EXPECT_FALSE(copy->singleToggleSelection);
        EXPECT_STREQ(copy->selectedSpriteSuffix, "_s");
        // Each node has its own characters, so the copy's suffix doesn't hang on the source's
        // lifetime.
        EXPECT_NE(copy->selectedSpriteSuffix, source->selectedSpriteSuffix);  // its own copy
        EXPECT_EQ(copy->selectedFileName, "sel.png");
        EXPECT_FALSE(copy->selectedSpriteAsync);
        EXPECT_TRUE(copy->getIsSelected());
        EXPECT_FALSE(copy->enabled);
        EXPECT_EQ(copy->getUserData2(), &data);
        EXPECT_TRUE(copy->invisibleTouchAble);
        EXPECT_TRUE(copy->relativeMove);
        EXPECT_FLOAT_EQ(copy->getUserTag(), 8.5f);
        // Never
        EXPECT_EQ(copy->doubleClickInterval, 250);
        EXPECT_TRUE(copy->exclusiveTouch);
        EXPECT_EQ(copy->getCustomizeMoveAbleRect(), platform::Rect());
        // Only with events
        EXPECT_EQ(copy->getEventTarget(), withEvents ? listener_ : nullptr);
        // The test never sets these two on the source; attaching the listener turned them on, and
        // they travel with the events.
        EXPECT_EQ(copy->clickAble, withEvents);
        EXPECT_EQ(copy->moveAble, withEvents);
        // Reversed because the source has this axis off: the copy takes over false with events and
        // keeps the default true without.
        EXPECT_EQ(copy->moveAbleX, !withEvents);
        EXPECT_EQ(copy->touchPriority, withEvents ? -7 : 0);
        EXPECT_EQ(copy->swallowsTouches, withEvents);
        EXPECT_EQ(copy->effectOpacity, withEvents ? 99 : 200);
        EXPECT_EQ(copy->multiTouchScale, withEvents);
        EXPECT_FLOAT_EQ(copy->pinchMaxScale, withEvents ? 4.0f : 2.0f);
    }
    QZBase::copyProperties(nullptr, source, true);  // logged, nothing happens
    QZBase::copyProperties(source, nullptr, true);
}

// The copied listener hears the copy's events, except the cancellation.
TEST_F(TouchFixture, CloneWithEventsReportsToTheSameListener) {
    TestNode* source = addNode();
    auto* copy = static_cast<TestNode*>(source->clone(true, false));
    // The clone has the same place and size, so the source must go for the touch at (150, 150) to
    // reach the clone alone.
    source->removeFromParent();
    scene_->addChild(copy);
    platform::Touch* t = down(1, 150, 150);
    cancel(t);
    // With no cancel handler on the clone, the cancelled touch is reported as a click and a touch
    // end instead.
    EXPECT_EQ(listener_->only({"TouchAble", "TouchCancelled", "Click", "TouchEnded"}),
              (Events{"TouchAble", "Click", "TouchEnded"}));
}
