// One finger through the real dispatcher: tap or drag, click or double click,
// what a movable node reports, cancellation, hit areas, the program-wide claim.
#include "platform/base/Log.h"
#include "tests/toolkit/touch/QZTestNode.h"

using namespace qztest;
using platform::Point;

namespace {

// Sends single fingers through down, move, up and cancel to nodes in the scene and checks what the
// listener hears, in which order, and what state is left. A node that takes a touch reports
// TouchAble, and the touch id is held in QZBase::globalMovingTouchId until the release, a cancel,
// or the node's removal or destruction puts it back to -1. The end is reported as a click or a
// finished move, followed by TouchEnded. The tables vary one condition at a time, while the
// separate tests cover lifetimes, absent handlers, registration and priority.
struct TapCase {
    const char* name;
    std::vector<Point> path;  // moves after landing at (150, 150)
    Events expected;
};

}  // namespace

class TapOrDrag : public TouchFixture, public ::testing::WithParamInterface<TapCase> {};

// The node is both clickable and movable: a tap reports Click, a drag MoveEnded.
TEST_P(TapOrDrag, FifteenPointZoneDecidesOnTheLastMove) {
    TestNode* node = addNode();
    const TapCase& c = GetParam();
    platform::Touch* t = down(1, 150, 150);
    for (const Point& p : c.path)
        move(t, p.x, p.y);
    up(t);
    EXPECT_EQ(listener_->only({"TouchAble", "Click", "DblClick", "MoveEnded", "TouchEnded"}), c.expected);
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
    EXPECT_FALSE(node->getIsTouching());
}

const Events kTap{"TouchAble", "Click", "TouchEnded"};
const Events kDrag{"TouchAble", "MoveEnded", "TouchEnded"};

