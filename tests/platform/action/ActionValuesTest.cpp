// What each action does to its node: end values, the shorter way round for
// rotate-to, fades and tints, Bézier paths, reverse and clone, and the null
// answer (with a log line) for arguments that make no sense.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/action/Animation.h"
#include "platform/base/Log.h"
#include "tests/platform/action/ActionTestSupport.h"

using namespace platform;
using action_test::ActionTest;

namespace {
constexpr float kFrame = 1.0f / 60;

// The half-way angle shows the direction taken, which the end angle alone can't: from 350 to 10
// the short way climbs 20 degrees through 360, the long way would pass 180.
struct RotateCase {
    float start, target;
    float halfway;  // the rotation half-way through
};

class RotateToCases : public ActionTest, public ::testing::WithParamInterface<RotateCase> {};
}  // namespace

TEST_P(RotateToCases, TakesTheShorterWayAndEndsOnTheAngleAskedFor) {
    const RotateCase c = GetParam();
    node->setRotation(c.start);
    run(RotateTo::create(1.0f, c.target));
    step(0.5f);
    EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3);
    step(0.5f);
    // The last step sets the angle as it was asked for, not the sum the turn arrives at: 350 plus
    // 20 is 370, but the node must read 10.
    EXPECT_EQ(node->getRotation(), c.target);
}

// 720 to 90 shows that the start is not normalised: the turn is 90 degrees up from 720, so
// half-way is 765. From -90 to 90 both ways are 180 degrees, and the expected 0 fixes the choice
// on turning upwards.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToCases,
                         ::testing::Values(RotateCase{350, 10, 360}, RotateCase{10, 350, 0},
                                           RotateCase{0, 270, -45}, RotateCase{0, 90, 45},
                                           RotateCase{720, 90, 765}, RotateCase{-90, 90, 0},
                                           RotateCase{45, 45, 45}));

// Most of these values have no exact float form, so start plus difference could miss the target by
// a last digit. The == checks demand the target itself at progress 1. For RotateBy the expected
// value is the same float sum of start and delta.
TEST_F(ActionTest, MoveScaleAndRotateReachTheirExactEnds) {
    node->setPosition(0.1f, 0.7f);
    node->setScale(0.3f);
    node->setRotation(12.5f);
    run(Spawn::create({MoveTo::create(0.3f, Point(123.4f, -56.7f)), ScaleTo::create(0.3f, 1.7f, 0.9f),
                       RotateBy::create(0.3f, 33.3f)}));
    stepUntilIdle(kFrame);
    EXPECT_EQ(node->getPosition(), Point(123.4f, -56.7f));
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 0.9f);
    EXPECT_EQ(node->getRotation(), 12.5f + 33.3f);
}

// The second MoveBy must take its start from the node when its turn comes, at (15, 15), and not
// when the sequence starts; otherwise the first move would be lost. ScaleBy multiplies: 2 * 1.5 is
// 3 and 2 * 0.5 is 1.
TEST_F(ActionTest, ByActionsStartFromWhereTheNodeIsWhenTheyStart) {
    node->setPosition(10, 20);
    node->setScale(2);
    run(Sequence::create({MoveBy::create(0.1f, Point(5, -5)), ScaleBy::create(0.1f, 1.5f, 0.5f),
                          MoveBy::create(0.1f, Point(5, -5))}));
    stepUntilIdle(kFrame);
    EXPECT_EQ(node->getPosition(), Point(20, 10));
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
}

TEST_F(ActionTest, FadeInStartsTransparentFadeOutAndFadeToStartFromNow) {
    node->setOpacity(200);
    run(FadeIn::create(1.0f));
    step(0.5f);
    // Half of 255 is 127.5, so 128 also pins that opacity is rounded and not cut off.
    EXPECT_EQ(node->getOpacity(), 128);  // from transparent, not from 200
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);

    node->setOpacity(100);
    run(FadeOut::create(1.0f));
    step(0.25f);
    EXPECT_EQ(node->getOpacity(), 75);  // from 100, not from opaque
    step(0.75f);
    EXPECT_EQ(node->getOpacity(), 0);

    node->setOpacity(100);
    run(FadeTo::create(1.0f, 200));
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 150);
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 200);
}

