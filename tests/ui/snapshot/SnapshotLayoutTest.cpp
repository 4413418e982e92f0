// Where the snapshot layer puts the frame, the close button, the photo and the
// button row for portrait, landscape and square windows, for photos that fit and
// for photos whose frame would be larger than the screen.
#include <gtest/gtest.h>

#include "SnapshotFixture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;
using snapshottest::sizedTexture;
using snapshottest::SnapshotFixture;

namespace {

// Tolerance in points for positions and in plain units for scales; the layer's own scale is held
// to a tighter 1e-4.
constexpr float kEps = 0.01f;

// One row of the table: the window, design and photo sizes go in, and the remaining fields are
// what the layer must answer.
struct LayoutCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    float windowW, windowH, designW, designH;
    int textureW, textureH;
    // The two axes differ because the frame is stretched to the photo's shape. In "portrait" it is
    // 1009 points tall, hence 1009 / 1024, while its width stays at 768.
    float frameScaleX, frameScaleY;
    Point closeAnchor, closeAt;
    // The photo's top edge is its y position, as its anchor is (0.5, 1). In "portrait" the margin
    // above equals the one at each side: (768 - 16 - 614.4) / 2 = 68.8, and 1016.5 - 68.8 = 947.7.
    float photoScale, photoTop;
    // 1 when the frame fits, otherwise the visible extent over the frame's: "portrait_too_tall"
    // has a 2033 point frame on 1024 points, about 0.504.
    float layerScale;
};

// Worked by hand from the frame picture's 768 × 1024 points.
const LayoutCase kLayouts[] = {
    {"portrait", 768, 1024, 768, 1024, 768, 1024, 1.0f, 1009.0f / 1024, Point(1, 1), Point(763, 1016.5f),
     0.8f, 947.7f, 1.0f},
    // No border: a 320 × 512 screen shows 640 × 1024 of the design, the capture has its pixels.
    {"portrait_cropped", 320, 512, 768, 1024, 320, 512, 640.0f / 768, 1009.0f / 1024, Point(1, 1),
     Point(699, 1016.5f), 1.6f, 1016.5f - (640.0f - 640.0f / 768 * 16 - 512) * 0.5f, 1.0f},
    {"landscape", 1024, 768, 1024, 768, 1024, 768, 1004.0f / 768, 0.75f, Point(0.5f, 0.5f),
     Point(1014 - 1004.0f / 768 * 66, 736.5f), 0.775f, 698.88f, 1.0f},
    {"square_is_landscape", 768, 768, 768, 768, 768, 768, 748.0f / 768, 0.75f, Point(0.5f, 0.5f),
     Point(758 - 748.0f / 768 * 66, 736.5f), 0.775f, 698.88f, 1.0f},
    {"portrait_too_tall", 768, 1024, 768, 1024, 768, 2048, 1.0f, 2033.0f / 1024, Point(1, 1),
     Point(763, 1528.5f), 0.8f, 1459.7f, 1024.0f / 2033},
    {"landscape_too_wide", 1024, 768, 1024, 768, 2048, 768, 2028.0f / 768, 0.75f, Point(0.5f, 0.5f),
     Point(1526 - 2028.0f / 768 * 66, 736.5f), 0.775f, 768 - (768 - 595.2f) * 0.4f, 1024.0f / 2028},
};

class SnapshotLayoutTest : public SnapshotFixture, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(SnapshotLayoutTest, FramesThePhotoForTheWindowShape) {
    const LayoutCase& c = GetParam();
    useWindow(c.windowW, c.windowH, c.designW, c.designH);
    ZRSnapshotLayer* layer = gameLayer();
    ASSERT_NE(layer, nullptr);
    // The two sizes part when the design is cropped: "portrait_cropped" has a 768 point wide
    // window of which 640 show. Centres are measured against the window, the scale factors against
    // the visible part.
    const Size win = Director::getInstance()->getWinSize();
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(layer->getScaleToWidth(), visible.width / 768, kEps);
    EXPECT_NEAR(layer->getScaleToHeight(), visible.height / 1024, kEps);

