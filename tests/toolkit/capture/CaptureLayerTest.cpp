// A clipped interactive layer is drawn whole into a capture, and clipped again on
// the very next frame the screen shows.
#include "CaptureFixture.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

using namespace platform;
using capturetest::colourAt;
using capturetest::near;

namespace {

const Color4B kRed(255, 0, 0, 255), kYellow(255, 255, 0, 255);

// The marked scene with a clipped layer: a 300 × 200 yellow block at (200, 300)
// of which only the 100 × 100 box at (250, 350) shows on screen.
Scene* sceneWithClippedLayer() {
    Scene* scene = Scene::create();
    scene->addChild(capturetest::markedScene());
    QZLayer* layer = QZLayer::create();
    layer->setPosition(Point(200, 300));
    layer->addChild(LayerColor::create(kYellow, 300, 200));
    layer->setClipArea(Rect(50, 50, 100, 100), false);
    scene->addChild(layer);
    return scene;
}

// Design point → pixel of a 320 × 512 picture of the visible rectangle, top row first.
Color4B pixelAtDesign(const Image* image, float x, float y) {
    return image->getPixel(static_cast<int>((x - 64) * 0.5f), static_cast<int>(512 - y * 0.5f));
}

TEST_F(CaptureTest, AClippedLayerIsCapturedWholeAndClippedOnScreen) {
    REQUIRE_CAPTURE_GL();
    Scene* scene = sceneWithClippedLayer();
    scene->retain();  // drawing a frame resets the director and drains the pool
    ASSERT_NE(QZUtils::captureScreen(scene, true), nullptr);
    Image* captured = QZUtils::getLastScreenShotImage();
    ASSERT_NE(captured, nullptr);
    EXPECT_TRUE(near(pixelAtDesign(captured, 300, 400), kYellow));  // inside the clip box
    EXPECT_TRUE(near(pixelAtDesign(captured, 220, 320), kYellow));  // outside it
    EXPECT_TRUE(near(pixelAtDesign(captured, 480, 480), kYellow));
    EXPECT_TRUE(near(pixelAtDesign(captured, 520, 520), kRed));  // beyond the block
    EXPECT_TRUE(capturetest::matchesGolden(captured, "clipped_layer_captured_whole", 2));

    Image* frame = capturetest::drawFrame(scene);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(near(pixelAtDesign(frame, 300, 400), kYellow));
    EXPECT_TRUE(near(pixelAtDesign(frame, 220, 320), kRed));
    EXPECT_TRUE(near(pixelAtDesign(frame, 480, 480), kRed));
    EXPECT_FALSE(QZUtils::s_isCaptureScreen);
    scene->release();
}

}  // namespace