TEST_F(ActionTest, TintsMixEachChannelAndTintByStaysInRange) {
    node->setColor(Color3B(0, 100, 250));
    run(TintTo::create(1.0f, 200, 100, 50));
    step(0.5f);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 150));
    step(0.5f);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));

    run(TintBy::create(1.0f, 100, -150, 10));
    stepUntilIdle(kFrame);
    // From (200, 100, 50) the sums are 300, -50 and 60. The first two are clamped to 255 and 0;
    // stored in a byte unclamped they would wrap to 44 and 206.
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 60));
}

TEST_F(ActionTest, VisibilityInstantsAndPlace) {
    node->setVisible(true);
    run(Hide::create());
    step(kFrame);
    EXPECT_FALSE(node->isVisible());
    run(ToggleVisibility::create());
    step(kFrame);
    EXPECT_TRUE(node->isVisible());
    // All three instants run in this one step and in order, so the node ends visible because Show
    // comes after Hide.
    run(Sequence::create({Hide::create(), Show::create(), Place::create(Point(7, 8))}));
    step(kFrame);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Point(7, 8));
}

TEST_F(ActionTest, BezierToEndsOnItsEndPointAndFollowsTheCubic) {
    node->setPosition(10, 10);
    BezierConfig c{Point(0, 100), Point(100, 100), Point(100, 50)};
    BezierTo* to = BezierTo::create(1.0f, c);
    run(to);
    step(0.5f);
    // Running does not change what it reports: the points as given, absolute.
    EXPECT_EQ(to->getConfig().controlPoint1, c.controlPoint1);
    EXPECT_EQ(to->getConfig().endPosition, c.endPosition);
    const Point half =
        BezierBy::pointAt(Point(10, 10), c.controlPoint1, c.controlPoint2, c.endPosition, 0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(half, 1e-3f));
    // The check above compares the action with pointAt, so a mistake shared by both would pass.
    // These worked numbers pin pointAt itself.
    EXPECT_TRUE(half.fuzzyEquals(Point(51.25f, 82.5f),
                                 1e-3f));  // (10 + 0 + 300 + 100) / 8, (10 + 300 + 300 + 50) / 8
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Point(100, 50));
}

TEST_F(ActionTest, BezierByIsRelativeAndItsReverseWalksBackToTheStart) {
    node->setPosition(10, 10);
    BezierBy* by = BezierBy::create(0.5f, BezierConfig{Point(0, 40), Point(50, 40), Point(50, 0)});
    // The reverse is made before anything runs, so it can rely on the offsets alone and takes its
    // start from wherever the node is when its half begins, here (60, 10).
    run(Sequence::create({by, by->reverse()}));
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Point(60, 10));
    step(0.25f);  // half-way back: the mirror of half-way there
    // The curve's offset at one half is x = (0 + 0 + 150 + 50) / 8 = 25 and y = (0 + 120 + 120 +
    // 0) / 8 = 30. Added to the start (10, 10) that is (35, 40).
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Point(35, 40), 1e-3f));
    step(0.25f);
    EXPECT_EQ(node->getPosition(), Point(10, 10));
}

TEST_F(ActionTest, ReversesUndoAndClonesRunIndependently) {
    node->setPosition(0, 0);
    node->setRotation(0);
    Sequence* there = Sequence::create(
        {MoveBy::create(0.2f, Point(30, 40)), RotateBy::create(0.1f, 45), ScaleBy::create(0.1f, 2)});
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), there->getDuration());
    run(Sequence::create({there, back}));
    stepUntilIdle(kFrame);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getScale(), 1.0f);

    Node* other = action_test::CountedNode::create(&deaths);
    MoveBy* move = MoveBy::create(0.1f, Point(1, 2));
    run(move);
    // An action works on one target at a time, so the second node gets a clone. Both moves run in
    // the same frames and must not share a start position or elapsed time.
    run(move->clone(), other);
    stepUntilIdle(kFrame);
    EXPECT_EQ(node->getPosition(), Point(1, 2));
    EXPECT_EQ(other->getPosition(), Point(1, 2));
}

