// Two fingers: the second finger cancels the click, pinches (with clamps that
// keep a mirrored node mirrored) and twists the node.
#include <cmath>

#include "tests/toolkit/touch/QZTestNode.h"

using namespace qztest;
using platform::Point;

class TwoFingers : public TouchFixture {
protected:
    TestNode* pinchNode(bool scale, bool rotate) {
        // Centred on the first finger, so a mirrored node is still under it.
        TestNode* node = TestNode::create(200, 200);
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setPosition(150, 150);
        node->multiTouchScale = scale;
        node->multiTouchRotate = rotate;
        listener_->listenTo(node);
        scene_->addChild(node);
        return node;
    }
    // First finger at (150, 150), second at `second`; the first move of the second
    // finger only measures.
    platform::Touch* twoDown(Point second) {
        first_ = down(1, 150, 150);
        platform::Touch* t = down(2, second.x, second.y);
        move(t, second.x, second.y);
        return t;
    }
    platform::Touch* first_ = nullptr;
};

TEST_F(TwoFingers, SecondFingerCancelsTheClickEvenAfterItLifts) {
    TestNode* node = pinchNode(true, false);
    platform::Touch* second = twoDown(Point(250, 150));
    EXPECT_FLOAT_EQ(node->getScale(), 1);  // the first measurement changes nothing
    EXPECT_TRUE(node->isMultiTouching());
    up(second);
    EXPECT_FALSE(node->isMultiTouching());
    EXPECT_TRUE(node->isMultiTouchHappened());
    up(first_);
    EXPECT_EQ(listener_->only({"Click", "DblClick", "TouchEnded"}), (Events{"TouchEnded"}));
    EXPECT_FALSE(node->isMultiTouchHappened());
    // The next plain tap clicks again.
    tap(3, 150, 150);
    EXPECT_EQ(listener_->only({"Click"}), (Events{"Click"}));
}

TEST_F(TwoFingers, WithoutPinchOrTwistASecondFingerIsIgnored) {
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    listener_->listenTo(node);
    scene_->addChild(node);
    platform::Touch* first = down(1, 150, 150);
    platform::Touch* second = down(2, 160, 160);
    up(second);
    up(first);
    EXPECT_FALSE(node->isMultiTouchHappened());
    EXPECT_EQ(listener_->only({"Click"}), (Events{"Click"}));
}

TEST_F(TwoFingers, FirstFingerDoesNotDragWhileTwoAreDown) {
    TestNode* node = pinchNode(true, false);
    twoDown(Point(250, 150));
    move(first_, 120, 120);
    EXPECT_EQ(node->getPosition(), Point(150, 150));
    EXPECT_TRUE(listener_->only({"BeforeMoving", "Moving"}).empty());
}

namespace {

struct PinchCase {
    const char* name;
    float scaleX;
    float scaleY;
    Point from;  // second finger's first measured place (first finger at 150, 150)
    Point to;
    float expectedX;
    float expectedY;
};

}  // namespace

class Pinch : public TwoFingers, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(Pinch, ScaleFollowsTheDistanceWithinTheClamps) {
    const PinchCase& c = GetParam();
    TestNode* node = pinchNode(true, false);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    platform::Touch* second = twoDown(c.from);
    move(second, c.to.x, c.to.y);
    EXPECT_NEAR(node->getScaleX(), c.expectedX, 1e-5);
    EXPECT_NEAR(node->getScaleY(), c.expectedY, 1e-5);
}

// The factor is 1 + 2 × (change of distance) / 768: 76.8 points apart more is × 1.2.
INSTANTIATE_TEST_SUITE_P(
    Table, Pinch,
    ::testing::Values(
        PinchCase{"spread", 1, 1, {250, 150}, {326.8f, 150}, 1.2f, 1.2f},
        PinchCase{"squeeze", 1, 1, {250, 150}, {173.2f, 150}, 0.8f, 0.8f},
        PinchCase{"clamped_high", 1.5f, 1.5f, {250, 150}, {700, 150}, 2, 2},
        PinchCase{"clamped_low", 0.6f, 0.6f, {600, 150}, {160, 150}, 0.5f, 0.5f},
        PinchCase{"mirrored_keeps_sign", -1, 1, {250, 150}, {326.8f, 150}, -1.2f, 1.2f},
        PinchCase{"mirrored_clamp_keeps_sign", -1, 1, {250, 150}, {900, 150}, -2, 2},
        PinchCase{"mirrored_uniform", -1, -1, {250, 150}, {173.2f, 150}, -0.8f, -0.8f},
        PinchCase{"uneven_axes", 1, 0.5f, {250, 150}, {326.8f, 150}, 1.2f, 0.6f},
        // One move that closes the fingers by more than half the width
        // makes the factor negative; the node must not flip over.
        PinchCase{"negative_factor_no_flip", 1, 1, {850, 150}, {151, 150}, 0.8203125f, 0.8203125f},
        PinchCase{"negative_factor_mirrored", -1, 1, {850, 150}, {151, 150}, -0.8203125f, 0.8203125f}),
    [](const ::testing::TestParamInfo<PinchCase>& info) { return std::string(info.param.name); });

TEST_F(TwoFingers, TwistTurnsByTheChangeOfAngle) {
    TestNode* node = pinchNode(false, true);
    platform::Touch* second = twoDown(Point(250, 251));
    move(second, 250, 250);  // 45°: measured, nothing turns yet
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    move(second, 150, 250);  // straight above: 90°, so the node turns −45° → 315°
    EXPECT_NEAR(node->getRotation(), 315, 1e-3);
    move(second, 50, 250);  // 135°: another −45°
    EXPECT_NEAR(node->getRotation(), 270, 1e-3);
    move(second, 50, 50);  // 225°
    EXPECT_NEAR(node->getRotation(), 180, 1e-3);
    move(second, 250, 50);  // 315°
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
    // Both fingers on one spot have no angle: the node keeps its rotation.
    move(second, 150, 150);
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
    EXPECT_TRUE(std::isfinite(node->getRotation()));
}

TEST_F(TwoFingers, TwistWrapsIntoZeroTo360) {
    TestNode* node = pinchNode(false, true);
    node->setRotation(350);
    platform::Touch* second = twoDown(Point(250, 251));
    move(second, 250, 250);                             // 45°
    move(second, 250, 150);                             // 0°: a turn of +45° past 360
    EXPECT_NEAR(node->getRotation(), 395 - 360, 1e-3);  // 350 − (0 − 45), wrapped
}

TEST_F(TwoFingers, LiftingTheSecondFingerRestartsTheMeasurement) {
    TestNode* node = pinchNode(true, false);
    platform::Touch* second = twoDown(Point(250, 150));
    up(second);
    platform::Touch* third = down(3, 400, 150);
    move(third, 400, 150);  // measured afresh: no jump from the old distance
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    move(third, 476.8f, 150);
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-5);
}

TEST_F(TwoFingers, CancelledFingersResetTheTouch) {
    TestNode* node = pinchNode(true, false);
    platform::ScopedLogCapture capture;
    twoDown(Point(250, 150));
    node->touchesCancelled({first_});
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils", "touchesCancelled: touches cancelled"));
    EXPECT_FALSE(node->getIsTouching());
    EXPECT_FALSE(node->isMultiTouchHappened());
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
}
