// The tip banner: slides in from the left to its place, is found again by its
// tag, answers whether a given picture is showing, and slides out to the right.
#include <gtest/gtest.h>

#include "NodeFixture.h"
#include "app/ScreenScale.h"
#include "game/Common.h"
#include "platform/render/nodes/Sprite.h"
#include "toolkit/QZSprite.h"

using namespace platform;
using nodetest::textureOf;

namespace {

// Checks the tip banner through Common's static calls, finding its sprite under tag 3456 in the
// fixture's scene. The last shown file name and the width scale are globals shared between tests,
// so SetUp sets both before a tip is shown. The first test follows one sprite through show,
// replacement, sliding out and immediate hiding; the second passes missing pictures, null names
// and null parents.
class TipTest : public nodetest::NodeFixture {
protected:
    void SetUp() override {
        NodeFixture::SetUp();
        // The name is static and outlives a test; the second test expects it empty after refused
        // calls.
        Common::s_lastShowTipFileName.clear();
        // A value other than 1 lets the scale check prove that the tip takes its scale from here.
        TO_SCALE_WIDTH = 1.5f;
    }
    void TearDown() override {
        TO_SCALE_WIDTH = 1.0f;
        NodeFixture::TearDown();
    }
};

}  // namespace

TEST_F(TipTest, SlidesInToItsPlaceAndOutToTheRight) {
    Node* parent = scene();
    EXPECT_FALSE(Common::isTipShowing(parent, nullptr));
    Common::showTip(parent, "pic/a.png", 100, 0, 1);
    auto* tip = dynamic_cast<QZSprite*>(parent->getChildByTag(3456));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getZOrder(), 10001);
    EXPECT_FLOAT_EQ(tip->getScale(), 1.5f);
    // The slide starts off screen at x -300; the third argument, 100, is already the height.
    EXPECT_EQ(tip->getPosition(), Point(-300, 100));
    EXPECT_EQ(Common::s_lastShowTipFileName, "pic/a.png");
    EXPECT_TRUE(Common::isTipShowing(parent, nullptr));
    EXPECT_TRUE(Common::isTipShowing(parent, "pic/a.png"));
    EXPECT_FALSE(Common::isTipShowing(parent, "pic/b.png"));
    run(0.4f);
    EXPECT_EQ(tip->getPosition(), Point(384, 100)) << "x 0 centres it";

    // The same sprite takes the next picture and place.
    Common::showTip(parent, "pic/b.png", 50, 200, 1);
    EXPECT_EQ(parent->getChildByTag(3456), tip);
    EXPECT_EQ(tip->getTexture(), textureOf("pic/b.png"));
    EXPECT_TRUE(Common::isTipShowing(parent, "pic/b.png"));
    run(0.4f);
    EXPECT_EQ(tip->getPosition(), Point(200, 50));

    Common::hideTip(parent, true);
    EXPECT_TRUE(tip->isVisible()) << "hides at the end of the slide";
    run(0.4f);
    EXPECT_FALSE(tip->isVisible());
    // The slide ends 300 past the 768 wide view, at x 1068, with the height unchanged.
    EXPECT_EQ(tip->getPosition(), Point(768 + 300, 50));
    EXPECT_FALSE(Common::isTipShowing(parent, nullptr));

    Common::showTip(parent, "pic/a.png", 10, 0, 1);
    run(0.4f);
    Common::hideTip(parent, false);
    // Without animation the tip is hidden before any frame has run.
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TipTest, MissingPicturesAndParentsShowNothing) {
    ScopedLogCapture log;
    Common::showTip(scene(), "pic/missing.png", 100, 0, 1);
    // A picture that can't be loaded must not leave an empty sprite under the tag.
    EXPECT_EQ(scene()->getChildByTag(3456), nullptr);
    EXPECT_FALSE(Common::isTipShowing(scene(), nullptr));
    Common::showTip(nullptr, "pic/a.png", 100, 0, 1);
    Common::showTip(scene(), nullptr, 100, 0, 1);
    Common::hideTip(nullptr, true);
    EXPECT_FALSE(Common::isTipShowing(nullptr, nullptr));
    EXPECT_TRUE(Common::s_lastShowTipFileName.empty());

    // An existing tip keeps its picture when the new one is missing.
    Common::showTip(scene(), "pic/a.png", 100, 0, 1);
    Common::showTip(scene(), "pic/missing.png", 100, 0, 1);
    auto* tip = static_cast<Sprite*>(scene()->getChildByTag(3456));
    EXPECT_EQ(tip->getTexture(), textureOf("pic/a.png"));
    EXPECT_TRUE(Common::isTipShowing(scene(), "pic/a.png"));
}