// Creation still succeeds here, unlike with the bad arguments further down: the caller gets a
// composite plus a log line, one for each of the three.
TEST_F(ActionTest, ARepeatForeverInsideAFiniteCompositeIsReported) {
    ScopedLogCapture log;
    auto endless = [] { return RepeatForever::create(RotateBy::create(1, 90)); };
    EXPECT_NE(Sequence::create({DelayTime::create(1), endless()}), nullptr);
    EXPECT_NE(Spawn::create({endless()}), nullptr);
    EXPECT_NE(Repeat::create(endless(), 2), nullptr);
    EXPECT_EQ(log->countContaining("repeat-forever inside does nothing"), 3u);
}

TEST_F(ActionTest, WhatCannotBeReversedAnswersNull) {
    ScopedLogCapture log;
    EXPECT_EQ(MoveTo::create(1, Point())->reverse(), nullptr);
    // One part without a reverse is enough to leave the whole sequence without one, even though
    // the MoveBy could be undone.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Point(1, 1)), MoveTo::create(1, Point())})->reverse(),
              nullptr);
    EXPECT_TRUE(log->contains("cannot be reversed"));
    // Undoing a scale means multiplying by its inverse, and 0 has none.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_TRUE(log->contains("scale by 0"));
}

// ---- bad arguments: null and one log line naming the culprit

namespace {
// The object is made through a function so that create runs inside the test, while the log is
// being captured, and not when the cases are registered. Ref is the return type because the cases
// make animations as well as actions.
struct BadArgument {
    const char* name;
    std::function<Ref*()> make;
    const char* logged;
};

class BadArguments : public ActionTest, public ::testing::WithParamInterface<BadArgument> {};

// At namespace scope these can be used in the case lambdas without a capture, which lets the
// lambdas stay plain.
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Gives the selector a real member function to name, so that the null listener is the one thing
// wrong in that case.
struct Listener : Ref {
    void call() {}
};
}  // namespace

TEST_P(BadArguments, AnswerNullWithALogLine) {
    ScopedLogCapture log;
    EXPECT_EQ(GetParam().make(), nullptr);
    // Exactly one line: a create that calls another must not report the same mistake twice.
    EXPECT_EQ(log->count(), 1u);
    // The message is built when the check fails, possibly with nothing logged, so the count is
    // tested before the first line is read.
    EXPECT_TRUE(log->contains(GetParam().logged)) << (log->count() ? log->lines()[0].text : "no line");
}

