/*
 * Puts the game on a view of a chosen pixel size and works its controls with touches given in
 * window pixels. A node's box goes to world space first, then through the view's viewport and
 * scale to window pixels, where the touch dispatcher takes it. The pixel conversion, the
 * visible-area checks and the quarter-size picture all read the view that useScreen gives the
 * director, so it has to run before them.
 */
#include "ScreenFixture.h"

#include <algorithm>

#include "RenderTestSupport.h"
#include "app/ScreenScale.h"
#include "game/Welcome.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZBase.h"

using namespace platform;

namespace screentest {

namespace {
constexpr float kEdgeSlack = 0.5f;  // points: rounding in the boxes' transforms
}

void ScreenFixture::useScreen(const Shape& shape) {
    // The screen as the game meets it at start-up; the salon is built again on it.
    GLView* view = GLView::createWithoutSurface(shape.width, shape.height);
    view->setDesignResolutionSize(768, 1024, kDesignPolicy);
    director()->setOpenGLView(view);
    // Needs the new view in the director, and is set before the salon is built. A visible width of
    // 768 gives 1; a cropped one of 576 gives 0.75.
    TO_SCALE_WIDTH = director()->getVisibleSize().width / 768;
    openSalon();
}

Rect ScreenFixture::worldBox(Node* node) {
    Rect box = node->boundingBox();
    Node* parent = node->getParent();
    if (!parent) return box;
    // All four corners are converted, since under a turned parent two opposite ones would not span
    // the box; the result is the upright rectangle around them.
    const Point corners[] = {box.origin, Point(box.getMaxX(), box.origin.y),
                             Point(box.origin.x, box.getMaxY()), Point(box.getMaxX(), box.getMaxY())};
    // Starts inside out, so the first corner sets all four bounds.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& corner : corners) {
        const Point p = parent->convertToWorldSpace(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Scales and shifts by the viewport, then flips y, as window pixels count down from the top. On a
// 2400x1080 frame with an 810-wide viewport at x 795, full height, design (384, 512) becomes
// (1200, 540).
Point ScreenFixture::toPixels(const Point& design) const {
    GLView* view = director()->getOpenGLView();
    const Rect& viewport = view->getViewPortRect();
    return Point(viewport.origin.x + design.x * view->getScaleX(),
                 view->getFrameSize().height - (viewport.origin.y + design.y * view->getScaleY()));
}

void ScreenFixture::expectInsideVisible(const Rect& box, const std::string& what) {
    const Rect visible = director()->getVisibleRect();
    EXPECT_GE(box.getMinX(), visible.getMinX() - kEdgeSlack) << what << " sticks out on the left";
    EXPECT_LE(box.getMaxX(), visible.getMaxX() + kEdgeSlack) << what << " sticks out on the right";
    EXPECT_GE(box.getMinY(), visible.getMinY() - kEdgeSlack) << what << " sticks out at the bottom";
    EXPECT_LE(box.getMaxY(), visible.getMaxY() + kEdgeSlack) << what << " sticks out at the top";
}

// A null node or one that takes no touches ends this check early, but the calling test goes on.
void ScreenFixture::expectReachable(Node* node, const std::string& what, bool wholeBox) {
    ASSERT_NE(node, nullptr) << what;
    const Rect box = worldBox(node);
    EXPECT_TRUE(node->isVisible()) << what;
    expectInsideVisible(wholeBox ? box : Rect(box.getMidX(), box.getMidY(), 0, 0), what);

    QZBase* base = QZBase::convertToQZBase(node);
    ASSERT_NE(base, nullptr) << what << " takes no touches";
    const Point pixel = toPixels(Point(box.getMidX(), box.getMidY()));
    const Size frame = director()->getOpenGLView()->getFrameSize();
    EXPECT_TRUE(pixel.x >= 0 && pixel.x <= frame.width && pixel.y >= 0 && pixel.y <= frame.height)
        << what << "'s centre is off the window";
    TouchDispatcher* touches = director()->getTouchDispatcher();
    // A fresh id for each touch keeps it apart from earlier ones.
    const int id = nextPixelTouchId_++;
    touches->handleTouchesBegin(1, &id, &pixel.x, &pixel.y);
    EXPECT_TRUE(base->getIsTouching()) << what << " does not get a finger put on its centre";
    // A cancelled tap still clicks: the node is off while the finger goes, so nothing is pressed.
    const bool enabled = base->isEnabled();
    base->setEnabled(false, false);
    touches->handleTouchesCancel(1, &id, &pixel.x, &pixel.y);
    // Puts back the state found, so a node that was disabled stays so.
    base->setEnabled(enabled, false);
    step(1.0f / 60);
}

void ScreenFixture::tapPixels(Node* node) {
    ASSERT_NE(node, nullptr);
    const Rect box = worldBox(node);
    tapWindowPixel(toPixels(Point(box.getMidX(), box.getMidY())));
}

// The finger goes down and up on the same pixel with no frame between; one frame then runs before
// the caller looks.
void ScreenFixture::tapWindowPixel(const Point& pixel) {
    TouchDispatcher* touches = director()->getTouchDispatcher();
    const int id = nextPixelTouchId_++;
    touches->handleTouchesBegin(1, &id, &pixel.x, &pixel.y);
    touches->handleTouchesEnd(1, &id, &pixel.x, &pixel.y);
    step(1.0f / 60);
}

// Shrinks the running scene itself for the drawing, about its lower left corner, and shifts it by
// a quarter of the viewport's origin.
Image* ScreenFixture::quarterScreen() {
    GLView* view = director()->getOpenGLView();
    const Size frame = view->getFrameSize();
    const Rect viewport = view->getViewPortRect();
    const int w = static_cast<int>(frame.width / 4), h = static_cast<int>(frame.height / 4);
    Scene* running = director()->getRunningScene();
    running->setScale(view->getScaleX() / 4);
    running->setAnchorPoint(Point(0, 0));
    running->setPosition(viewport.origin.x / 4, viewport.origin.y / 4);
    Image* image = rendertest::renderToImage(running, w, h, Color4F(0, 0, 0, 1));
    // Restored before the null check, so a failed drawing does not leave the scene shrunk.
    running->setScale(1.0f);
    running->setPosition(0, 0);
    if (!image) return nullptr;
    // The screen draws nothing outside the design's viewport: the bars stay black.
    const int left = static_cast<int>(viewport.origin.x / 4),
              right = static_cast<int>(viewport.getMaxX() / 4);
    const int bottom = static_cast<int>(viewport.origin.y / 4),
              top = static_cast<int>(viewport.getMaxY() / 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int up = h - 1 - y;  // the image's first row is the top
            // The right and top edges are exclusive: a viewport from x 795 to 1605 keeps columns
            // 198 to 400.
            if (x < left || x >= right || up < bottom || up >= top)
                image->setPixel(x, y, Color4B(0, 0, 0, 255));
        }
    return image;
}

// Both null returns come before the scene is replaced, so on failure the old one keeps running.
Welcome* ScreenFixture::openTitleScene() {
    Scene* next = Welcome::scene();
    if (!next) return nullptr;
    Welcome* welcome = dynamic_cast<Welcome*>(next->getChildren()[0]);
    if (!welcome) return nullptr;
    director()->replaceScene(next);
    step(1.0f / 60);
    run(0.6f);  // the play button has popped in
    return welcome;
}

}  // namespace screentest
