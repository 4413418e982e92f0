// Painting with the finger: touches through the engine's dispatcher reach the
// canvas, which claims them, draws, keeps the stroke in its own layer for a
// preview or smoothing, and reports the stroke's start, moves and end.
#include <string>
#include <vector>

#include "PaintFixture.h"
#include "RenderTestSupport.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"

using namespace platform;
using namespace painttest;

namespace {

// Turns the canvas's callbacks into a list of words, so a test can check order and number with one
// comparison. canvas must be set before the first touch, as it is what the sender is checked
// against.
class Listener : public Ref {
public:
    std::vector<std::string> events;
    QZCanvas* canvas = nullptr;
    bool drawingDuringBegan = false;
    void began(Node* sender, void* touch) {
        note("began", sender, touch);
        // Read inside the callback, because the question is whether the canvas already counts as
        // drawing when the start is reported.
        drawingDuringBegan = canvas && canvas->isTouchDrawing();
    }
    void beganAfter(Node* sender, void* touch) { note("after", sender, touch); }
    void drawing(Node* sender, void* touch) { note("move", sender, touch); }
    void end(Node* sender, void* touch) { note("end", sender, touch); }

private:
    void note(const char* what, Node* sender, void* touch) {
        // A wrong sender or a null touch is recorded as a word of its own, so the comparison with
        // the expected events fails without an extra check in each test.
        events.push_back(sender == canvas && touch ? what : "bad arguments");
    }
};

// No real scene is run: the tests call onEnter() and onExit() on the canvases by hand and feed
// touches straight to the dispatcher. entered_ lists the canvases that still owe an onExit().
class CanvasTouchTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to ask and
        // stop as well.
        if (IsSkipped()) return;
        dispatcher_ = Director::getInstance()->getTouchDispatcher();
    }
    void TearDown() override {
        // A canvas left entered would go on receiving touches in later tests. This runs before the
        // base class tears down what the canvases rely on.
        for (QZCanvas* c : entered_)
            c->onExit();
        entered_.clear();
        PaintTest::TearDown();
    }
    // A 64 × 48 canvas at the origin, in a scene, with a red 2 × 2 pen and the listener.
    QZCanvas* touchCanvas(bool preview = false, bool smooth = false, bool tapOnly = false,
                          QZPen* pen = nullptr) {
        if (!pen) {
            pen = QZPen::create(kDot);
            pen->setPenColor(Color3B(255, 0, 0), 0);
        }
        QZCanvas* c = canvas(64, 48, pen);
        c->setTouchDrawEnabled(true, preview, smooth, tapOnly);
        // The listener knows one canvas at a time, the one created last; events from an earlier
        // canvas would be recorded as "bad arguments".
        listener_.canvas = c;
        c->setOnTouchDrawBegan(&listener_, qzcanvastouch_selector(Listener::began));
        c->setOnTouchDrawBeganAfter(nullptr,
                                    qzcanvastouch_selector(Listener::beganAfter));  // keeps the target
        c->setOnTouchDrawing(&listener_, qzcanvastouch_selector(Listener::drawing));
        c->setOnTouchDrawEnd(&listener_, qzcanvastouch_selector(Listener::end));
        enter(c);
        return c;
    }
    void enter(QZCanvas* c) {
        c->onEnter();
        entered_.push_back(c);
    }
    Touch* down(float x, float y) {
        // A new id per finger contact. The touch is returned because its later moves and its end
        // must be sent with the same object.
        Touch* t = Touch::create(++id_, Point(x, y));
        dispatcher_->dispatch(TouchPhase::Began, {t});
        return t;
    }
    void move(Touch* t, float x, float y) {
        t->moveTo(Point(x, y));
        dispatcher_->dispatch(TouchPhase::Moved, {t});
    }
    void up(Touch* t) { dispatcher_->dispatch(TouchPhase::Ended, {t}); }
    // Needs at least one point, as the first is read without a check. A single point makes a tap:
    // down and up with no move between.
    void stroke(const std::vector<Point>& points) {
        Touch* t = down(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            move(t, points[i].x, points[i].y);
        up(t);
    }

    TouchDispatcher* dispatcher_ = nullptr;
    Listener listener_;
    std::vector<QZCanvas*> entered_;
    int id_ = 0;
};