// Each case spoils one argument and leaves the others valid, so the logged fragment shows which
// check answered. Positions in the messages count from 1, as in "action 2 of 2".
INSTANTIATE_TEST_SUITE_P(
    Creates, BadArguments,
    ::testing::Values(
        BadArgument{"NegativeDuration", [] { return MoveTo::create(-1, Point()); },
                    "MoveTo::create: duration"},
        BadArgument{"NanDuration", [] { return DelayTime::create(kNan); }, "DelayTime::create: duration"},
        BadArgument{"InfiniteScale", [] { return ScaleTo::create(1, kInf); }, "ScaleTo::create: scale"},
        BadArgument{"NanDelta", [] { return MoveBy::create(1, Point(kNan, 0)); }, "MoveBy::create: delta"},
        BadArgument{"NanAngle", [] { return RotateTo::create(1, kNan); }, "RotateTo::create: angle"},
        BadArgument{"NanPlace", [] { return Place::create(Point(0, kInf)); }, "Place::create"},
        BadArgument{"NanBezier",
                    [] {
                        return BezierTo::create(1, BezierConfig{Point(kNan, 0), Point(), Point()});
                    },
                    "BezierTo::create: first control point"},
        BadArgument{"NullInSequence",
                    [] {
                        return Sequence::create({DelayTime::create(1), nullptr});
                    },
                    "Sequence::create: action 2 of 2 is null"},
        BadArgument{"NullInSpawn", [] { return Spawn::create({nullptr}); }, "Spawn::create: action 1 of 1"},
        BadArgument{"RepeatNothing", [] { return Repeat::create(nullptr, 3); }, "Repeat::create: no action"},
        BadArgument{"ForeverNothing", [] { return RepeatForever::create(nullptr); }, "RepeatForever::create"},
        BadArgument{"NegativeSpeed", [] { return Speed::create(DelayTime::create(1), -1); }, "Speed::create"},
        BadArgument{"ZeroRate", [] { return EaseIn::create(DelayTime::create(1), 0); }, "rate"},
        BadArgument{"EaseNothing", [] { return EaseSineIn::create(nullptr); },
                    "ActionEase::create: no action"},
        BadArgument{"NanBezierEase", [] { return EaseBezier::create(DelayTime::create(1), 0, kNan, 1, 1); },
                    "control value"},
        BadArgument{"NoListener", [] { return CallFunc::create(nullptr, callfunc_selector(Listener::call)); },
                    "CallFunc::create: no listener"},
        BadArgument{"EmptyFunction", [] { return CallFunc::create(std::function<void()>()); },
                    "CallFunc::create: empty function"},
        BadArgument{"AnimateNothing", [] { return Animate::create(nullptr); },
                    "Animate::create: no animation"},
        BadArgument{"NullFrame", [] { return Animation::create({nullptr}, 0.1f); }, "frame 1 of 1 is null"},
        BadArgument{"NegativeFrameDelay", [] { return Animation::create({}, -0.1f); }, "Animation::create"}),
    [](const ::testing::TestParamInfo<BadArgument>& info) { return std::string(info.param.name); });

// ---- clones behave like their originals; reverses undo

namespace {

struct NodeState {
    Point position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
    Color3B color;
    bool visible;
};

// The values fill the struct by position, so their order must follow the fields of NodeState.
// Scale x, scale y and rotation are all floats, and swapping them would compile.
NodeState stateOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
            n->getOpacity(),  n->getColor(),  n->isVisible()};
}

// The values are off the usual defaults, so an action that starts from a default instead of the
// node's state gives itself away. The colour also leaves room for the TintBy below: 10 + 100, 20 +
// 50 and 30 - 30 stay within 0 to 255. A clamped channel could not be brought back by the reverse.
// Visible must be true for the same reason: undoing Hide shows the node.
void setUp(Node* n) {
    n->setPosition(5, 6);
    n->setScale(1.5f);
    n->setRotation(30);
    n->setOpacity(90);
    n->setColor(Color3B(10, 20, 30));
    n->setVisible(true);
}

// Floats get a tolerance because a way there and back adds rounding; opacity, colour and
// visibility are whole values and must match exactly.
void expectSame(const NodeState& a, const NodeState& b, const char* when) {
    EXPECT_TRUE(a.position.fuzzyEquals(b.position, 1e-3f)) << when;
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4) << when;
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4) << when;
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3) << when;
    EXPECT_EQ(a.opacity, b.opacity) << when;
    EXPECT_EQ(a.color, b.color) << when;
    EXPECT_EQ(a.visible, b.visible) << when;
}

struct Kind {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    bool reversible;  // running it and then its reverse gives the start back; else it has none
};

class EveryKind : public ActionTest, public ::testing::WithParamInterface<Kind> {};