// The limit is 15 points on each axis, and 15 itself is already a drag: 164.9 is 14.9 away and
// clicks, 165 does not. The axes are judged apart, so 14 both ways is a tap although the straight
// distance is nearly 20. What counts is where the finger was last: {190, 150} then {155, 152} ends
// 5 and 2 away and clicks, while {155, 150} then {150, 120} ends 30 away and is a drag.
INSTANTIATE_TEST_SUITE_P(
    Table, TapOrDrag,
    ::testing::Values(TapCase{"still", {}, kTap}, TapCase{"x_14_9", {{164.9f, 150}}, kTap},
                      TapCase{"x_15", {{165, 150}}, kDrag}, TapCase{"x_minus_15", {{135, 150}}, kDrag},
                      TapCase{"y_15", {{150, 165}}, kDrag}, TapCase{"both_14", {{164, 136}}, kTap},
                      TapCase{"wander_and_return", {{190, 150}, {155, 152}}, kTap},
                      TapCase{"return_then_leave", {{155, 150}, {150, 120}}, kDrag}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

namespace {

struct ClickTimingCase {
    const char* name;
    bool withDblHandler;
    std::vector<int64_t> gaps;  // ms between consecutive taps
    Events clicks;
};

}  // namespace

class ClickTiming : public TouchFixture, public ::testing::WithParamInterface<ClickTimingCase> {};

TEST_P(ClickTiming, DoubleClickWithinTheInterval) {
    TestNode* node = addNode();
    const ClickTimingCase& c = GetParam();
    if (!c.withDblHandler) node->setOnDblClick(nullptr, nullptr);
    tap(1, 150, 150);
    for (int64_t gap : c.gaps) {
        advance(gap);
        tap(1, 150, 150);
    }
    EXPECT_EQ(listener_->only({"Click", "DblClick"}), c.clicks);
}

// A gap of 250 ms still pairs and 251 does not. In slow_then_quick the taps fall at 0, 400 and 500
// ms: the second is too late for the first, but starts a new interval that the third meets after
// 100 ms.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickTiming,
    ::testing::Values(ClickTimingCase{"at_250", true, {250}, {"Click", "DblClick"}},
                      ClickTimingCase{"at_251", true, {251}, {"Click", "Click"}},
                      ClickTimingCase{"no_handler", false, {100}, {"Click", "Click"}},
                      // Every click restarts the interval, so a third quick tap pairs again.
                      ClickTimingCase{"three_quick", true, {100, 100}, {"Click", "DblClick", "DblClick"}},
                      ClickTimingCase{"slow_then_quick", true, {400, 100}, {"Click", "Click", "DblClick"}}),
    [](const ::testing::TestParamInfo<ClickTimingCase>& info) { return std::string(info.param.name); });

// The manual clock starts at 0 in headless runs: the first tap there is no double click.
TEST_F(TouchFixture, FirstTapAtClockZeroIsASingleClick) {
    // With the clock at 0, a last-click time that merely starts at 0 would look like a click 0 ms
    // ago, inside the 250 ms interval, and turn this tap into a double click.
    platform::Clock::setMillis(0);
    addNode();
    tap(1, 150, 150);
    EXPECT_EQ(listener_->only({"Click", "DblClick"}), (Events{"Click"}));
}

TEST_F(TouchFixture, MovableOnlyNodeReportsMoveEndedOnATap) {
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    node->setOnMoveEnded(listener_, callfuncND_selector(Listener::moveEnded));
    node->setOnTouchEnded(listener_, callfuncND_selector(Listener::touchEnded));
    scene_->addChild(node);
    EXPECT_TRUE(node->moveAble);
    EXPECT_FALSE(node->clickAble);
    tap(1, 150, 150);
    EXPECT_EQ(listener_->log, (Events{"MoveEnded", "TouchEnded"}));
}

TEST_F(TouchFixture, NodeWithoutClickOrMoveRefusesTheTouch) {
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    node->setOnTouchAble(listener_, callfuncND_selector(Listener::touchAble));
    node->clickAble = true;  // registered as a clickable node, then switched off
    scene_->addChild(node);
    // The flags count when the touch arrives, not just when the node registers: with both off, the
    // touch is refused before the TouchAble handler is asked.
    node->clickAble = false;
    tap(1, 150, 150);
    EXPECT_TRUE(listener_->log.empty());
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
}

TEST_F(TouchFixture, CancelledTapLogsThenClicksAndEnds) {
    addNode();
    platform::ScopedLogCapture capture;
    platform::Touch* t = down(7, 150, 150);
    // A cancel takes the same ending as a release: the finger never left the zone, so after
    // TouchCancelled the tap still counts as a click.
    cancel(t);
    EXPECT_EQ(listener_->only({"TouchCancelled", "Click", "TouchEnded"}),
              (Events{"TouchCancelled", "Click", "TouchEnded"}));
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils", "touchCancelled: touch cancelled"));
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
}

TEST_F(TouchFixture, EventCarriesOffsetsDeltasMaximaAndDuration) {
    addNode();
    platform::Touch* t = down(1, 150, 150);
    advance(40);
    move(t, 180, 140);  // +30, −10
    advance(60);
    move(t, 160, 170);  // back to +10, +20
    up(t);
    ASSERT_GE(listener_->events.size(), 2u);
    const QZMoveEvent& last = listener_->events.back();  // TouchEnded
    EXPECT_FLOAT_EQ(last.offsetX, 10);
    EXPECT_FLOAT_EQ(last.offsetY, 20);
    EXPECT_FLOAT_EQ(last.locationOffsetX, 10);
    EXPECT_FLOAT_EQ(last.locationOffsetY, 20);
    // Each axis keeps its own maximum: 30 in x comes from the first move, 20 in y from the second.
    // The duration below is the 40 and 60 ms by which the clock was advanced.
    EXPECT_FLOAT_EQ(last.maxOffsetX, 30);  // the largest seen, not the current
    EXPECT_FLOAT_EQ(last.maxOffsetY, 20);
    EXPECT_FLOAT_EQ(last.deltaX, 0);  // ended where the last move left it
    EXPECT_FLOAT_EQ(last.deltaY, 0);
    EXPECT_EQ(last.duration, 100);
    EXPECT_EQ(last.touch, t);
    EXPECT_FLOAT_EQ(last.x, 160);  // the touch in the parent's space
    EXPECT_FLOAT_EQ(last.y, 170);
}

// The turn point moves only when a single move goes more than 20 points the other way.
TEST_F(TouchFixture, TurnOffsetsMeasureFromTheLastChangeOfDirection) {
    addNode();
    // Offsets from the turn point, move by move: 180, 210, 195 and 170 are measured from 150 and
    // give 30, 60, 45 and 20. The move to 170 then shifts the turn point to 195, so 130 gives -65,
    // and the two events of the release repeat it.
    platform::Touch* t = down(1, 150, 150);
    move(t, 180, 150);  // +30: first move sets the direction, no turn
    move(t, 210, 150);  // +30: same way
    move(t, 195, 150);  // −15: too small to count as a turn
    move(t, 170, 150);  // −25: turns; the turn point is where the finger was (195)
    move(t, 130, 150);  // −40: the same way, no new turn
    up(t);
    std::vector<float> turns;
    for (const QZMoveEvent& e : listener_->events)
        turns.push_back(e.turnOffsetX);
    // Moving events (built before each move's direction check), then MoveEnded, TouchEnded.
    EXPECT_EQ(turns, (std::vector<float>{30, 60, 45, 20, -65, -65, -65}));
}

namespace {

struct HitCase {
    const char* name;
    std::function<void(TestNode*, platform::Node* parent)> setUp;
    Point touch;
    bool claimed;
};

}  // namespace

class HitTest : public TouchFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ClaimsOnlyWhereAndWhenItShould) {
    platform::Node* parent = platform::Node::create();
    scene_->addChild(parent);
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    listener_->listenTo(node);
    parent->addChild(node);
    GetParam().setUp(node, parent);
    tap(1, GetParam().touch.x, GetParam().touch.y);
    EXPECT_EQ(!listener_->only({"TouchAble"}).empty(), GetParam().claimed);
}