TEST_F(CanvasTouchTest, AStrokeIsDrawnAndReportedInOrder) {
    QZCanvas* c = touchCanvas();
    Touch* t = down(10, 10);
    EXPECT_TRUE(c->isTouchDrawing());
    EXPECT_TRUE(listener_.drawingDuringBegan);
    move(t, 30, 10);
    move(t, 30, 30);
    up(t);
    EXPECT_FALSE(c->isTouchDrawing());
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"began", "after", "move", "move", "end"}));
    Image* image = picture(c);
    EXPECT_EQ(at(image, 20, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 30, 25), Color4B(255, 0, 0, 255));
    // Lies in the inner corner of the angle; paint here would mean that the ends had been joined
    // directly.
    EXPECT_EQ(at(image, 20, 25).a, 0);
    // A line from 10 to 30 with a 2-pixel dab covers pixels 9 to 30, which is 22. The two bands
    // share the 2 by 2 corner, so 44 + 44 - 4 gives 84.
    EXPECT_EQ(paintedPixels(image), 2 * 22 + 2 * 22 - 2 * 2) << "two 2-pixel bands, 22 long, crossing";
    EXPECT_FALSE(c->getChildren().empty());
}

TEST_F(CanvasTouchTest, TouchesAreClaimedOnlyWhenEnabledAndInside) {
    QZCanvas* c = touchCanvas();
    struct Case {
        const char* what;
        bool enabled, outside;
        Rect rect;
        Point at;
        bool drawn;
    } cases[] = {
        {"inside", true, false, Rect(0, 0, 64, 48), {5, 5}, true},
        {"on the edge", true, false, Rect(0, 0, 64, 48), {64, 48}, true},
        {"beside", true, false, Rect(0, 0, 64, 48), {70, 5}, false},
        {"outside allowed", true, true, Rect(20, 20, 10, 10), {5, 5}, true},
        {"custom rectangle", true, false, Rect(20, 20, 10, 10), {5, 5}, false},
        {"disabled", false, false, Rect(0, 0, 64, 48), {5, 5}, false},
    };
    for (const Case& k : cases) {
        // Paint and events of the previous case are wiped; otherwise a case that should draw
        // nothing would find its predecessor's marks.
        c->clear(0, 0, 0, 0);
        listener_.events.clear();
        c->setTouchDrawEnabled(k.enabled, false, false, false);
        c->setTouchDrawOutside(k.outside);
        c->setCustomizeTouchRect(k.rect);
        up(down(k.at.x, k.at.y));
        // Events and pixels are checked separately: a touch might be reported without drawing, or
        // draw without being reported.
        EXPECT_EQ(!listener_.events.empty(), k.drawn) << k.what;
        EXPECT_EQ(paintedPixels(picture(c)) > 0, k.drawn) << k.what;
    }
}

TEST_F(CanvasTouchTest, WithoutAPenATouchIsClaimedButNothingHappens) {
    QZCanvas* c = touchCanvas();
    c->setPen(nullptr);
    // Another canvas under it would draw if the touch got through.
    QZPen* pen = QZPen::create(kDot);
    QZCanvas* under = canvas(64, 48, pen);
    under->setTouchDrawEnabled(true, false, false, false);
    // The higher number puts this canvas after the first one in the order in which touches are
    // offered.
    under->setTouchDrawPriority(10);
    enter(under);
    stroke({{10, 10}, {20, 20}});
    EXPECT_TRUE(listener_.events.empty());
    EXPECT_FALSE(c->isTouchDrawing());
    EXPECT_EQ(paintedPixels(picture(c)), 0);
    EXPECT_EQ(paintedPixels(picture(under)), 0) << "swallowed";

    // A canvas that lets touches through shares them with the one under it.
    QZCanvas* through = QZCanvas::create();
    through->setCanvasSize(64, 48);
    through->swallowsTouches = false;
    through->setTouchDrawEnabled(true, false, false, false);
    // The first canvas would still swallow the touch, so it has to leave before the one that lets
    // touches through takes its place.
    c->onExit();
    // touchCanvas() entered c first, so it is the first element. It has already exited, and
    // TearDown must not call onExit() on it again.
    entered_.erase(entered_.begin());
    enter(through);
    stroke({{10, 10}, {20, 20}});
    EXPECT_GT(paintedPixels(picture(under)), 0);
}

TEST_F(CanvasTouchTest, TapOnlyDrawsTheFirstDabAndReportsNoMoves) {
    QZCanvas* c = touchCanvas(false, false, true);
    stroke({{10, 10}, {30, 10}, {40, 30}});
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"began", "after", "end"}));
    // One dab of 2 by 2 at the first point; the two moves neither paint nor report.
    EXPECT_EQ(paintedPixels(picture(c)), 4);
}

TEST_F(CanvasTouchTest, APreviewStrokeLeavesThePictureUnchanged) {
    QZCanvas* c = touchCanvas(true);
    c->clear(0, 0, 1, 1);
    Touch* t = down(10, 10);
    move(t, 40, 10);
    // Meanwhile the stroke shows in its own layer above the picture.
    RenderTexture* strokeLayer = nullptr;
    // The layer is found by its z order among the children. The cast is unchecked and holds
    // because the child at kZStroke is the canvas's render texture for strokes.
    for (Node* child : c->getChildren())
        if (child->getZOrder() == QZCanvas::kZStroke) strokeLayer = static_cast<RenderTexture*>(child);
    ASSERT_NE(strokeLayer, nullptr);
    EXPECT_TRUE(strokeLayer->isVisible());
    Image* layer = strokeLayer->newImage(true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(at(layer, 25, 10), Color4B(255, 0, 0, 255));
    // newImage() hands the image to the caller, who has to release it.
    layer->release();
    EXPECT_EQ(at(picture(c), 25, 10), Color4B(0, 0, 255, 255));
    up(t);
    EXPECT_FALSE(strokeLayer->isVisible());
    Image* image = picture(c);
    // Checked at the middle of the stroke and at its start, since the first dab comes from a
    // different event than the line.
    EXPECT_EQ(at(image, 25, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(image, 10, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(listener_.events.back(), "end");
}

TEST_F(CanvasTouchTest, FlipAndOffsetMoveWhereTheTouchDraws) {
    QZCanvas* c = touchCanvas();
    c->setTouchDrawFlipY(true);
    EXPECT_TRUE(c->isTouchDrawFlipY());
    // Flipping within the height of 48 turns y 48 into 0. The dab then covers rows -1 and 0, so
    // two of its four pixels are in the picture.
    up(down(10, 48));  // the top edge
    Image* image = picture(c);
    EXPECT_EQ(at(image, 9, 0), Color4B(255, 0, 0, 255)) << "drawn at y = 0";
    EXPECT_EQ(paintedPixels(image), 2) << "half the dab lies below the picture";

    c->clear(0, 0, 0, 0);
    c->setTouchDrawFlipY(false);
    c->setTouchDrawOffset(Point(5, -3));
    EXPECT_EQ(c->getTouchDrawOffset(), Point(5, -3));
    // The offset is added to the touch: (10, 20) plus (5, -3) is (15, 17).
    up(down(10, 20));
    EXPECT_EQ(at(picture(c), 15, 17), Color4B(255, 0, 0, 255));
}

TEST_F(CanvasTouchTest, SmoothingDropsShortMovesAndRedrawsTheStrokeThroughItsCorners) {
    QZCanvas* c = touchCanvas(false, true);
    Touch* t = down(10, 10);
    move(t, 12, 11);  // under 5 points: dropped, not reported
    // (12, 11) is about 2.2 and (13, 8) about 3.6 points away from the start at (10, 10). The list
    // of points therefore still holds only the start.
    move(t, 13, 8);
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"began", "after"}));
    EXPECT_EQ(c->getTouchDrawPoints()->size(), 1u);
    // A zigzag, sampled every 6 points as a finger gives it: the raw stroke has
    // sharp corners, the smoothed one rounds them.
    const Point zig[] = {{13, 8}, {23, 40}, {33, 8}, {43, 40}, {53, 8}, {58, 24}};
    std::vector<Point> path{{10, 10}};
    for (size_t i = 1; i < sizeof zig / sizeof zig[0]; ++i) {
        Point a = zig[i - 1], b = zig[i];
        // Rounding down keeps the steps at 6 points or more, above the limit of 5, so no move is
        // dropped. A leg from (13, 8) to (23, 40) is about 33.5 long and gives 5 steps of 6.7.
        int n = static_cast<int>(a.distance(b) / 6);
        for (int k = 1; k <= n; ++k)
            path.push_back(a + (b - a) * (static_cast<float>(k) / n));
    }
    // Starts at 1, because the first point of the path is the touch that is already down.
    for (size_t i = 1; i < path.size(); ++i)
        move(t, path[i].x, path[i].y);
    // Four legs of 5 steps, one of 2 and the start make 23 points. The list must hold just as many
    // after the end, so lifting the finger adds none and the dropped moves left no trace.
    const size_t moves = path.size();
    up(t);
    EXPECT_EQ(c->getTouchDrawPoints()->size(), moves);
    EXPECT_LT(c->getTouchDrawSmoothPoints()->size(), moves / 2) << "only the corners are kept";
    EXPECT_EQ(c->getTouchDrawSmoothPoints()->front()->x, 10);
    EXPECT_EQ(*c->getTouchDrawSmoothPoints()->back(), Point(58, 24));
    Image* image = picture(c);
    EXPECT_TRUE(rendertest::matchesGolden(image, "paint/canvas_smoothed_stroke", 3));
    EXPECT_EQ(at(image, 58, 24), Color4B(255, 0, 0, 255)) << "the stroke still ends at the last point";

    // The same finger path without smoothing leaves a different line.
    c->onExit();
    entered_.clear();
    QZCanvas* raw = touchCanvas();
    stroke(path);
    Image* rawImage = picture(raw);
    // Counts pixels that are painted in one picture and empty in the other, whatever their colour,
    // so only the shape of the line matters.
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if ((at(image, x, y).a > 0) != (at(rawImage, x, y).a > 0)) ++differing;
    EXPECT_GT(differing, 20);
}

TEST_F(CanvasTouchTest, ADoublePenStrokeStacksTheFirstBrushUnderTheSecond) {
    QZPenDouble* pen = QZPenDouble::create(kBrush, 255, kBrush);
    ASSERT_NE(pen, nullptr);
    // The first brush is set to 2.5 and the second to 1, so the wide blue one shows as a rim
    // around the narrow yellow one.
    pen->setPenSize(2.5f);
    pen->setPenColor(Color3B(0, 80, 200), 0);
    pen->getSecondPen()->setPenSize(1, 0);
    pen->getSecondPen()->setPenColor(Color3B(255, 255, 120), 0);
    pen->setDrawStep(2);
    QZCanvas* c = touchCanvas(false, false, false, pen);
    stroke({{8, 24}, {30, 40}, {56, 10}});
    Image* image = picture(c);
    EXPECT_TRUE(rendertest::matchesGolden(image, "paint/canvas_double_pen", 3));
    Color4B core = at(image, 30, 40);
    EXPECT_GT(core.r, 200) << "the second brush on top";
    // Six pixels above the turning point at (30, 40): beyond the narrow brush but within the wide
    // one, so blue outweighs red here.
    Color4B rim = at(image, 30, 46);
    EXPECT_GT(rim.b, rim.r) << "the first brush around it";
    EXPECT_FALSE(c->isTouchDrawing());
}

}  // namespace

namespace {

// A pen that turns with the stroke leaves its last dab when the line ends; with a
// stroke layer in between it must still land in the picture (or, for a preview,
// nowhere), and every render begun for it must be ended again.
TEST_F(CanvasTouchTest, AnAutoRotatingTapLandsInThePictureWhateverTheStrokeLayer) {
    struct Case {
        const char* what;
        bool preview, smooth;
        bool drawn;
    } cases[] = {
        {"plain", false, false, true},
        {"smoothed", false, true, true},
        {"preview", true, false, false},
    };
    for (const Case& k : cases) {
        QZPen* pen = QZPen::create(kDot);
        pen->setPenAutoRotate(true);
        QZCanvas* c = touchCanvas(k.preview, k.smooth, false, pen);
        // A tap has no moves, so this checks the dab left at the end of the line on its own.
        up(down(20, 20));
        EXPECT_EQ(paintedPixels(picture(c)) > 0, k.drawn) << k.what;
        // An unended render would go unnoticed in the pixel check, so the begin and end calls are
        // checked through isDrawing(), here for the picture and below for the other layers.
        EXPECT_FALSE(c->getRender()->isDrawing()) << k.what;
        for (Node* child : c->getChildren()) {
            // The pen is among the children too; the cast gives null for it and the check passes
            // over it.
            auto* rt = dynamic_cast<RenderTexture*>(child);
            EXPECT_TRUE(!rt || !rt->isDrawing()) << k.what;
        }
        // Leaves and forgets the canvas within the loop, so that the next case's touches reach
        // only its own canvas.
        c->onExit();
        entered_.clear();
    }
}

TEST_F(CanvasTouchTest, AnAutoRotatingDoublePenTapLeavesBothBrushesLastDabs) {
    for (bool preview : {false, true}) {
        QZPenDouble* pen = QZPenDouble::create(kDot, 255, kDot);
        ASSERT_NE(pen, nullptr);
        pen->setPenColor(Color3B(0, 0, 255), 0);
        pen->setPenAutoRotate(true);
        // The second pen has its own setting; turning it on for the first alone would not test the
        // last dab of both.
        pen->getSecondPen()->setPenAutoRotate(true);
        QZCanvas* c = touchCanvas(preview, false, false, pen);
        up(down(20, 20));
        Image* image = picture(c);
        if (preview) {
            EXPECT_EQ(paintedPixels(image), 0) << "a preview keeps nothing";
        } else {
            // The first brush is blue and the second was given no colour and paints white. White
            // at the centre means that the layers were put together in the right order.
            EXPECT_EQ(at(image, 20, 20), Color4B(255, 255, 255, 255)) << "the second brush on top";
            EXPECT_GE(paintedPixels(image), 4);
        }
        for (Node* child : c->getChildren()) {
            auto* rt = dynamic_cast<RenderTexture*>(child);
            EXPECT_TRUE(!rt || !rt->isDrawing());
            // Picks out the layers that are not the picture itself. One left visible after the
            // stroke would keep covering the picture.
            bool layerShown = rt && child->getZOrder() != QZCanvas::kZRender && rt->isVisible();
            EXPECT_FALSE(layerShown) << child->getZOrder();
        }
        c->onExit();
        entered_.clear();
    }
}

TEST_F(CanvasTouchTest, ContinuousLinesFromCodeGoThroughTheStrokeLayer) {
    QZCanvas* c = touchCanvas();
    c->clear(0, 0, 0, 0);
    // The continuous line encloses both begin and end pairs, so the two segments are one stroke.
    // The checks at (15, 5) and (25, 15) are the middles of the segments, so both reached the
    // picture.
    c->beginContinuousLine(false);
    c->beginDraw();
    c->drawLine(Point(5, 5), Point(25, 5));
    c->endDraw();
    c->beginDraw();
    c->drawLine(Point(25, 5), Point(25, 25));
    c->endDraw();
    c->endContinuousLine(true);
    Image* image = picture(c);
    EXPECT_EQ(at(image, 15, 5), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 25, 15), Color4B(255, 0, 0, 255));
    // A stroke ended without committing in preview mode is thrown away.
    QZCanvas* preview = touchCanvas(true);
    preview->beginContinuousLine(false);
    preview->beginDraw();
    preview->drawLine(Point(5, 5), Point(25, 5));
    preview->endDraw();
    preview->endContinuousLine(true);
    // The preview canvas gets the same kind of calls as the first one; only its preview setting
    // makes the result differ.
    EXPECT_EQ(paintedPixels(picture(preview)), 0);
}

}  // namespace

