// Clipping layers drawn on real GL into a render texture and compared with
// tests/golden/toolkit/nested_clip.png: a clipped layer inside another draws only
// where both boxes allow, the outer box comes back for what the outer layer draws
// after it, and drawing after the outer layer is whole again. While a capture
// draws, nothing is clipped.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/ScissorState.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

constexpr int kTolerance = 2;

const Color4B kGrey(40, 40, 40, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kYellow(255, 255, 0, 255),
    kBlue(0, 0, 255, 255);

Sprite* solid(const Color4B& color, int w, int h, float x, float y) {
    Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(color, w, h));
    s->setPosition(x, y);
    return s;
}

// grey background
// outer layer, clipped to (8, 8, 40, 40) in its own space:
//     red square over everything
//     inner layer at (16, 16), clipped to (0, 0, 40, 16): a green square over everything
//     a yellow bar across y 40…48, after the inner layer
// a blue square at the bottom right, after the outer layer
Node* nestedClipScene(QZLayer** outerOut = nullptr, QZLayer** innerOut = nullptr) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(kGrey, 64, 64));
    QZLayer* outer = QZLayer::create();
    outer->setClipArea(Rect(8, 8, 40, 40), false);
    outer->addChild(solid(kRed, 64, 64, 32, 32));
    QZLayer* inner = QZLayer::create();
    inner->setPosition(16, 16);
    inner->setClipArea(Rect(0, 0, 40, 16), false);
    inner->addChild(solid(kGreen, 64, 64, 16, 16));
    outer->addChild(inner);
    outer->addChild(solid(kYellow, 56, 8, 32, 44));
    root->addChild(outer);
    root->addChild(solid(kBlue, 8, 8, 60, 4));
    if (outerOut) *outerOut = outer;
    if (innerOut) *innerOut = inner;
    return root;
}

void expectPixel(Image* image, int x, int yFromBottom, const Color4B& expected) {
    ASSERT_NE(image, nullptr);
    Color4B a = image->getPixel(x, 63 - yFromBottom);
    EXPECT_NEAR(a.r, expected.r, kTolerance) << "at " << x << "," << yFromBottom;
    EXPECT_NEAR(a.g, expected.g, kTolerance) << "at " << x << "," << yFromBottom;
    EXPECT_NEAR(a.b, expected.b, kTolerance) << "at " << x << "," << yFromBottom;
}

class ClipGolden : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    }
    void TearDown() override { QZUtils::s_isCaptureScreen = false; }
    AutoreleasePool pool_;
};

}  // namespace

TEST_F(ClipGolden, NestedLayersIntersectAndRestoreTheOuterBox) {
    QZLayer* outer = nullptr;
    QZLayer* inner = nullptr;
    Node* scene = nestedClipScene(&outer, &inner);
    Image* image = rendertest::renderToImage(scene, 64, 64);
    EXPECT_EQ(outer->getScissorRect(), Rect(8, 8, 40, 40));
    EXPECT_EQ(inner->getScissorRect(), Rect(16, 16, 40, 16));
    EXPECT_FALSE(ScissorState::isEnabled()) << "off again after the outer layer";

    expectPixel(image, 4, 4, kGrey);      // outside every box
    expectPixel(image, 10, 10, kRed);     // outer box only
    expectPixel(image, 20, 20, kGreen);   // both boxes
    expectPixel(image, 52, 20, kGrey);    // the inner box reaches past the outer one: cut
    expectPixel(image, 20, 36, kRed);     // above the inner box, inside the outer
    expectPixel(image, 20, 44, kYellow);  // drawn after the inner layer: the outer box again
    expectPixel(image, 52, 44, kGrey);
    expectPixel(image, 60, 4, kBlue);  // after the outer layer: whole
    EXPECT_TRUE(rendertest::matchesGolden(image, "toolkit/nested_clip", kTolerance));
}

TEST_F(ClipGolden, ACaptureDrawsClippedLayersWhole) {
    Node* scene = nestedClipScene();
    QZUtils::s_isCaptureScreen = true;
    Image* image = rendertest::renderToImage(scene, 64, 64);
    QZUtils::s_isCaptureScreen = false;
    expectPixel(image, 4, 4, kGreen);  // the inner layer's square covers everything
    expectPixel(image, 52, 20, kGreen);
    expectPixel(image, 54, 44, kYellow);  // past the outer box
    expectPixel(image, 60, 4, kBlue);
}
