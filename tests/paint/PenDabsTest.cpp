// Where a pen puts its dabs: spacing along lines, how passes carry the last dab
// from one segment to the next, rotations, batch mode and double pens.
#include <algorithm>
#include <cmath>

#include "PaintFixture.h"
#include "platform/render/nodes/RenderTexture.h"

using namespace platform;
using namespace painttest;

namespace {

// Adds nothing to PenTest but a suite name; pen_, which records each dab instead of only painting
// it, comes from the fixture.
class PenDabsTest : public PenTest {
protected:
};

TEST_F(PenDabsTest, ALineStampsDabsDrawStepApartFromItsStart) {
    // Outside a pass each drawLine stands alone. With step 4 from 0 to 10 the dabs fall at 0, 4
    // and 8; the 2 left over is less than a step, so the end point gets none, while a length of 12
    // puts one exactly on the end.
    struct Case {
        int step;
        Point a, b;
        std::vector<float> xs;
    } cases[] = {
        {4, {0, 0}, {10, 0}, {0, 4, 8}},   {4, {0, 0}, {12, 0}, {0, 4, 8, 12}},
        {5, {3, 0}, {3, 0}, {3}},  // a point: one dab
        {4, {0, 0}, {2, 0}, {2}},  // shorter than a step: one dab at the end
        {1, {0, 0}, {3, 0}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The recorded dabs pile up across calls, so each case has to start from an empty list.
        pen_->dabs.clear();
        pen_->setDrawStep(c.step);
        pen_->drawLine(c.a, c.b);
        EXPECT_EQ(pen_->xs(), c.xs) << "step " << c.step << " to x " << c.b.x;
    }
}

TEST_F(PenDabsTest, WithinAPassTheNextLineContinuesFromTheLastDab) {
    pen_->setDrawStep(4);
    // Between beginDraw and endDraw the pen remembers its last dab, and spacing is measured from
    // there instead of from each segment's start.
    pen_->beginDraw();
    pen_->drawLine(Point(0, 0), Point(10, 0));
    pen_->drawLine(Point(10, 0), Point(20, 0));  // from the dab at 8, not from 10
    pen_->drawLine(Point(20, 0), Point(21, 0));  // within a step of the dab at 20: nothing
    // Alone, a line without length leaves one dab; inside a pass it adds nothing, since the dab at
    // 20 is nearer than a step.
    pen_->drawLine(Point(21, 0), Point(21, 0));
    pen_->endDraw();
    EXPECT_EQ(pen_->xs(), (std::vector<float>{0, 4, 8, 12, 16, 20}));
    // A new pass starts afresh at its own first point.
    pen_->drawLine(Point(30, 5), Point(30, 5));
    // Six dabs from the pass plus one: the point at (30, 5) is not joined to the dab left at 20.
    ASSERT_EQ(pen_->dabs.size(), 7u);
    EXPECT_EQ(pen_->dabs.back().position, Point(30, 5));
}

TEST_F(PenDabsTest, ADrawStepBelowOneIsIgnored) {
    pen_->setDrawStep(3);
    pen_->setDrawStep(0);
    pen_->setDrawStep(-2);
    EXPECT_EQ(pen_->getDrawStep(), 3);
}

TEST_F(PenDabsTest, AutoRotationFollowsTheStrokeAndATapStillLeavesOneDab) {
    pen_->setPenAutoRotate(true);
    pen_->setDrawStep(5);
    pen_->beginDrawContinuousLine();
    pen_->drawLine(Point(10, 10), Point(10, 30));  // straight up
    // With rotation on, a dab can only be turned once the direction to the next point is known, so
    // the end of the line has to place what is still held back.
    pen_->endDrawContinuousLine();
    ASSERT_GE(pen_->dabs.size(), 2u);
    EXPECT_EQ(pen_->dabs[0].position, Point(10, 10)) << "the first dab turned toward the next";
    for (const Dab& d : pen_->dabs)
        EXPECT_NEAR(d.rotation, -90, 0.01) << d.position.y;
    EXPECT_EQ(pen_->dabs.back().position, Point(10, 30));

    // A tap without movement: nothing while drawing, one dab when the line ends.
    pen_->dabs.clear();
    pen_->beginDrawContinuousLine();
    pen_->drawLine(Point(40, 40), Point(40, 40));
    EXPECT_TRUE(pen_->dabs.empty());
    pen_->endDrawContinuousLine();
    ASSERT_EQ(pen_->dabs.size(), 1u);
    EXPECT_EQ(pen_->dabs[0].position, Point(40, 40));
    // A tap has no direction, so a made-up one is used; the range from -90 (straight up) to 0
    // (right) is all that is promised.
    EXPECT_LE(pen_->dabs[0].rotation, 0);
    EXPECT_GE(pen_->dabs[0].rotation, -90) << "toward a point up and to the right";
}

TEST_F(PenDabsTest, RandomRotationStaysWithinItsRange) {
    pen_->setRandomPenRotate(true, 30);
    pen_->drawLine(Point(0, 0), Point(3000, 0));
    // There must be enough dabs for both ends of the range to turn up; with sixty whole-degree
    // values, a couple of thousand draws make a miss very unlikely.
    ASSERT_GT(pen_->dabs.size(), 2000u);
    // Both start far outside the range, so the first dab replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (const Dab& d : pen_->dabs) {
        EXPECT_EQ(d.rotation, std::floor(d.rotation));
        lo = std::min(lo, d.rotation);
        hi = std::max(hi, d.rotation);
    }
    // The range is lopsided: a setting of 30 gives whole degrees from -29 to 30, and -30 never
    // comes up.
    EXPECT_EQ(lo, -29);
    EXPECT_EQ(hi, 30);
}

TEST_F(PenDabsTest, BatchModeGroupsAHundredDabsADrawAndPlacesThemAlike) {
    pen_->setDrawStep(2);
    pen_->setPenColor(Color3B(10, 200, 30), 0);
    pen_->beginBatchMode();
    pen_->beginBatchMode();                      // a second begin changes nothing
    pen_->drawLine(Point(0, 0), Point(498, 0));  // 250 dabs
    // Full groups of 100 go out while the line is being drawn; the last 50 dabs wait for
    // endBatchMode and would be missing without it.
    EXPECT_EQ(pen_->batchFlushes, (std::vector<size_t>{100, 100}));
    pen_->endBatchMode();
    EXPECT_EQ(pen_->batchFlushes, (std::vector<size_t>{100, 100, 50}));
    ASSERT_EQ(pen_->dabs.size(), 250u);
    for (size_t i = 0; i < pen_->dabs.size(); ++i) {
        EXPECT_NEAR(pen_->dabs[i].position.x, 2.0f * i, 1e-3) << i;
        EXPECT_EQ(pen_->dabs[i].position.y, 0) << i;
        // The colour was set once, through index 0, before the batch began, and has to reach every
        // dab in all three groups.
        EXPECT_EQ(pen_->dabs[i].colour, Color3B(10, 200, 30)) << i;
    }
    // Afterwards the pen draws one dab at a time again.
    pen_->dabs.clear();
    // The step is still 2, so dabs fall at 0, 2 and 4, and none of them goes through a batch
    // flush.
    pen_->drawLine(Point(0, 0), Point(4, 0));
    EXPECT_EQ(pen_->dabs.size(), 3u);
    EXPECT_EQ(pen_->batchFlushes.size(), 3u);
    pen_->endBatchMode();  // without a begin: nothing
    EXPECT_EQ(pen_->batchFlushes.size(), 3u);
}

TEST_F(PenDabsTest, SizeColourAndOpacityAddressThePenOrABatchDab) {
    // Index 0 means the pen itself when no batch is open.
    pen_->setPenSize(3, 0);
    pen_->setPenColor(Color3B(1, 2, 3), 0);
    pen_->setPenOpacity(128, 0);
    EXPECT_EQ(pen_->getPenSize(0), 3);
    EXPECT_EQ(pen_->getPenColor(0), Color3B(1, 2, 3));
    EXPECT_EQ(pen_->getPenOpacity(0), 128);
    EXPECT_EQ(pen_->getPenTextureSize(), 6);
    // Outside batch mode there is no dab 1; asking is answered safely.
    pen_->setPenColor(Color3B(9, 9, 9), 1);
    // An index out of range on either side reads as 0 instead of reaching past the dabs.
    EXPECT_EQ(pen_->getPenSize(1), 0);
    EXPECT_EQ(pen_->getPenSize(-1), 0);

    QZPen* copy = pen_->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPenSize(0), 3);
    // The clone is made after the write to dab 1, so this also shows that the write did not spill
    // over into the pen's own colour.
    EXPECT_EQ(copy->getPenColor(0), Color3B(1, 2, 3));
    EXPECT_EQ(copy->getPenOpacity(0), 128);
    EXPECT_EQ(copy->getPenImageFileName(), kDot);
    EXPECT_FALSE(copy->isDoublePen());
}

