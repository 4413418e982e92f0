// A real capture of a scene, framed by the snapshot layer with its five buttons and
// drawn as the screen shows it on headless GL (320 × 512 pixels showing 640 × 1024
// points of the 768 × 1024 design), compared with tests/golden/ui/snapshot/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CaptureFixture.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ResourcePack.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace {

constexpr int kTolerance = 3;

ZRSnapshotLayer* layerWithButtons() {
    ZRSnapshotLayer* layer = ZRSnapshotLayer::create();
    if (!layer) return nullptr;
    layer->addButton("button/snapshot/close.png", ZRSnapshotLayer::kCloseButtonTag, 1, 0, 0, nullptr, nullptr,
                     -200);
    for (const char* file : {"button/snapshot/facebook.png", "button/snapshot/contest.png",
                             "button/snapshot/email.png", "button/snapshot/photos.png"})
        layer->addButton(file, 100, 0.65f, 0, 0, "_", "selected", -200);
    return layer;
}

}  // namespace

TEST_F(CaptureTest, SnapshotFramesACapturedScene) {
    REQUIRE_CAPTURE_GL();
    ASSERT_TRUE(testsupport::useResourcePack());
    Scene* scene = Scene::create();
    Node* content = capturetest::markedScene();
    scene->addChild(content);
    ZRSnapshotLayer* layer = layerWithButtons();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer, 10000);

    ASSERT_TRUE(layer->snapShow(content, false, true));
    Texture2D* photo = layer->getPhotoSprite()->getTexture();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo, QZUtils::getLastScreenShotTexture());
    EXPECT_EQ(photo->getPixelsWide(), capturetest::kFrameWidth);
    EXPECT_EQ(photo->getPixelsHigh(), capturetest::kFrameHeight);

    Image* frame = capturetest::drawFrame(scene);
    ASSERT_NE(frame, nullptr);
    // The photo keeps the capture's orientation: the green mark at its bottom left,
    // the blue one at its top right, and the frame's cream card around it.
    EXPECT_TRUE(goldentest::matchesGolden(frame, "ui/snapshot/framed_photo", kTolerance));
}

TEST_F(CaptureTest, SnapshotFlashCoversTheScreenFirst) {
    REQUIRE_CAPTURE_GL();
    ASSERT_TRUE(testsupport::useResourcePack());
    Scene* scene = Scene::create();
    Node* content = capturetest::markedScene();
    scene->addChild(content);
    ZRSnapshotLayer* layer = layerWithButtons();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer, 10000);
    ASSERT_TRUE(layer->snapShow(content, true, true));
    Image* frame = capturetest::drawFrame(scene);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(frame, "ui/snapshot/camera_flash", kTolerance));
}

// A photo twice as tall as the screen: the frame would not fit, so the whole layer
// shrinks about the window's centre and the frame shows whole.
TEST_F(CaptureTest, SnapshotShrinksAFrameTallerThanTheScreen) {
    REQUIRE_CAPTURE_GL();
    ASSERT_TRUE(testsupport::useResourcePack());
    Image* tall = Image::create();
    ASSERT_TRUE(tall->initWithColor(320, 1024, Color4B(40, 120, 200, 255), false));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            tall->setPixel(x, 1023 - y, Color4B(0, 255, 0, 255));   // bottom left
            tall->setPixel(319 - x, y, Color4B(255, 255, 0, 255));  // top right
        }
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(tall));
    texture->autorelease();

    Scene* scene = Scene::create();
    scene->addChild(capturetest::markedScene());
    ZRSnapshotLayer* layer = layerWithButtons();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer, 10000);
    ASSERT_TRUE(layer->show(texture, false));
    EXPECT_LT(layer->getScaleX(), 0.51f);
    Image* frame = capturetest::drawFrame(scene);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(frame, "ui/snapshot/tall_photo", kTolerance));
}
