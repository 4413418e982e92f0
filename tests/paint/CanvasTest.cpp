// The canvas drawn from code: its size and the picture kept across a resize,
// drawing with and without a pen, sprites, clearing, cloning, and the corners
// chosen for a smoothed stroke.
#include <cmath>

#include "PaintFixture.h"
#include "RenderTestSupport.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"

using namespace platform;
using namespace painttest;

namespace {

class CanvasTest : public PaintTest {
protected:
    // A failed ASSERT can only leave a function that returns nothing, so this one uses EXPECT and
    // guards the pointer itself. The brush covers 2 by 2 pixels, which the pixel counts in these
    // tests build on.
    QZPen* dot(const Color3B& colour = Color3B(255, 0, 0)) {
        QZPen* pen = QZPen::create(kDot);
        EXPECT_NE(pen, nullptr);
        if (pen) pen->setPenColor(colour, 0);
        return pen;
    }
};

TEST_F(CanvasTest, StartsWithoutSizeAndPictureAndDrawingIsThenHarmless) {
    QZCanvas* c = QZCanvas::create();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getCanvasSize(), Size(0, 0));
    EXPECT_EQ(c->getRender(), nullptr);
    EXPECT_EQ(c->getCanvasSprite(), nullptr);
    EXPECT_EQ(c->getCanvasImageNew(), nullptr);
    // The pen is set so that the missing picture is the only reason for nothing being drawn.
    c->setPen(dot());
    c->beginDraw();
    c->drawLine(Point(0, 0), Point(5, 5));
    c->endDraw();
    c->clear(1, 1, 1, 1);
    c->pushUndo();
    // False because pushUndo() had no picture to keep.
    EXPECT_FALSE(c->undo());
}

TEST_F(CanvasTest, ASizeNoPictureCanHaveLeavesTheCanvasWithoutOne) {
    // The canvas keeps the size it was given even though no picture could be made for it: the
    // refused -5 below leaves 20000 by 4 in place.
    QZCanvas* c = canvas(20000, 4, dot());
    EXPECT_EQ(c->getRender(), nullptr) << "beyond the largest texture";
    c->beginDraw();
    c->drawLine(Point(0, 0), Point(9, 0));
    c->endDraw();
    // Undo is switched on with room for two steps, so it is the missing picture that keeps
    // pushUndo() from storing anything.
    c->enableUndo(true, 2);
    c->pushUndo();
    EXPECT_FALSE(c->isUndoAble());
    c->setCanvasSize(-5, 10);
    EXPECT_EQ(c->getCanvasSize(), Size(20000, 4)) << "a negative size is refused";
    // A failed size is not final: a later size that works brings a picture, and it starts empty.
    c->setCanvasSize(8, 8);
    ASSERT_NE(c->getRender(), nullptr);
    EXPECT_EQ(paintedPixels(picture(c)), 0);
}

TEST_F(CanvasTest, TheRenderCoversTheCanvasAndASameSizeChangesNothing) {
    QZCanvas* c = canvas(31, 20, dot());
    RenderTexture* render = c->getRender();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getPixelsWide(), 31);
    // 31 / 2 is 15 and 20 / 2 is 10. A position of 15.5 would put the picture between pixels.
    EXPECT_EQ(render->getPosition(), Point(15, 10)) << "integer halves";
    EXPECT_EQ(c->getContentSize(), Size(31, 20));
    EXPECT_EQ(c->getTouchRect(), Rect(0, 0, 31, 20));
    // The custom rectangle serves as a marker: it survives setting the same size, which shows that
    // nothing was rebuilt, and is lost with a new size.
    c->setCustomizeTouchRect(Rect(5, 5, 10, 10));
    c->setCanvasSize(31, 20);
    EXPECT_EQ(c->getRender(), render) << "the same picture";
    EXPECT_EQ(c->getTouchRect(), Rect(5, 5, 10, 10));
    c->setCanvasSize(40, 20);
    EXPECT_EQ(c->getTouchRect(), Rect(0, 0, 40, 20)) << "a new size resets the touch rectangle";
    EXPECT_EQ(c->getChildrenCount(), 3u) << "picture, stroke layer and pen";
}

TEST_F(CanvasTest, AResizeKeepsThePictureCentredAndUpright) {
    QZCanvas* c = canvas(20, 20, dot());
    c->beginDraw();
    c->drawPoint(Point(4, 15));  // a mark near the top left
    c->endDraw();
    c->setCanvasSize(40, 30);  // 10 more on each side across, 5 up and down
    Image* image = picture(c);
    ASSERT_NE(image, nullptr);
    // The dab at (4, 15) covers x 3 to 4 and y 14 to 15. Growing from 20 by 20 to 40 by 30 shifts
    // it by (10, 5), to x 13 to 14 and y 19 to 20; a flipped copy would miss these rows.
    EXPECT_EQ(at(image, 13, 19), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 14, 20), Color4B(255, 0, 0, 255));
    EXPECT_EQ(paintedPixels(image), 4);
    // Going from 40 to 10 across cuts 15 off each side, so the mark at x 13 to 14 would land at -2
    // to -1.
    c->setCanvasSize(10, 10);  // cropped: the mark falls outside
    EXPECT_EQ(paintedPixels(picture(c)), 0);
}

TEST_F(CanvasTest, CodeDrawingGoesToThePictureOnlyWithAPen) {
    QZCanvas* c = canvas(16, 16);
    // Everything between beginDraw() and endDraw() is dropped while there is no pen, yet the pair
    // stays balanced, as the same canvas draws normally below.
    c->beginDraw();
    c->drawLine(Point(2, 2), Point(12, 2));
    c->drawBezier(Point(2, 2), Point(5, 9), Point(9, 9), Point(12, 2));
    c->endDraw();
    EXPECT_EQ(paintedPixels(picture(c)), 0);
    c->setPen(dot());
    c->beginDraw();
    c->drawLine(Point(2, 2), Point(12, 2));
    c->endDraw();
    Image* image = picture(c);
    EXPECT_EQ(at(image, 1, 1), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 12, 2), Color4B(255, 0, 0, 255));
    // Twelve columns by two rows. The band starts at x 1 and not 2 because the dab extends one
    // pixel below its centre coordinate.
    EXPECT_EQ(paintedPixels(image), 24) << "a 2-pixel band from x 1 to 12";
    c->endDraw();  // one end too many: logged, nothing else
}