// A row here puts a kind through both tests below. The timed ones last 0.4 s in all, the Repeat as
// 4 runs of 0.1 s, so the clone test's first step of 0.1 s catches them part-way. The instants are
// over in that step.
const Kind kKinds[] = {
    {"MoveTo", [] { return MoveTo::create(0.4f, Point(50, -20)); }, false},
    {"MoveBy", [] { return MoveBy::create(0.4f, Point(50, -20)); }, true},
    {"ScaleTo", [] { return ScaleTo::create(0.4f, 2, 3); }, false},
    {"ScaleBy", [] { return ScaleBy::create(0.4f, 2, 0.5f); }, true},
    {"RotateTo", [] { return RotateTo::create(0.4f, 300); }, false},
    {"RotateBy", [] { return RotateBy::create(0.4f, -75); }, true},
    {"FadeTo", [] { return FadeTo::create(0.4f, 200); }, false},
    {"TintTo", [] { return TintTo::create(0.4f, 250, 0, 128); }, false},
    {"TintBy", [] { return TintBy::create(0.4f, 100, 50, -30); }, true},
    {"BezierBy",
     [] {
         return BezierBy::create(0.4f, BezierConfig{Point(0, 30), Point(40, 30), Point(40, 0)});
     },
     true},
    {"BezierTo",
     [] {
         // The same numbers as for BezierBy, but read as absolute points: this one ends at (40, 0)
         // wherever it started, so its reverse would have no start to return to.
         return BezierTo::create(0.4f, BezierConfig{Point(0, 30), Point(40, 30), Point(40, 0)});
     },
     false},
    {"Place", [] { return Place::create(Point(-3, 4)); }, false},
    {"Hide", [] { return Hide::create(); }, true},
    {"Toggle", [] { return ToggleVisibility::create(); }, true},
    {"Delay", [] { return DelayTime::create(0.4f); }, true},
    {"Sequence",
     [] {
         return Sequence::create({MoveBy::create(0.2f, Point(10, 0)), RotateBy::create(0.2f, 20)});
     },
     true},
    {"Spawn",
     [] {
         // The parts differ in length on purpose of the check: the scaling is over at 0.2 s, and
         // the reverse must still last the full 0.4 s.
         return Spawn::create({MoveBy::create(0.4f, Point(10, 0)), ScaleBy::create(0.2f, 2)});
     },
     true},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Point(3, 1)), 4); }, true},
    {"Eased", [] { return EaseBounceOut::create(MoveBy::create(0.4f, Point(30, 0))); }, true},
    {"ElasticEased", [] { return EaseElasticInOut::create(RotateBy::create(0.4f, 90), 0.45f); }, true},
    {"BezierEased", [] { return EaseBezier::create(MoveBy::create(0.4f, Point(30, 0)), 0, 0.2f, 0.9f, 1); },
     true},
};

}  // namespace

TEST_P(EveryKind, ACloneDoesWhatTheOriginalDoes) {
    Node* other = action_test::CountedNode::create(&deaths);
    setUp(node);
    // Both nodes need the same start, since the relative kinds build on it and the states are
    // compared with each other, not with fixed values.
    setUp(other);
    FiniteTimeAction* original = GetParam().make();
    ASSERT_NE(original, nullptr);
    FiniteTimeAction* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    run(original);
    run(copy, other);
    // Comparing part-way matters: a clone that lost its easing or its control points could still
    // reach the same end.
    step(0.1f);
    expectSame(stateOf(node), stateOf(other), "after one step");
    stepUntilIdle(0.1f);
    expectSame(stateOf(node), stateOf(other), "at the end");
}

TEST_P(EveryKind, AReverseUndoesWhereItCan) {
    setUp(node);
    const NodeState start = stateOf(node);
    FiniteTimeAction* action = GetParam().make();
    // Taken before the action has run, so a reverse has to come from the action's own arguments
    // and not from where the node ended up.
    FiniteTimeAction* reverse = action->reverse();
    // The flag is checked in both directions: a kind marked as not reversible that does answer a
    // reverse fails too. Returning here keeps a null from going into the sequence below.
    if (!GetParam().reversible) {
        EXPECT_EQ(reverse, nullptr) << "an absolute action has no reverse";
        return;
    }
    ASSERT_NE(reverse, nullptr);
    EXPECT_FLOAT_EQ(reverse->getDuration(), action->getDuration());
    run(Sequence::create({action, reverse}));
    stepUntilIdle(1.0f / 60);
    expectSame(stateOf(node), start, "after there and back");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // GoogleTest builds the test's name from this, so each name in the
                             // table must be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });
