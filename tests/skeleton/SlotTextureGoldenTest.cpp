// Replaced slot pictures drawn on real GL (headless EGL) into a render texture and
// compared with tests/golden/skeleton/: a four-colour picture stretched over the
// body's place, a plain one over the turned arm, the hand left as the skeleton has it.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "tests/skeleton/SkeletonTestSupport.h"

using namespace platform;
using namespace skeltest;

namespace {

constexpr int kTolerance = 3;

class SlotTextureGoldenTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_GL(); }
    void TearDown() override {
        Director::resetForTests();
        pool_.drain();
    }
    AutoreleasePool pool_;
};

TEST_F(SlotTextureGoldenTest, ReplacedPicturesFillTheSetupPlaces) {
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas());
    ASSERT_NE(node, nullptr);
    node->setPosition(24, 12);
    node->setScale(2);
    // 8 × 8 quadrants shown over the 16 × 16 body: each quadrant becomes 16 × 16 pixels.
    ASSERT_TRUE(node->setSlotTexture("body", rendertest::quadrantTexture(8, 8)));
    ASSERT_TRUE(node->setSlotTexture("arm", rendertest::solidTexture(Color4B(255, 200, 0, 255), 4, 4)));

    Image* image = rendertest::renderToImage(node, 64, 64);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "skeleton/replaced_slot_picture", kTolerance));

    // Spot checks that say what the golden shows (first row at the top).
    auto at = [&](int x, int y) { return image->getPixel(x, 63 - y); };
    EXPECT_EQ(at(12, 36), Color4B(255, 0, 0, 255)) << "body, top left quadrant";
    EXPECT_EQ(at(27, 14), Color4B(255, 255, 255, 255)) << "body, bottom right, beside the arm";
    EXPECT_EQ(at(12, 16), Color4B(0, 0, 255, 255)) << "body, bottom left";
    EXPECT_EQ(at(60, 4).a, 0) << "nothing drawn far from the skeleton";
    Color4B arm = at(40, 28);
    EXPECT_EQ(arm, Color4B(255, 200, 0, 255)) << "the arm's plain picture, turned with its bone";
}

TEST_F(SlotTextureGoldenTest, ClearedSlotDrawsNothing) {
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas());
    ASSERT_NE(node, nullptr);
    node->setPosition(24, 12);
    node->setScale(2);
    ASSERT_TRUE(node->setSlotTexture("body", rendertest::quadrantTexture(8, 8)));
    node->clearSlotTexture("body");
    Image* image = rendertest::renderToImage(node, 64, 64);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(12, 63 - 36).a, 0);
    EXPECT_EQ(image->getPixel(27, 63 - 14).a, 0);
}

}  // namespace