// The node covers 100 to 200 on both axes, so 200 is in and 201 is out. Scaling by 2 grows it from
// its lower left corner to 300, which brings 290 inside.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTest,
    ::testing::Values(
        HitCase{"inside", [](TestNode*, platform::Node*) {}, {150, 150}, true},
        HitCase{"edge_included", [](TestNode*, platform::Node*) {}, {200, 200}, true},
        HitCase{"outside", [](TestNode*, platform::Node*) {}, {201, 150}, false},
        HitCase{
            "disabled", [](TestNode* n, platform::Node*) { n->setEnabled(false, false); }, {150, 150}, false},
        HitCase{"invisible", [](TestNode* n, platform::Node*) { n->setVisible(false); }, {150, 150}, false},
        HitCase{"parent_invisible",
                [](TestNode*, platform::Node* p) { p->setVisible(false); },
                {150, 150},
                false},
        HitCase{"invisible_but_allowed",
                [](TestNode*, platform::Node* p) {
                    p->setVisible(false);
                    static_cast<TestNode*>(p->getChildren()[0])->setInvisibleTouchAble(true);
                },
                {150, 150},
                true},
        HitCase{"scaled_node", [](TestNode* n, platform::Node*) { n->setScale(2); }, {290, 290}, true},
        HitCase{"custom_scene_rect",
                [](TestNode* n, platform::Node*) {
                    n->setCustomizeTouchRect(platform::Rect(0, 0, 50, 50), false);
                },
                {20, 20},
                true},
        HitCase{"custom_scene_rect_misses_content",
                [](TestNode* n, platform::Node*) {
                    // With false the rectangle is in scene coordinates. It takes the place of the
                    // content area and is not added to it, so the node's own middle no longer
                    // counts.
                    n->setCustomizeTouchRect(platform::Rect(0, 0, 50, 50), false);
                },
                {150, 150},
                false},
        HitCase{"custom_node_rect",
                [](TestNode* n, platform::Node*) {
                    // With true the rectangle is relative to the node: x -50 to 0 and y 0 to 10
                    // from (100, 100) is 50 to 100 by 100 to 110 in the scene, and (60, 105) lies
                    // in it.
                    n->setCustomizeTouchRect(platform::Rect(-50, 0, 50, 10), true);
                },
                {60, 105},
                true},
        HitCase{"custom_rect_cancelled",
                [](TestNode* n, platform::Node*) {
                    n->setCustomizeTouchRect(platform::Rect(0, 0, 50, 50), false);
                    n->cancelCustomizeTouchRect();
                },
                {150, 150},
                true}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

class ExclusiveTouch : public TouchFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ExclusiveTouch, SecondFingerOnAnotherNode) {
    listener_->withNames = true;
    addNode(Point(100, 100), 1);
    TestNode* second = addNode(Point(300, 100), 2);
    // Just the second node's flag varies. When exclusive it refuses a finger while another holds
    // the program-wide claim; when shared it takes finger 2 alongside finger 1.
    second->exclusiveTouch = GetParam();
    platform::Touch* first = down(1, 150, 150);
    platform::Touch* other = down(2, 350, 150);
    up(other);
    up(first);
    const Events heard = listener_->only({"TouchAble"});
    if (GetParam())
        EXPECT_EQ(heard, (Events{"TouchAble 1"}));
    else
        EXPECT_EQ(heard, (Events{"TouchAble 1", "TouchAble 2"}));
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
    // Once the first finger is up, the other node takes a touch again.
    tap(3, 350, 150);
    EXPECT_EQ(listener_->only({"TouchAble"}).back(), "TouchAble 2");
}

