/*
 * Pins the conventions of rectangles and affine transforms with small worked figures: which edges
 * belong to a rectangle, which transform of a pair acts first, and which way a rotation turns.
 * Results that pass through sine and cosine are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/base/Geometry.h"

using namespace platform;

TEST(Rect, ContainmentIncludesEdges) {
    // It spans x 10 to 40 and y 20 to 60, so {40, 60} is the far corner.
    Rect r(10, 20, 30, 40);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{25, 40}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 60.01f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, IntersectionAndUnion) {
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), apart(20, 20, 1, 1);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.unionWithRect(b), Rect(0, 0, 15, 15));
    EXPECT_TRUE(a.intersectsRect(Rect(10, 10, 5, 5)));  // touching corners
    EXPECT_FALSE(a.intersectsRect(apart));
    EXPECT_TRUE(a.intersection(apart).isEmpty());
}

TEST(AffineTransform, ConcatAppliesLeftFirstAndInverts) {
    AffineTransform scale = AffineTransform::identity().scaled(2, 3);
    AffineTransform move = AffineTransform::identity().translated(10, 20);
    // Scaling first gives (2, 3) and moving then gives (12, 23); the other order would give (22,
    // 63).
    Point p = scale.concat(move).apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    AffineTransform turn = AffineTransform::identity().rotated(kPi / 2);  // counter-clockwise
    Point q = turn.apply({1, 0});
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);
    AffineTransform t = scale.concat(turn).concat(move);
    Point back = t.inverted().apply(t.apply({3, -7}));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, -7, 1e-5);
}

TEST(AffineTransform, RectIsBoundingBoxOfCorners) {
    AffineTransform turn = AffineTransform::identity().rotated(kPi / 4);
    // A turn of 45 degrees sends (0, 2) to x = -sqrt(2) and (2, 0) to x = sqrt(2).
    Rect r = turn.applyToRect(Rect(0, 0, 2, 2));
    EXPECT_NEAR(r.size.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(r.origin.x, -std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(r.origin.y, 0, 1e-5);
}
