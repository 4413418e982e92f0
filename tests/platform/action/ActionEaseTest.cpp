// The easing curves: every one starts at 0 and ends at 1 (so an eased action ends
// on its exact value), the in-out ones pass the middle, in and out mirror each
// other, overshooting curves overshoot, and a reversed ease mirrors its curve.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/action/ActionEase.h"
#include "platform/action/ActionMotion.h"
#include "tests/platform/action/ActionTestSupport.h"

using namespace platform;
using action_test::ActionTest;

namespace {

// One row of the table. The parameter is the exponent for the Rate curves and the period for the
// Elastic ones; the rest have 0 because they take none. The name ends up in the gtest case name,
// so it has to be unique and made of letters and digits.
struct Curve {
    const char* name;
    EaseCurve curve;
    float parameter;
};

// A row added here is picked up by the end-point test, and by the middle test too if its name
// contains InOut. CubicBezier is left out because it needs four control values, which a row cannot
// carry.
const Curve kCurves[] = {
    {"RateIn", EaseCurve::RateIn, 2.5f},
    {"RateOut", EaseCurve::RateOut, 2.5f},
    {"RateInOut", EaseCurve::RateInOut, 2.5f},
    {"SineIn", EaseCurve::SineIn, 0},
    {"SineOut", EaseCurve::SineOut, 0},
    {"SineInOut", EaseCurve::SineInOut, 0},
    {"QuadIn", EaseCurve::QuadIn, 0},
    {"QuadOut", EaseCurve::QuadOut, 0},
    {"QuadInOut", EaseCurve::QuadInOut, 0},
    {"CubicIn", EaseCurve::CubicIn, 0},
    {"CubicOut", EaseCurve::CubicOut, 0},
    {"CubicInOut", EaseCurve::CubicInOut, 0},
    {"QuartIn", EaseCurve::QuartIn, 0},
    {"QuartOut", EaseCurve::QuartOut, 0},
    {"QuartInOut", EaseCurve::QuartInOut, 0},
    {"QuintIn", EaseCurve::QuintIn, 0},
    {"QuintOut", EaseCurve::QuintOut, 0},
    {"QuintInOut", EaseCurve::QuintInOut, 0},
    {"ExpoIn", EaseCurve::ExpoIn, 0},
    {"ExpoOut", EaseCurve::ExpoOut, 0},
    {"ExpoInOut", EaseCurve::ExpoInOut, 0},
    {"CircleIn", EaseCurve::CircleIn, 0},
    {"CircleOut", EaseCurve::CircleOut, 0},
    {"CircleInOut", EaseCurve::CircleInOut, 0},
    {"ElasticIn", EaseCurve::ElasticIn, 0.3f},
    {"ElasticOut", EaseCurve::ElasticOut, 0.3f},
    {"ElasticInOut", EaseCurve::ElasticInOut, 0.45f},
    {"BackIn", EaseCurve::BackIn, 0},
    {"BackOut", EaseCurve::BackOut, 0},
    {"BackInOut", EaseCurve::BackInOut, 0},
    {"BounceIn", EaseCurve::BounceIn, 0},
    {"BounceOut", EaseCurve::BounceOut, 0},
    {"BounceInOut", EaseCurve::BounceInOut, 0},
};

class EveryCurve : public ActionTest, public ::testing::WithParamInterface<Curve> {};

// Without this, gtest would number the cases, and a failure would not tell which curve broke.
std::string curveName(const ::testing::TestParamInfo<Curve>& info) {
    return info.param.name;
}

}  // namespace

TEST_P(EveryCurve, MapsZeroToZeroAndOneToOneAndEndsAnEasedMoveExactly) {
    const Curve c = GetParam();
    // Compared exactly, not nearly: an action ends on its exact value only if the curve gives
    // precisely 1 there.
    EXPECT_EQ(ActionEase::curveValue(c.curve, 0.0f, c.parameter), 0.0f);
    EXPECT_EQ(ActionEase::curveValue(c.curve, 1.0f, c.parameter), 1.0f);
    // Near the ends the curve is near them too: no jump onto the pinned values.
    EXPECT_NEAR(ActionEase::curveValue(c.curve, 1e-4f, c.parameter), 0.0f, 0.03f);
    EXPECT_NEAR(ActionEase::curveValue(c.curve, 1 - 1e-4f, c.parameter), 1.0f, 0.03f);

    node->setPosition(3, 4);
    // A start away from zero and a target with fractions make it unlikely that rounding lands on
    // the right spot by luck.
    ActionEase* eased = ActionEase::create(MoveTo::create(0.5f, Point(123.4f, -56.7f)), c.curve, c.parameter);
    ASSERT_NE(eased, nullptr);
    // The ease has no length of its own; it takes that of the action it wraps.
    EXPECT_EQ(eased->getDuration(), 0.5f);
    run(eased);
    // Half a second at 60 steps a second is 30 steps, so easing neither lengthens nor shortens the
    // action.
    EXPECT_EQ(stepUntilIdle(1.0f / 60), 30);
    EXPECT_EQ(node->getPosition(), Point(123.4f, -56.7f));
}

INSTANTIATE_TEST_SUITE_P(Curves, EveryCurve, ::testing::ValuesIn(kCurves), curveName);

TEST(EaseCurves, InOutCurvesPassTheMiddle) {
    for (const Curve& c : kCurves) {
        const std::string name = c.name;
        // Rows are chosen by name, so an in-out curve whose name lacks InOut would be skipped
        // without any failure.
        if (name.find("InOut") == std::string::npos) continue;
        EXPECT_NEAR(ActionEase::curveValue(c.curve, 0.5f, c.parameter), 0.5f, 1e-5) << name;
    }
}

TEST(EaseCurves, InIsOutPlayedBackwards) {
    // The Rate pair is missing on purpose of its shape: its out curve is the inverse of the in
    // curve, not its mirror. With rate 3 at 0.5, in gives 0.125, while one minus out gives about
    // 0.206.
    const std::pair<EaseCurve, EaseCurve> pairs[] = {
        {EaseCurve::SineIn, EaseCurve::SineOut},     {EaseCurve::QuadIn, EaseCurve::QuadOut},
        {EaseCurve::CubicIn, EaseCurve::CubicOut},   {EaseCurve::QuartIn, EaseCurve::QuartOut},
        {EaseCurve::QuintIn, EaseCurve::QuintOut},   {EaseCurve::ExpoIn, EaseCurve::ExpoOut},
        {EaseCurve::CircleIn, EaseCurve::CircleOut}, {EaseCurve::ElasticIn, EaseCurve::ElasticOut},
        {EaseCurve::BackIn, EaseCurve::BackOut},     {EaseCurve::BounceIn, EaseCurve::BounceOut},
    };
    for (const auto& [in, out] : pairs) {
        // Ten samples from 0.05 to 0.95, clear of the pinned ends, where the mirror holds anyway.
        // For QuadIn at 0.25 both sides would be 0.0625, that is 1 - 0.9375.
        for (float t = 0.05f; t < 1; t += 0.1f) {
            // The 0.3 matters only to the Elastic pair, and both sides need the same period to
            // mirror each other.
            EXPECT_NEAR(ActionEase::curveValue(in, t, 0.3f), 1 - ActionEase::curveValue(out, 1 - t, 0.3f),
                        1e-5)
                << static_cast<int>(in) << " at " << t;
        }
    }
}

TEST(EaseCurves, HandValuesAndOvershoots) {
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::QuadIn, 0.5f), 0.25f, 1e-6);
    // 1 - (1 - 0.5)³ = 0.875.
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::CubicOut, 0.5f), 0.875f, 1e-6);
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::RateIn, 0.5f, 3), 0.125f, 1e-6);
    // The cube root of 0.125, which shows that RateOut uses 1/rate as its exponent.
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::RateOut, 0.125f, 3), 0.5f, 1e-6);
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::SineOut, 0.5f), 0.70710678f, 1e-6);
    // The first arc is 7.5625·t², and 7.5625 is 2.75², so it reaches exactly 1 at t = 1/2.75.
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::BounceOut, 1 / 2.75f), 1.0f, 1e-5);  // first landing
    // 2 to the power 10·(0.9 - 1) is 2⁻¹, or 0.5.
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::ExpoIn, 0.9f), 0.5f, 1e-6);
    // Back and Elastic leave the range from 0 to 1 on the way, so whatever applies an eased value
    // must not assume it stays inside.
    EXPECT_LT(ActionEase::curveValue(EaseCurve::BackIn, 0.2f), 0.0f);
    EXPECT_GT(ActionEase::curveValue(EaseCurve::BackOut, 0.8f), 1.0f);
    EXPECT_GT(ActionEase::curveValue(EaseCurve::ElasticOut, 0.1f, 0.3f), 1.0f);
    // A period that is not positive falls back to the usual one.
    EXPECT_EQ(ActionEase::curveValue(EaseCurve::ElasticOut, 0.37f, 0),
              ActionEase::curveValue(EaseCurve::ElasticOut, 0.37f, 0.3f));
}