INSTANTIATE_TEST_SUITE_P(Table, ExclusiveTouch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "exclusive" : "shared");
                         });

TEST_F(TouchFixture, NodeRemovedMidTouchFreesTheClaim) {
    listener_->withNames = true;
    TestNode* first = addNode(Point(100, 100), 1);
    addNode(Point(300, 100), 2);
    platform::Touch* t = down(1, 150, 150);
    EXPECT_EQ(QZBase::globalMovingTouchId, 1);
    // Leaving the scene resets the touch state at once. The node can still be read afterwards
    // because the autorelease pool, not drained here, keeps its reference.
    first->removeFromParent();
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
    EXPECT_FALSE(first->getIsTouching());
    tap(2, 350, 150);
    EXPECT_EQ(listener_->only({"TouchAble"}), (Events{"TouchAble 1", "TouchAble 2"}));
    up(t);  // the removed node no longer hears its finger
    EXPECT_TRUE(listener_->only({"Click", "TouchEnded"}) == (Events{"Click 2", "TouchEnded 2"}));
}

// Without auto registration nothing resets the node on leaving; its destruction
// still gives the finger back.
TEST_F(TouchFixture, NodeDestroyedMidTouchFreesTheClaim) {
    TestNode* node = TestNode::create();
    node->retain();
    pool_->drain();
    node->setAutoRegisterTouchDelegate(false, false);
    node->setPosition(100, 100);
    listener_->listenTo(node);
    platform::Touch* t = platform::Touch::create(4, Point(150, 150));
    scene_->addChild(node);
    ASSERT_TRUE(node->touchBegan(t));
    EXPECT_EQ(QZBase::globalMovingTouchId, 4);
    bool destroyed = false;
    node->onDestroy = [&destroyed] { destroyed = true; };
    node->removeFromParent();
    EXPECT_EQ(QZBase::globalMovingTouchId, 4);  // still held: no auto registration
    // This drops the last reference: the pool was drained after the retain, and the scene let go
    // with removeFromParent, so the destructor runs here and frees id 4.
    node->release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
}