TEST_F(CanvasTest, SetPenReplacesTheChildAndANullPenRemovesIt) {
    QZCanvas* c = canvas(8, 8);
    QZPen* first = dot();
    c->setPen(first);
    // Setting the pen it already has must not detach it.
    c->setPen(first);
    EXPECT_EQ(first->getParent(), c);
    EXPECT_EQ(first->getZOrder(), QZCanvas::kZPen);
    QZPen* second = dot();
    c->setPen(second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(c->getPen(), second);
    c->setPen(nullptr);
    EXPECT_EQ(c->getPen(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    // A pen is one canvas's: another canvas cannot take it away.
    c->setPen(second);
    // The pen belongs to the first canvas, so the second one refuses it and also keeps the pen it
    // had, instead of ending up with none.
    QZCanvas* other = canvas(8, 8, first);
    other->setPen(second);
    EXPECT_EQ(other->getPen(), first);
    EXPECT_EQ(second->getParent(), c);
    EXPECT_EQ(c->getPen(), second);
}

TEST_F(CanvasTest, SpritesAndClearsGoIntoThePicture) {
    QZCanvas* c = canvas(16, 16);
    c->clear(0, 0, 1, 1);
    Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(Color4B(0, 255, 0, 255), 4, 4));
    // 4 by 4 pixels centred on (8, 8) cover 6 to 9 on both axes, so (10, 10) is the first pixel
    // outside and still blue.
    c->drawSprite(s, Point(8, 8));
    EXPECT_EQ(s->getParent(), nullptr);
    Image* image = picture(c);
    EXPECT_EQ(at(image, 6, 6), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(image, 9, 9), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(image, 10, 10), Color4B(0, 0, 255, 255));
    // A sprite that already belongs somewhere is not taken away from its parent.
    Node* holder = Node::create();
    holder->addChild(s);
    // Refused because the sprite has a parent: the pixel at (2, 2) keeps the background and the
    // sprite stays with its holder.
    c->drawSprite(s, Point(2, 2));
    EXPECT_EQ(s->getParent(), holder);
    EXPECT_EQ(at(picture(c), 2, 2), Color4B(0, 0, 255, 255));
}

TEST_F(CanvasTest, ARandomBackgroundComesFromTheListOrTheGenerator) {
    QZCanvas* c = canvas(4, 4);
    const Color3B list[] = {{255, 0, 0}, {0, 255, 0}};
    c->setRandomCanvasColorArray(list, 2);
    // The choice is random, so the loop checks only that the colour is one from the list, not
    // which one or how often.
    for (int i = 0; i < 6; ++i) {
        c->clearWithRandomColor();
        Color4B px = at(picture(c), 1, 1);
        EXPECT_TRUE(px == Color4B(255, 0, 0, 255) || px == Color4B(0, 255, 0, 255));
    }
    c->releaseRandomCanvasColorArray();
    // The same seed before the call and before the calculation replays the same numbers. lrand48()
    // gives values below 2 to the power 31, so the division maps them to 0 to 1; they are drawn in
    // the order red, green, blue. The tolerance of 1 allows for rounding to a byte.
    srand48(3);
    c->clearWithRandomColor();
    srand48(3);
    float r = lrand48() / 2147483648.0f, g = lrand48() / 2147483648.0f, b = lrand48() / 2147483648.0f;
    Color4B px = at(picture(c), 1, 1);
    EXPECT_NEAR(px.r, r * 255, 1);
    EXPECT_NEAR(px.g, g * 255, 1);
    EXPECT_NEAR(px.b, b * 255, 1);
    EXPECT_EQ(px.a, 255);
}

TEST_F(CanvasTest, CloneToCopiesThePictureCentredAndAPenLikeThisOne) {
    QZCanvas* a = canvas(20, 20, dot(Color3B(0, 0, 255)));
    a->getPen()->setPenSize(2, 0);
    a->beginDraw();
    a->drawPoint(Point(4, 15));
    a->endDraw();
    QZCanvas* b = canvas(20, 20);
    b->clear(1, 1, 1, 1);  // replaced, not drawn over
    a->cloneTo(b);
    // Both canvases are 20 by 20, so centring shifts nothing and the dab stays at x 3 to 4, y 14
    // to 15. The transparent pixel at (10, 2) shows that the white fill is gone.
    Image* image = picture(b);
    EXPECT_EQ(at(image, 3, 14), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(image, 10, 2).a, 0);
    ASSERT_NE(b->getPen(), nullptr);
    EXPECT_NE(b->getPen(), a->getPen());
    EXPECT_EQ(b->getPen()->getPenColor(0), Color3B(0, 0, 255));
    EXPECT_EQ(b->getPen()->getPenSize(0), 2);
    // Without a pen on the source the target loses its own: cloning carries over the absence of a
    // pen too.
    a->setPen(nullptr);
    a->cloneTo(b);
    EXPECT_EQ(b->getPen(), nullptr);
    a->cloneTo(nullptr);
}

TEST(CanvasKeyPoints, KeepTheEndsAndTheSharpestCornerOfEachTurn) {
    // "an L" keeps the corner at (18, 0) as well as the ends. The wiggle also changes direction,
    // but only by one point over steps of two, and keeps nothing but its ends.
    struct Case {
        const char* what;
        std::vector<Point> stroke;
        std::vector<Point> keys;
    } cases[] = {
        {"empty", {}, {}},
        {"two points", {{0, 0}, {30, 5}}, {{0, 0}, {30, 5}}},
        {"straight", {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {30, 0}}, {{0, 0}, {30, 0}}},
        {"an L",
         {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {18, 6}, {18, 12}, {18, 18}, {18, 24}},
         {{0, 0}, {18, 0}, {18, 24}}},
        {"a short wiggle", {{0, 0}, {2, 1}, {4, 0}, {6, 1}, {8, 0}}, {{0, 0}, {8, 0}}},
    };
    for (const Case& c : cases) {
        // The point (99, 99) would appear as an extra key if the function appended to the list
        // instead of emptying it.
        QZPointList src, dst{new Point(99, 99)};  // dst is emptied first
        for (const Point& p : c.stroke)
            src.push_back(new Point(p));
        QZCanvas::computeBezierCurveKeyPoint(&src, &dst);
        // The lists hold pointers, and comparing those would compare addresses. The values are
        // copied out before the lists are cleared.
        std::vector<Point> got;
        for (Point* p : dst)
            got.push_back(*p);
        EXPECT_EQ(got, c.keys) << c.what;
        QZUtils::clearCcpArray(&src);
        QZUtils::clearCcpArray(&dst);
    }
}

}  // namespace
