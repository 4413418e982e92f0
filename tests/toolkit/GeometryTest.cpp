/*
 * Checks the angle, rectangle and point helpers of QZUtils on hand-worked values. The helpers are
 * static and keep no state between calls here, so the tests need no fixture and can run in any
 * order. Tables hold inputs beside expected results, and the failing input is streamed into the
 * message. Exact comparison is used where the float result itself is pinned, a tolerance where
 * rounding may differ.
 */
#include <gtest/gtest.h>

#include "toolkit/QZUtils.h"

namespace {

using platform::Point;
using platform::Rect;

constexpr float kPi = 3.1415927f;

// The angle runs counter-clockwise from the positive x axis and stays in the range from 0 up to 2
// pi, so (1, -1) gives 7 pi / 4 and not -pi / 4. Coincident points have no direction, and the
// helper answers pi for them.
TEST(QZUtilsGeometry, DirectionOfTheVectorFromBToA) {
    const struct {
        Point a;
        float expected;
    } cases[] = {
        {{1, 0}, 0},    {{1, 1}, kPi / 4},       {{0, 1}, kPi / 2},      {{-1, 1}, 3 * kPi / 4},
        {{-1, 0}, kPi}, {{-1, -1}, 5 * kPi / 4}, {{0, -1}, 3 * kPi / 2}, {{1, -1}, 7 * kPi / 4},
        {{0, 0}, kPi},  // coincident points
    };
    const Point origin(0, 0);
    for (const auto& c : cases)
        EXPECT_NEAR(QZUtils::twoPointRadianNormal(&c.a, &origin), c.expected, 1e-6) << c.a.x << "," << c.a.y;
}

// Unlike twoPointRadianNormal, this one answers 0 for coincident points. From a to c the offset is
// (0, 4), a quarter turn; from a to d it is (4, 0), no turn. A null point also gives 0.
TEST(QZUtilsGeometry, TwoPointRadianAxesAndCoincidentPoints) {
    Point a(3, 5), b(3, 5), c(3, 9), d(7, 5);
    EXPECT_EQ(QZUtils::twoPointRadian(&a, &b), 0);
    EXPECT_EQ(QZUtils::twoPointRadian(&c, &a), 1.5707964f);
    EXPECT_EQ(QZUtils::twoPointRadian(&d, &a), 0);
    EXPECT_EQ(QZUtils::twoPointRadian(nullptr, &a), 0);
}

TEST(QZUtilsGeometry, DegreeConversionsUseSinglePrecisionConstants) {
    // The expected value is one float step below the float nearest to 180 / pi, so computing in
    // double and rounding at the end would fail here.
    EXPECT_EQ(QZUtils::radianToDegree(1), 57.2957763671875f);
    EXPECT_EQ(QZUtils::degreeToRadian(1), 0.0174532924f);
    EXPECT_NEAR(QZUtils::radianToDegree(kPi), 180, 1e-4);
}

// The result is the shorter way round between two headings, from 0 to 180, whichever comes first.
// For 10 and 350 the gap of 340 becomes 360 - 340 = 20; for 0 and 530 a full turn is dropped
// first, leaving 170.
TEST(QZUtilsGeometry, SubDegree) {
    const struct {
        float a, b, expected;
    } cases[] =
        {
            {10, 350, 20}, {350, 10, 20}, {0, 180, 180}, {180, 0, 180},
            {90, 45, 45},  {45, 90, 45},  {0, 0, 0},     {-170, 170, 20},
            {0, 181, 179}, {400, 0, 40},  {0, 530, 170}, {-500, 0, 140},  // more than a turn apart
        };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(QZUtils::subDegree(c.a, c.b), c.expected) << c.a << " " << c.b;
}

// Width and height are multiplied and the origin moves by half of the growth: 100 wide at factor 2
// becomes 200, so x goes from 0 to -50. Factor 0 collapses the rectangle onto its centre, (5, 5).
TEST(QZUtilsGeometry, ZoomRectAboutItsCentre) {
    const struct {
        Rect in;
        float factor;
        Rect out;
    } cases[] = {
        {{0, 0, 100, 50}, 2, {-50, -25, 200, 100}},
        {{10, 10, 100, 100}, 0.5f, {35, 35, 50, 50}},
        {{1, 2, 3, 4}, 1, {1, 2, 3, 4}},
        {{0, 0, 10, 10}, 0, {5, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        // zoomRect changes its argument, so the table row is copied first.
        Rect r = c.in;
        QZUtils::zoomRect(r, c.factor);
        EXPECT_EQ(r, c.out) << "factor " << c.factor;
    }
}

TEST(QZUtilsGeometry, CcpAddInPlace) {
    Point a(1, 2);
    QZUtils::ccpAdd(a, Point(3, -4));
    EXPECT_EQ(a, Point(4, -2));
}

}  // namespace