TEST_F(PenDabsTest, APenNeedsItsBrush) {
    // Creation fails as a whole: the caller gets null, never a pen without a brush, and has to
    // check for it.
    EXPECT_EQ(QZPen::create("pen/missing.png"), nullptr);
    EXPECT_EQ(QZPen::create(""), nullptr);
    EXPECT_EQ(QZPen::create(nullptr), nullptr);
    // The first brush exists here; a missing second one is enough to fail the double pen.
    EXPECT_EQ(QZPenDouble::create(kDot, 255, "pen/missing.png"), nullptr);
}

TEST_F(PenDabsTest, ADoublePenDrawsBothBrushesAndSetsBothSizes) {
    QZPenDouble* pen = QZPenDouble::create(kDot, 100, kBrush);
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(pen->isDoublePen());
    // The opacity given to create belongs to the first brush.
    EXPECT_EQ(pen->getPenOpacity(0), 100);
    pen->setPenSize(2.5f);
    EXPECT_EQ(pen->getPenSize(), 2.5f);
    // Size, step, line state and last point are all read back from the second pen, because each
    // call on the outer pen has to be passed on or the two strokes drift apart.
    EXPECT_EQ(pen->getSecondPen()->getPenSize(0), 2.5f);
    pen->setDrawStep(6);
    EXPECT_EQ(pen->getSecondPen()->getDrawStep(), 6);
    pen->beginDrawContinuousLine();
    EXPECT_TRUE(pen->getSecondPen()->isDrawContinuousLine());
    pen->drawLine(Point(0, 0), Point(12, 0));
    // 12 is two whole steps of 6, so the second pen's last dab lies on the end of the line.
    EXPECT_EQ(pen->getSecondPen()->getLastPoint(), Point(12, 0));
    pen->endDrawContinuousLine();
    EXPECT_FALSE(pen->getSecondPen()->isDrawContinuousLine());
}

}  // namespace