    Texture2D* texture = sizedTexture(c.textureW, c.textureH);
    ASSERT_TRUE(layer->show(texture, false));
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getPhotoSprite()->getTexture(), texture);

    Sprite* frame = layer->getFrameSprite();
    EXPECT_NEAR(frame->getScaleX(), c.frameScaleX, kEps);
    EXPECT_NEAR(frame->getScaleY(), c.frameScaleY, kEps);
    EXPECT_NEAR(frame->getPositionX(), win.width / 2, kEps);
    EXPECT_NEAR(frame->getPositionY(), win.height / 2, kEps);

    QZSprite* close = layer->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getAnchorPoint(), c.closeAnchor);
    EXPECT_NEAR(close->getPositionX(), c.closeAt.x, kEps);
    EXPECT_NEAR(close->getPositionY(), c.closeAt.y, kEps);

    Sprite* photo = layer->getPhotoSprite();
    EXPECT_NEAR(photo->getScaleX(), c.photoScale, kEps);
    EXPECT_NEAR(photo->getScaleY(), c.photoScale, kEps);
    EXPECT_EQ(photo->getAnchorPoint(), Point(0.5f, 1));
    EXPECT_NEAR(photo->getPositionX(), win.width / 2, kEps);
    EXPECT_NEAR(photo->getPositionY(), c.photoTop, kEps);

    EXPECT_NEAR(layer->getScaleX(), c.layerScale, 1e-4f);
    EXPECT_NEAR(layer->getScaleY(), c.layerScale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Windows, SnapshotLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(SnapshotFixture, ButtonRowSharesThePhotoWidthHalfWayBelowIt) {
    ZRSnapshotLayer* layer = gameLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->show(sizedTexture(768, 1024), false));
    const Rect photo = layer->getPhotoSprite()->getBoundingBox();
    const Rect frame = layer->getFrameSprite()->getBoundingBox();
    const float rowY = photo.getMinY() - (photo.getMinY() - (frame.getMinY() + 34 * 1009.0f / 1024)) * 0.5f;
    // Pins the formula above to a number: the photo's bottom is at 128.5 and the raised frame
    // bottom at 7.5 + 33.5 = 41, so the middle is 84.75.
    EXPECT_NEAR(rowY, 84.75f, kEps);

    const std::vector<QZSprite*>& buttons = layer->getButtons();
    // Five buttons were added, but the close button is kept out of the row.
    ASSERT_EQ(buttons.size(), 4u);
    const float w = 128 * 0.65f;
    // Four buttons leave five gaps: (614.4 - 4 × 83.2) / 5 = 56.32 points.
    const float gap = (photo.size.width - 4 * w) / 5;
    float left = photo.getMinX();
    for (QZSprite* b : buttons) {
        const Rect box = b->getBoundingBox();
        EXPECT_NEAR(box.size.width, w, kEps);
        EXPECT_NEAR(box.getMinX() - left, gap, kEps) << "tag " << b->getTag();
        EXPECT_NEAR(b->getPositionY(), rowY, kEps);
        // Each gap is measured from the previous button's right edge, so the list must run from
        // left to right.
        left = box.getMaxX();
    }
    EXPECT_NEAR(photo.getMaxX() - left, gap, kEps);  // the same gap after the last one
}

TEST_F(SnapshotFixture, OneButtonSitsTwentyPointsInsideThePhotoRightEdge) {
    ZRSnapshotLayer* layer = ZRSnapshotLayer::create();
    ASSERT_NE(layer, nullptr);
    // A lone button is a case of its own: the even gaps of a row would centre it, leaving (614.4 -
    // 83.2) / 2 = 265.6 points on its right instead of 20.
    QZSprite* only = layer->addButton("button/snapshot/photos.png", 110, 0.65f, 0, 0, "_", "selected", -200);
    ASSERT_NE(only, nullptr);
    scene_->addChild(layer);
    ASSERT_TRUE(layer->show(sizedTexture(768, 1024), false));
    const Rect photo = layer->getPhotoSprite()->getBoundingBox();
    EXPECT_NEAR(photo.getMaxX() - only->getBoundingBox().getMaxX(), 20, kEps);
}

TEST_F(SnapshotFixture, ButtonsPlacedByTheCallerKeepTheirPlace) {
    ZRSnapshotLayer* layer = ZRSnapshotLayer::create();
    ASSERT_NE(layer, nullptr);
    // A position other than 0, 0 opts a button out of the layout; gameLayer() passes 0, 0 to have
    // its buttons placed. The close button follows the same rule.
    QZSprite* placed =
        layer->addButton("button/snapshot/photos.png", 110, 1, 100, 200, nullptr, nullptr, -200);
    QZSprite* close = layer->addButton("button/snapshot/close.png", ZRSnapshotLayer::kCloseButtonTag, 1, 50,
                                       60, nullptr, nullptr, -200);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(close, nullptr);
    scene_->addChild(layer);
    ASSERT_TRUE(layer->show(sizedTexture(768, 1024), false));
    EXPECT_EQ(placed->getPosition(), Point(100, 200));
    EXPECT_EQ(close->getPosition(), Point(50, 60));
}

TEST_F(SnapshotFixture, ALaterPhotoThatFitsShowsAtNaturalSize) {
    ZRSnapshotLayer* layer = gameLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->show(sizedTexture(768, 2048), false));
    // Makes sure the first photo did shrink the layer, to about 0.504; otherwise the checks below
    // would pass without showing that the scale is restored.
    ASSERT_LT(layer->getScaleX(), 0.99f);
    ASSERT_TRUE(layer->show(sizedTexture(768, 1024), false));
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f);
}
