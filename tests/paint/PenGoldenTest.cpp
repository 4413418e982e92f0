// Pens drawing into a canvas on real GL, compared with tests/golden/paint/: strokes
// and curves in fixed colours, seeded random colours and rotations, a gradient
// loop, the eraser and a double pen; batch mode must give the same picture.
#include "PaintFixture.h"
#include "RenderTestSupport.h"

using namespace platform;
using namespace painttest;

namespace {

// Slack given to every golden comparison; the single-pixel EXPECT_EQ checks allow none.
constexpr int kTolerance = 3;
constexpr int kW = 128, kH = 96;

class PenGoldenTest : public PaintTest {
protected:
    // A brush pen set up for one test. EXPECT with an explicit null return stands in for
    // ASSERT_NE, which gtest allows only in functions that return void.
    QZPen* brush(float size, const Color3B& colour, int step = 2) {
        QZPen* pen = QZPen::create(kBrush);
        EXPECT_NE(pen, nullptr);
        if (!pen) return nullptr;
        pen->setPenSize(size, 0);
        pen->setPenColor(colour, 0);
        pen->setDrawStep(step);
        return pen;
    }
};

TEST_F(PenGoldenTest, StrokesAndCurvesInFixedColours) {
    QZCanvas* c = canvas(kW, kH, brush(2, Color3B(220, 30, 30)));
    c->beginDraw();
    c->drawLine(Point(10, 80), Point(118, 80));
    // Points in a pass are not joined up: the two dots lie 20 apart, and the pixel halfway between
    // them is checked to be empty.
    c->drawPoint(Point(10, 60));
    c->drawPoint(Point(30, 60));
    c->endDraw();
    // The canvas draws with the same pen object throughout, so settings changed between passes
    // affect only what is drawn afterwards.
    c->getPen()->setPenColor(Color3B(30, 60, 220), 0);
    c->getPen()->setPenSize(1, 0);
    c->beginDraw();
    c->drawBezier(Point(10, 10), Point(40, 70), Point(80, -20), Point(118, 50));
    c->endDraw();
    c->getPen()->setPenOpacity(128, 0);
    c->getPen()->setPenColor(Color3B(20, 160, 40), 0);
    c->getPen()->setDrawStep(16);  // dabs apart, so each shows its own opacity
    c->beginDraw();
    // Step 16 from y 10 puts the dabs at 10, 26, 42, 58, 74 and 90.
    c->drawLine(Point(60, 10), Point(60, 90));  // half-transparent, over the curve
    c->endDraw();

    Image* image = picture(c);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "paint/pen_strokes", kTolerance));
    EXPECT_EQ(at(image, 64, 80), Color4B(220, 30, 30, 255)) << "the middle of the red line";
    EXPECT_EQ(at(image, 20, 60).a, 0) << "between the two dots";
    EXPECT_GT(at(image, 10, 60).a, 200) << "a dot";
    EXPECT_EQ(at(image, 10, 10).b, 220) << "the curve starts at its first point";
    // This is the centre of the third dab, 10 + 2·16 = 42. The blue curve crosses x 60 near y 26,
    // so nothing opaque lies underneath to raise the alpha above the pen's 128.
    Color4B green = at(image, 60, 42);
    EXPECT_NEAR(green.a, 128, 4) << "half opacity";
    EXPECT_EQ(at(image, 120, 20).a, 0) << "nothing far from the strokes";
}

TEST_F(PenGoldenTest, SeededRandomColoursAndRotations) {
    QZCanvas* c = canvas(kW, kH, brush(1.5f, Color3B::white(), 9));
    srand48(42);  // after the canvas reseeded the generator
    c->getPen()->setRandomPenColorEveryPoint(true);
    c->getPen()->setRandomPenRotate(true, 45);
    c->beginDraw();
    // From x 8 in steps of 9 this row has 13 dabs, the last at 116. Colours and rotations come
    // from one seeded sequence, so another random call, a different step or a changed order alters
    // every later dab in the picture.
    c->drawLine(Point(8, 70), Point(120, 70));
    c->endDraw();
    const Color3B list[] = {{250, 200, 0}, {0, 180, 250}, {240, 0, 160}};
    // The generator is not seeded again, so this row depends on how many numbers the first row
    // used up. The count has to match the length of the list.
    c->getPen()->setPenColorArray(list, 3);
    c->beginDraw();
    c->drawLine(Point(8, 30), Point(120, 30));
    c->endDraw();
    Image* image = picture(c);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "paint/pen_random_colours", kTolerance));
}

