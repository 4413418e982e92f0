// Dragging: absolute and relative moves per axis, the move rectangle, and the
// WillMoveTo listener that can veto or rewrite the proposed position.
#include "tests/toolkit/touch/QZTestNode.h"

using namespace qztest;
using platform::Point;
using platform::Rect;

namespace {

struct DragCase {
    const char* name;
    bool moveX;
    bool moveY;
    bool relative;
    Rect moveRect;
    std::vector<Point> path;  // finger moves after landing at (150, 150); node starts at (100, 100)
    Point expected;
};

}  // namespace

class DragClamp : public TouchFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragClamp, NodeEndsWhereTheAxesAndRectangleAllow) {
    const DragCase& c = GetParam();
    TestNode* node = addNode();
    node->moveAbleX = c.moveX;
    node->moveAbleY = c.moveY;
    node->setRelativeMove(c.relative);
    node->setCustomizeMoveAbleRect(c.moveRect);
    platform::Touch* t = down(1, 150, 150);
    for (const Point& p : c.path)
        move(t, p.x, p.y);
    up(t);
    EXPECT_FLOAT_EQ(node->getPositionX(), c.expected.x);
    EXPECT_FLOAT_EQ(node->getPositionY(), c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragClamp,
    ::testing::Values(
        DragCase{"both_axes", true, true, false, Rect(), {{180, 120}, {200, 190}}, {150, 140}},
        DragCase{"x_only_keeps_began_y", true, false, false, Rect(), {{200, 190}}, {150, 100}},
        DragCase{"y_only_keeps_began_x", false, true, false, Rect(), {{200, 190}}, {100, 140}},
        DragCase{"relative_sums_steps", true, true, true, Rect(), {{180, 120}, {200, 190}}, {150, 140}},
        DragCase{"rect_right_and_top", true, true, false, Rect(50, 50, 80, 60), {{300, 300}}, {130, 110}},
        DragCase{"rect_left_and_bottom", true, true, false, Rect(50, 50, 80, 60), {{20, 20}}, {50, 50}},
        DragCase{"rect_inside_untouched", true, true, false, Rect(50, 50, 80, 60), {{170, 155}}, {120, 105}},
        // A rectangle of zero width still clamps: x is pinned to its left edge.
        DragCase{"rect_zero_width", true, true, false, Rect(70, 0, 0, 500), {{250, 250}}, {70, 200}},
        DragCase{"rect_zero_height", true, true, false, Rect(0, 90, 500, 0), {{250, 250}}, {200, 90}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A relative drag follows the node where something else put it mid-drag; an
// absolute one snaps back to the touch-began reference.
TEST_F(TouchFixture, RelativeDragStartsFromWhereTheNodeIsNow) {
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative" : "absolute");
        TestNode* node = addNode();
        node->setRelativeMove(relative);
        platform::Touch* t = down(1, 150, 150);
        move(t, 170, 150);
        node->setPosition(0, 0);
        move(t, 190, 150);
        up(t);
        EXPECT_EQ(node->getPosition(), relative ? Point(20, 0) : Point(140, 100));
        node->removeFromParent();
    }
}

TEST_F(TouchFixture, WillMoveToNoKeepsTheNodeAndSuppressesMoving) {
    TestNode* node = addNode();
    listener_->willMoveToAnswer = false;
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 170);
    up(t);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
    EXPECT_EQ(listener_->proposed, (std::vector<Point>{Point(140, 120)}));
    EXPECT_EQ(listener_->only({"WillMoveTo", "Moving", "MoveEnded", "TouchEnded"}),
              (Events{"WillMoveTo", "MoveEnded", "TouchEnded"}));
}

TEST_F(TouchFixture, WillMoveToMayRewriteThePosition) {
    TestNode* node = addNode();
    listener_->rewrite = [](QZMoveEvent* e) { e->y = 5; };
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 170);
    EXPECT_EQ(node->getPosition(), Point(140, 5));
    ASSERT_EQ(listener_->only({"Moving"}).size(), 1u);
    EXPECT_FLOAT_EQ(listener_->events.back().y, 5);  // Moving sees the rewritten event
    up(t);
}

// A listener that switches moving off mid-drag is obeyed at once.
TEST_F(TouchFixture, WillMoveToThatClearsMoveAbleStopsTheMove) {
    TestNode* node = addNode();
    listener_->rewrite = [node](QZMoveEvent*) { node->moveAble = false; };
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 170);
    up(t);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
    EXPECT_TRUE(listener_->only({"Moving"}).empty());
}

// Movable along neither axis: the listeners hear the finger, the node stays put.
TEST_F(TouchFixture, NoFreeAxisReportsTheFingerWithoutMoving) {
    TestNode* node = addNode();
    node->moveAbleX = false;
    node->moveAbleY = false;
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 170);
    up(t);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
    EXPECT_TRUE(listener_->only({"WillMoveTo"}).empty());
    ASSERT_FALSE(listener_->events.empty());
    EXPECT_FLOAT_EQ(listener_->events.front().x, 190);  // the finger, in the parent's space
    EXPECT_FLOAT_EQ(listener_->events.front().y, 170);
}

// Offsets are measured in the parent's space, so a scaled parent halves them.
TEST_F(TouchFixture, DragInAScaledParentUsesParentSpace) {
    platform::Node* parent = platform::Node::create();
    parent->setScale(2);
    scene_->addChild(parent);
    TestNode* node = TestNode::create();
    node->setPosition(50, 50);  // covers (100…300) on screen
    listener_->listenTo(node);
    parent->addChild(node);
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 170);
    up(t);
    EXPECT_EQ(node->getPosition(), Point(70, 60));
    EXPECT_FLOAT_EQ(listener_->events.back().offsetX, 20);
    EXPECT_FLOAT_EQ(listener_->events.back().locationOffsetX, 40);
}
