// Riders drawn on real GL: a tuft is combed from pointing right to pointing up after
// an accessory and a bubble were put on it, in a rider layer that is offset and
// scaled unlike the tufts. Both riders must show on the tuft's new place, turned
// with it; compared with tests/golden/riders/following.png and checked by pixel.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "game/Bubble.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Topper.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/PictureFolder.h"

using platform::Color4B;
using platform::Point;

namespace {

constexpr int kSize = 128;
const Color4B kTuft(150, 90, 40, 255), kBow(230, 40, 120, 255), kBubble(120, 200, 255, 255),
    kBackground(20, 20, 20, 255);

class RidersGolden : public testsupport::PictureFolderTest {
protected:
    void SetUp() override {
        if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
        ASSERT_NO_FATAL_FAILURE(PictureFolderTest::SetUp());
        writePicture("tuft.png", 80, 16, kTuft);
        writePicture("acc/bow.png", 12, 12, kBow);
        writePicture("haircut/bubble.png", 10, 10, kBubble);
    }
    static Color4B at(platform::Image* image, int x, int yUp) {  // y counted from the bottom
        const unsigned char* p = image->getData() + ((kSize - 1 - yUp) * kSize + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    HairInfo info_;
};

TEST_F(RidersGolden, RidersShowOnTheirTuftAfterItIsCombed) {
    platform::Node* scene = platform::LayerColor::create(kBackground, kSize, kSize);
    platform::Node* riders = platform::Node::create();
    riders->setPosition(Point(10, -6));
    riders->setScale(0.5f);
    scene->addChild(riders, 1);
    info_.normalAnchor = Point(0, 0.5f);
    info_.frontRiderLayer = riders;
    Hair* hair = Hair::create("tuft.png", &info_, true, 0);
    ASSERT_NE(hair, nullptr);
    hair->setAnchorPoint(info_.normalAnchor);
    hair->setPosition(Point(40, 24));
    hair->setRotation(0);  // pointing right at first
    scene->addChild(hair, 0);

    Topper* bow = Topper::create("acc/bow.png", nullptr);
    ASSERT_NE(bow, nullptr);
    riders->addChild(bow);
    ASSERT_TRUE(hair->checkTopperInHair(bow, hair->convertToWorldSpace(Point(70, 8))));
    Bubble* bubble = Bubble::create(hair);
    bubble->stopAllActions();  // fully grown
    bubble->setScale(1);
    bubble->setOpacity(255);
    riders->addChild(bubble, 100);
    bubble->setPositionInHair(Point(35, 8));
    bubble->setRotationInHair(30);  // its own angle, fixed for the picture

    hair->setRotation(-90);  // combed upwards
    bow->update(0);
    bubble->update(0);

    platform::Image* image = rendertest::renderToImage(scene, kSize, kSize);
    ASSERT_NE(image, nullptr);
    // The bow now sits 70 up the tuft, the bubble 35 up; nothing is left where they were.
    EXPECT_EQ(at(image, 40, 24 + 70), kBow);
    EXPECT_EQ(at(image, 40, 24 + 35), kBubble);
    EXPECT_EQ(at(image, 40 + 70, 24), kBackground);
    EXPECT_EQ(at(image, 40 + 35, 24), kBackground);
    EXPECT_TRUE(goldentest::matchesGolden(image, "riders/following", 2));
}

}  // namespace