TEST_F(PenGoldenTest, AGradientRoundAClosedSmoothLoop) {
    QZCanvas* c = canvas(kW, kH, brush(1.5f, Color3B::white(), 2));
    const Color3B list[] = {{255, 0, 0}, {255, 220, 0}, {0, 160, 255}};
    c->getPen()->setPenColorArray(list, 3);
    c->getPen()->setSmoothPenColorEveryPoint(true, 20);
    c->getPen()->setSmoothPenColor(0, 0);
    // The last point repeats the first, which closes the loop.
    QZPointList loop{new Point(20, 48), new Point(64, 86), new Point(108, 48), new Point(64, 10),
                     new Point(20, 48)};
    c->beginDraw();
    c->drawSmoothLine(&loop, 0);
    c->endDraw();
    // The points were allocated with new for this list, so they are given back here, and only
    // after drawSmoothLine has finished reading them; the list itself lives on the stack.
    QZUtils::clearCcpArray(&loop);
    Image* image = picture(c);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "paint/pen_gradient", kTolerance));
    Color4B start = at(image, 20, 48);
    EXPECT_EQ(start.a, 255);
    // Ranges rather than an exact colour, because overlapping dabs of the gradient blend near the
    // start.
    EXPECT_GT(start.r, 200);
    EXPECT_LT(start.b, 60) << "the loop starts red";
    EXPECT_EQ(at(image, 64, 48).a, 0) << "the middle of the loop stays empty";
}

TEST_F(PenGoldenTest, TheEraserTakesAwayWhatLiesUnderItsDabs) {
    QZCanvas* c = canvas(kW, kH, brush(2, Color3B::white(), 2));
    // An opaque background, so erasing shows up as lost alpha. The 0.8 of green becomes 0.8·255 =
    // 204 in the pixel check below.
    c->clear(1, 0.8f, 0, 1);
    c->getPen()->setPenEraserMode(true);
    c->beginDraw();
    c->drawBezier(Point(10, 20), Point(50, 100), Point(80, -10), Point(118, 70));
    c->endDraw();
    // Must be switched off before the blue line, which would otherwise cut a second gap instead of
    // painting.
    c->getPen()->setPenEraserMode(false);
    c->getPen()->setPenColor(Color3B(0, 0, 200), 0);
    c->beginDraw();
    c->drawLine(Point(10, 85), Point(118, 85));  // drawing "over" again after erasing
    c->endDraw();
    Image* image = picture(c);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "paint/pen_eraser", kTolerance));
    // Alpha falls to 0, so the eraser removes the paint and does not cover it with a background
    // colour.
    EXPECT_EQ(at(image, 10, 20).a, 0) << "erased at the curve's start";
    EXPECT_EQ(at(image, 118, 5), Color4B(255, 204, 0, 255)) << "untouched background";
    EXPECT_EQ(at(image, 64, 85), Color4B(0, 0, 200, 255));
}

TEST_F(PenGoldenTest, BatchModeGivesTheSamePictureAsSingleDabs) {
    // Each call builds its own canvas and pen, so nothing carries over from the single-dab picture
    // to the batched one.
    auto draw = [&](bool batch) {
        QZCanvas* c = canvas(kW, kH, brush(1.2f, Color3B(90, 20, 200), 1));
        c->beginDraw();
        if (batch) c->beginBatch();
        c->drawBezier(Point(5, 5), Point(40, 120), Point(90, -30), Point(123, 90));
        c->drawLine(Point(5, 90), Point(123, 5));
        // The batch closes inside the pass, so dabs still waiting in a part-filled group are drawn
        // before endDraw.
        if (batch) c->endBatch();
        c->endDraw();
        return picture(c);
    };
    Image* single = draw(false);
    Image* batched = draw(true);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(batched, nullptr);
    // Guards against two pictures that agree because hardly anything was drawn.
    EXPECT_GT(paintedPixels(single), 500);
    // Both pictures are held to the same golden file instead of to each other, so a fault shared
    // by both modes is noticed too.
    EXPECT_TRUE(rendertest::matchesGolden(batched, "paint/pen_batch", kTolerance));
    EXPECT_TRUE(rendertest::matchesGolden(single, "paint/pen_batch", kTolerance)) << "single dabs";
}

}  // namespace