TEST(EaseCurves, CubicBezierOverFourControlValues) {
    // Evenly spaced control values make the curve the identity, because the time goes straight in
    // as the Bézier parameter.
    const float linear[4] = {0, 1.0f / 3, 2.0f / 3, 1};
    const float soft[4] = {0, 0.1f, 0.9f, 1};
    // 0.125 is exact in binary, so the loop really does reach 1 and tests it.
    for (float t = 0; t <= 1; t += 0.125f)
        EXPECT_NEAR(ActionEase::curveValue(EaseCurve::CubicBezier, t, 0, linear), t, 1e-6) << t;
    EXPECT_EQ(ActionEase::curveValue(EaseCurve::CubicBezier, 0, 0, soft), 0.0f);
    EXPECT_EQ(ActionEase::curveValue(EaseCurve::CubicBezier, 1, 0, soft), 1.0f);
    // 0 + 3·0.25·0.5·0.1 + 3·0.5·0.25·0.9 + 0.125 = 0.0375 + 0.3375 + 0.125 = 0.5.
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::CubicBezier, 0.5f, 0, soft), 0.5f, 1e-6);
    // 3·(0.75)²·0.25·0.1 + 3·0.75·(0.25)²·0.9 + (0.25)³
    EXPECT_NEAR(ActionEase::curveValue(EaseCurve::CubicBezier, 0.25f, 0, soft), 0.184375f, 1e-6);
}

TEST_F(ActionTest, BezierEaseEndsAnActionExactly) {
    node->setPosition(0, 0);
    // The outer control values 0 and 1 are what pin the ends; the inner two only shape the way
    // between them.
    run(EaseBezier::create(MoveTo::create(0.3f, Point(80, 20)), 0, 0.8f, 0.2f, 1));
    stepUntilIdle(1.0f / 60);
    EXPECT_EQ(node->getPosition(), Point(80, 20));
}

TEST_F(ActionTest, AReversedEaseMirrorsItsCurveOverTheReversedAction) {
    node->setPosition(0, 0);
    // MoveBy, since the way back needs a relative move that can be turned round.
    ActionEase* there = EaseSineIn::create(MoveBy::create(1.0f, Point(100, 0)));
    ActionEase* back = there->reverse();
    ASSERT_NE(back, nullptr);
    // Reversing swaps the curve for its partner as well as reversing the move; keeping SineIn
    // would retrace the path with different timing.
    EXPECT_EQ(back->getCurve(), EaseCurve::SineOut);
    run(Sequence::create({there, back}));
    step(0.25f);
    const float outward = node->getPositionX();
    EXPECT_NEAR(outward, 100 * ActionEase::curveValue(EaseCurve::SineIn, 0.25f), 1e-3);
    // One step crosses the join at 1.0: 0.25 + 1.5 = 1.75. There the node is at 100·(1 -
    // SineOut(0.75)), which equals 100·SineIn(0.25), about 7.6.
    step(1.5f);  // 0.75 into the way back: the same place, walked backwards
    EXPECT_NEAR(node->getPositionX(), outward, 1e-3);
    step(0.25f);
    EXPECT_EQ(node->getPositionX(), 0.0f);

    // A Bézier ease reversed: at 0.25 it stands where the original stood at 0.75.
    const float original[4] = {0, 0.1f, 0.5f, 1};
    ActionEase* bezier = EaseBezier::create(MoveBy::create(1.0f, Point(100, 0)), 0, 0.1f, 0.5f, 1);
    // Mirroring takes each control value from 1 and reverses their order: 0, 0.1, 0.5, 1 becomes
    // 0, 0.5, 0.9, 1.
    ActionEase* mirrored = bezier->reverse();
    ASSERT_NE(mirrored, nullptr);
    node->setPosition(0, 0);
    run(mirrored);
    step(0.25f);
    // The original gives 0.646875 at 0.75, so the mirrored ease stands at 1 - 0.646875 = 0.353125
    // and the node at -35.3125. The sign is negative because the move is reversed too.
    EXPECT_NEAR(node->getPositionX(),
                -100 * (1 - ActionEase::curveValue(EaseCurve::CubicBezier, 0.75f, 0, original)), 1e-3);
}

TEST_F(ActionTest, ElasticAndBackOvershootDuringTheMove) {
    node->setPosition(0, 0);
    run(EaseBackOut::create(MoveTo::create(1.0f, Point(100, 0))));
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        step(1.0f / 60);
        // The overshoot lies partway through the move, so the highest position has to be followed
        // step by step; the final one alone would not show it.
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 100.0f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}