namespace {

TEST_F(CanvasTouchTest, ACancelledStrokeEndsLikeALiftedOne) {
    // With smoothing on, the stroke is kept in its own layer until it ends. A cancel that merely
    // stopped would lose it, so this is the setting that shows whether the stroke is finished
    // properly.
    QZCanvas* c = touchCanvas(false, true);
    Touch* t = down(10, 10);
    move(t, 30, 10);
    dispatcher_->dispatch(TouchPhase::Cancelled, {t});
    EXPECT_FALSE(c->isTouchDrawing());
    // The pen keeps a state of its own for the running line; left on, it would carry over into the
    // next stroke.
    EXPECT_FALSE(c->getPen()->isDrawContinuousLine());
    EXPECT_EQ(listener_.events.back(), "end");
    EXPECT_EQ(at(picture(c), 20, 10), Color4B(255, 0, 0, 255)) << "what was drawn stays";
}

TEST_F(CanvasTouchTest, TouchesAreReadInTheCanvassOwnSpace) {
    QZCanvas* c = touchCanvas();
    c->setPosition(Point(100, 50));
    // 105 - 100 and 55 - 50 give (5, 5). Read without the canvas's position, the touch would lie
    // outside the 64 by 48 picture.
    up(down(105, 55));  // (5, 5) of the picture
    Image* image = picture(c);
    EXPECT_EQ(at(image, 5, 5), Color4B(255, 0, 0, 255));
    EXPECT_EQ(paintedPixels(image), 4);
    // In the canvas's space this is (-10, 10). Read as raw coordinates it would be outside as
    // well, and the pixel count stays at the 4 of the first tap.
    up(down(90, 60));  // left of the canvas: not claimed
    EXPECT_EQ(paintedPixels(picture(c)), 4);
}

}  // namespace
