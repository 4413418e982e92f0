// A strip scrolled part way, drawn on real GL into a render texture and compared
// with tests/golden/scroll/clipped_strip.png: only the window shows items (cut at
// its edges) and the colour background stays inside the clip too; a vertical strip
// is cut the same way at the top and bottom of its window.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "toolkit/QZLayer.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace {

constexpr int kTolerance = 2;
const Color4B kGrey(40, 40, 40, 255);
const Color4B kColors[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                           Color4B(255, 255, 0, 255), Color4B(255, 0, 255, 255)};

// Items of 50-point slots: layers anchored at their corner holding a 40 × 30 block.
QZScrollItemArray* blocks(int count, bool horizontal) {
    QZScrollItemArray* array = QZScrollItemArray::create();
    for (int i = 0; i < count; ++i) {
        QZLayer* layer = QZLayer::create();
        layer->setAnchorPoint(Point(0, 0));
        layer->setPosition(horizontal ? 0 : 25, horizontal ? 25 : 0);
        Sprite* block = Sprite::createWithTexture(rendertest::solidTexture(kColors[i % 5], 40, 30));
        block->setAnchorPoint(Point(0, 0));
        layer->addChild(block);
        array->addObject(QZScrollItem::create(layer, horizontal ? 50 : 90, horizontal ? 80 : 50));
    }
    return array;
}

class ScrollClipGolden : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    }
    AutoreleasePool pool_;
};

}  // namespace

TEST_F(ScrollClipGolden, OnlyTheWindowShowsItems) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(kGrey, 160, 120));
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->initWithItems(blocks(5, true), Rect(20, 10, 120, 80), nullptr, false, nullptr, nullptr);
    strip->setBackgroundColor(Color3B(0, 80, 120));
    strip->setPosition(-35, 0);  // item 0 cut at the left edge, item 2 at the right
    root->addChild(strip);

    Image* image = rendertest::renderToImage(root, 160, 120);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "scroll/clipped_strip", kTolerance));
    // Outside the window only the grey shows, inside it the background colour (rows from the top).
    const Color4B outside = image->getPixel(5, 119 - 60);
    EXPECT_NEAR(outside.r, 40, kTolerance);
    EXPECT_NEAR(outside.b, 40, kTolerance);
    const Color4B background = image->getPixel(100, 119 - 15);
    EXPECT_NEAR(background.b, 120, kTolerance);
}

TEST_F(ScrollClipGolden, AVerticalStripIsCutAtTheTopAndBottomOfItsWindow) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(kGrey, 160, 120));
    QZVScrollLayer* strip = QZVScrollLayer::create();
    strip->initWithItems(blocks(5, false), Rect(20, 10, 120, 100), nullptr, false, nullptr, nullptr);
    strip->showPage(1, true, false);
    EXPECT_FLOAT_EQ(strip->getPosition().y, 100);
    strip->setPositionY(125);  // item 2 cut at the top edge, item 4 at the bottom
    root->addChild(strip);

    Image* image = rendertest::renderToImage(root, 160, 120);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "scroll/vertical_page", kTolerance));
}
