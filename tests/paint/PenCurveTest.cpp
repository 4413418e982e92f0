// Curves: cubic and quadratic beziers flattened into dabbed lines, the control
// points of a smooth curve and which segments a smooth polyline is made of.
#include <algorithm>
#include <cmath>

#include "PaintFixture.h"
#include "platform/render/nodes/RenderTexture.h"

using namespace platform;
using namespace painttest;

namespace {

// Owns the points behind the raw pointers in points_. Each call to list() frees the previous
// points, so the returned pointer is always the same vector with new contents, and points pushed
// into it later are freed here too.
class PenCurveTest : public PenTest {
protected:
    void TearDown() override {
        for (Point* p : points_)
            delete p;
        PenTest::TearDown();
    }
    QZPointList* list(std::initializer_list<Point> pts) {
        for (Point* p : points_)
            delete p;
        points_.clear();
        for (const Point& p : pts)
            points_.push_back(new Point(p));
        return &points_;
    }
    QZPointList points_;
};

TEST_F(PenCurveTest, AShortControlPolygonDrawsTheStraightLine) {
    // The control polygon is 3 long, so a spacing of 1 gives four dabs with both ends included.
    pen_->drawBezier(Point(10, 10), Point(11, 10), Point(12, 10), Point(13, 10));
    EXPECT_EQ(pen_->xs(), (std::vector<float>{10, 11, 12, 13}));
}

// The curve is exactly 80 long, so a step of 3 gives about 27 dabs. Spacing is measured along the
// curve while the gap is a straight chord, hence a gap may fall a little below 3 but not exceed
// it. The last dab may stop up to one step short of p1.
TEST_F(PenCurveTest, ABezierIsDabbedAtEvenSpacingInsideItsHull) {
    pen_->setDrawStep(3);
    const Point p0(0, 0), c1(0, 40), c2(40, 40), p1(40, 0);
    pen_->drawBezier(p0, c1, c2, p1);
    const auto& d = pen_->dabs;
    // Stops the test here if too few dabs came, since front() and back() need a list that is not
    // empty.
    ASSERT_GT(d.size(), 20u);
    EXPECT_EQ(d.front().position, p0);
    EXPECT_LE(d.back().position.distance(p1), 3.01f);
    for (size_t i = 1; i < d.size(); ++i) {
        float gap = d[i].position.distance(d[i - 1].position);
        EXPECT_LE(gap, 3.001f) << i;
        EXPECT_GE(gap, 2.5f) << i;  // a chord across a bend is only a little shorter
        EXPECT_GE(d[i].position.x, -0.01f);
        EXPECT_LE(d[i].position.x, 40.01f);
        EXPECT_LE(d[i].position.y, 30.01f) << "the curve peaks at 3/4 of the control height";
    }
    // Symmetric controls give a symmetric path: the highest dab is near the middle.
    auto top = std::max_element(d.begin(), d.end(),
                                [](const Dab& a, const Dab& b) { return a.position.y < b.position.y; });
    // With dabs 3 apart, the one nearest the peak is at most about 1.5 from x = 20, where the
    // curve has dropped only about 0.08 below 30.
    EXPECT_NEAR(top->position.x, 20, 2);
    EXPECT_NEAR(top->position.y, 30, 0.2);
}

TEST_F(PenCurveTest, AQuadraticBezierIsTheCubicWithTwoThirdsControls) {
    pen_->setDrawStep(2);
    const Point p0(0, 0), c(20, 40), p1(40, 0);
    pen_->drawQuadraticBezier(p0, c, p1);
    std::vector<Dab> quadratic = pen_->dabs;
    pen_->dabs.clear();
    // Raising the degree moves each control two thirds of the way from its end point to c: here
    // (13.33, 26.67) and (26.67, 26.67).
    pen_->drawBezier(p0, p0 + (c - p0) * (2.0f / 3), p1 + (c - p1) * (2.0f / 3), p1);
    ASSERT_EQ(pen_->dabs.size(), quadratic.size());
    for (size_t i = 0; i < quadratic.size(); ++i) {
        EXPECT_NEAR(pen_->dabs[i].position.x, quadratic[i].position.x, 1e-3) << i;
        EXPECT_NEAR(pen_->dabs[i].position.y, quadratic[i].position.y, 1e-3) << i;
    }
}

// out[0] lies before p1 and out[1] after it, on a line parallel to the one from p0 to p2. A
// smoothness of 0 lets the corner decide: a straight run with sides 10 and 20 gives offsets of
// 3.33 and 6.67, a right angle gives less, and a very sharp corner gives none. A given 0.5 takes
// half of each side of 10, so 5 and 15. Coinciding points must yield the point itself, not the
// result of dividing by a zero length.
TEST_F(PenCurveTest, ControlPointsFollowTheCornerAndShareTheSmoothness) {
    struct Case {
        const char* what;
        Point p0, p1, p2;
        float smoothness;
        Point before, after;
    } cases[] = {
        {"straight: a third", {0, 0}, {10, 0}, {30, 0}, 0, {10 - 30.0f / 9, 0}, {10 + 60.0f / 9, 0}},
        {"sharp: on the point", {0, 0}, {10, 0}, {0, 1}, 0, {10, 0}, {10, 0}},
        {"right angle", {0, 0}, {10, 0}, {10, 10}, 0, {10 - 1.3889f, -1.3889f}, {10 + 1.3889f, 1.3889f}},
        {"given smoothness", {0, 0}, {10, 0}, {20, 0}, 0.5f, {5, 0}, {15, 0}},
        {"all one point", {4, 4}, {4, 4}, {4, 4}, 0, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        Point out[2];
        QZPen::computeControlPoint(c.p0, c.p1, c.p2, out, c.smoothness);
        EXPECT_NEAR(out[0].x, c.before.x, 1e-3) << c.what;
        EXPECT_NEAR(out[0].y, c.before.y, 1e-3) << c.what;
        EXPECT_NEAR(out[1].x, c.after.x, 1e-3) << c.what;
        EXPECT_NEAR(out[1].y, c.after.y, 1e-3) << c.what;
    }
}

// An open line of n points has n − 1 segments: the first and last have a neighbour on one side
// only and become quadratics, the inner ones cubics, so five points give 2 and 2. When the last
// point repeats the first, all segments are cubic, as in the square's 4.
TEST_F(PenCurveTest, ASmoothLineIsMadeOfQuadraticEndsOrCubicLoops) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        int lines, quadratics, beziers;
    } cases[] = {
        {"empty", {}, 0, 0, 0},
        {"one point", {{5, 5}}, 1, 0, 0},
        {"two points", {{5, 5}, {20, 5}}, 1, 0, 0},
        {"three open", {{5, 5}, {20, 20}, {35, 5}}, 0, 2, 0},
        {"three closed", {{5, 5}, {30, 30}, {5, 5}}, 0, 0, 2},
        {"five open", {{5, 5}, {15, 25}, {25, 5}, {35, 25}, {45, 5}}, 0, 2, 2},
        {"square loop", {{5, 5}, {40, 5}, {40, 40}, {5, 40}, {5, 5}}, 0, 0, 4},
    };
    for (const Case& c : cases) {
        pen_->lines = pen_->quadratics = pen_->beziers = 0;
        pen_->dabs.clear();
        // Frees the points of the case before; those pushed next belong to the fixture.
        QZPointList* pts = list({});
        for (const Point& p : c.points)
            pts->push_back(new Point(p));
        pen_->drawSmoothLine(pts, 0);
        EXPECT_EQ(pen_->lines, c.lines) << c.what;
        EXPECT_EQ(pen_->quadratics, c.quadratics) << c.what;
        EXPECT_EQ(pen_->beziers, c.beziers) << c.what;
        EXPECT_EQ(pts->size(), c.points.size()) << c.what << ": the list is left as it was";
        // Every segment starts with a dab on its own point.
        for (size_t i = 0; i + 1 < c.points.size(); ++i) {
            // The last point is left out, as the final dab may stop short of it.
            bool found = std::any_of(pen_->dabs.begin(), pen_->dabs.end(),
                                     [&](const Dab& d) { return d.position == c.points[i]; });
            EXPECT_TRUE(found) << c.what << " point " << i;
        }
    }
    pen_->drawSmoothLine(nullptr, 0);
    QZPointList withHole{new Point(1, 1), nullptr, new Point(3, 3)};
    pen_->drawSmoothLine(&withHole, 0);
    // The counters were not reset after the square loop, so its 4 cubics must still be the whole
    // sum after a null list and a list with a null point.
    EXPECT_EQ(pen_->quadratics + pen_->beziers + pen_->lines, 4) << "nothing more drawn";
    // This list is local, so the fixture does not free its points.
    delete withHole[0];
    delete withHole[2];
}

}  // namespace