// A listener that removes the node while it is being told must not pull the node
// out from under the rest of the release.
TEST_F(TouchFixture, ClickHandlerMayRemoveTheNode) {
    struct Remover : Listener {
        void clickRemoves(platform::Node* n, void*) {
            log.push_back("Click");
            n->removeFromParent();
        }
    };
    auto* remover = new Remover();
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    node->setOnClick(remover, callfuncND_selector(Remover::clickRemoves));
    node->setOnTouchEnded(remover, callfuncND_selector(Listener::touchEnded));
    scene_->addChild(node);
    pool_->drain();  // the scene's reference is now the only one
    bool destroyed = false;
    node->onDestroy = [&destroyed] { destroyed = true; };
    // The click handler drops the scene's reference in the middle of the release, while TouchEnded
    // is still to be sent for the same node; something has to hold the node until that is done.
    tap(1, 150, 150);
    pool_->drain();
    EXPECT_EQ(remover->log, (Events{"Click", "TouchEnded"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
    remover->release();
}

TEST_F(TouchFixture, ClickHandlerWithoutListenerIsStoredOnly) {
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    Listener* other = new Listener();
    node->setOnTouchEnded(other, callfuncND_selector(Listener::touchEnded));
    // A null listener leaves the one given with setOnTouchEnded in place, and does not make the
    // node clickable.
    node->setOnClick(nullptr, callfuncND_selector(Listener::click));
    EXPECT_FALSE(node->clickAble);
    EXPECT_EQ(node->getEventTarget(), other);
    node->setOnMoving(nullptr, callfuncND_selector(Listener::moving));
    EXPECT_FALSE(node->moveAble);
    // Made clickable by hand, the stored handler reaches the listener given elsewhere.
    node->clickAble = true;
    scene_->addChild(node);
    tap(1, 150, 150);
    EXPECT_EQ(other->log, (Events{"Click", "TouchEnded"}));
    EXPECT_TRUE(listener_->log.empty());
    other->release();
}

TEST_F(TouchFixture, HandlersSetToNullAreNeverCalled) {
    TestNode* node = addNode();
    node->setOnTouchAble(nullptr, nullptr);
    node->setOnClick(nullptr, nullptr);
    node->setOnDblClick(nullptr, nullptr);
    node->setOnBeforeMoving(nullptr, nullptr);
    node->setOnWillMoveTo(nullptr, nullptr);
    node->setOnMoving(nullptr, nullptr);
    node->setOnSelected(nullptr, nullptr);
    node->setOnTouchCancelled(nullptr, nullptr);
    node->toggleSelect = true;
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 150);
    // The finger is 40 points out when it is cancelled, so the ending is that of a drag; MoveEnded
    // and TouchEnded, whose handlers were left in place, are what is heard.
    cancel(t);
    // The bool events count as yes without a handler: the drag still moved the node.
    EXPECT_EQ(node->getPosition(), Point(140, 100));
    EXPECT_EQ(listener_->log, (Events{"MoveEnded", "TouchEnded"}));
}

TEST_F(TouchFixture, BeforeMovingNoDropsTheMoveButNotTheRelease) {
    TestNode* node = addNode();
    // A no from BeforeMoving stops the step before WillMoveTo and Moving and leaves the position
    // alone, but the finger's distance is still tracked, which is why the release is a drag and
    // not a click.
    listener_->beforeMovingAnswer = false;
    platform::Touch* t = down(1, 150, 150);
    move(t, 190, 150);
    up(t);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
    EXPECT_TRUE(listener_->only({"WillMoveTo", "Moving"}).empty());
    // The move still left the click zone.
    EXPECT_EQ(listener_->only({"Click", "MoveEnded", "TouchEnded"}), (Events{"MoveEnded", "TouchEnded"}));
}

TEST_F(TouchFixture, PriorityChangeReachesTheDispatcher) {
    TestNode* node = addNode();
    // For a registered node the setter passes the new value on to the dispatcher at once, while
    // writing touchPriority directly, as the swallowing test below does, is followed there by a
    // fresh registration.
    node->setNewTouchPriority(-40);
    EXPECT_EQ(node->touchPriority, -40);
    EXPECT_EQ(dispatcher()->getPriority(node), -40);
    TestNode* loose = TestNode::create();
    loose->setNewTouchPriority(5);  // not registered: stored only
    EXPECT_EQ(loose->touchPriority, 5);
    EXPECT_FALSE(dispatcher()->isRegistered(loose));
}

TEST_F(TouchFixture, SwallowingNodeHidesTheTouchFromLowerPriorities) {
    listener_->withNames = true;
    TestNode* below = addNode(Point(100, 100), 1);
    below->touchPriority = 10;
    // Exclusive claims are off on both nodes, so that swallowing alone decides whether the second
    // node gets the touch.
    below->exclusiveTouch = false;
    TestNode* top = TestNode::create();
    top->setTag(2);
    top->setPosition(100, 100);
    top->swallowsTouches = true;
    top->exclusiveTouch = false;
    listener_->listenTo(top);
    below->removeFromParent();
    scene_->addChild(below);  // re-registered at priority 10
    scene_->addChild(top);
    tap(1, 150, 150);
    EXPECT_EQ(listener_->only({"TouchAble"}), (Events{"TouchAble 2"}));
    top->swallowsTouches = false;
    // The node leaves and enters the scene again so that it registers with the new flag.
    top->removeFromParent();
    scene_->addChild(top);
    tap(2, 150, 150);
    // The log is not cleared between taps: the first entry is from tap 1, and the other two show
    // finger 2 reaching the top node first, as it comes before priority 10, and then the one
    // below.
    EXPECT_EQ(listener_->only({"TouchAble"}), (Events{"TouchAble 2", "TouchAble 2", "TouchAble 1"}));
}
