// Tiny scenes drawn on real GL into render textures and compared with the PNGs
// under tests/golden/ within a per-channel tolerance of kTolerance (llvmpipe is
// deterministic; the margin absorbs rounding differences between Mesa builds).
// A failing case writes <name>.actual.png and <name>.diff.png next to the test.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/base/Ref.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/ScissorState.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Node.h"

using namespace platform;
using rendertest::matchesGolden;
using rendertest::renderToImage;

namespace {

constexpr int kTolerance = 2;

Sprite* solid(const Color4B& straight, float w, float h) {
    Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(straight, int(w), int(h)));
    return s;
}

LayerColor* background(const Color4B& c) {
    return LayerColor::create(c, 64, 64);
}

void expectPixelNear(Image* image, int x, int y, const Color4B& expected, int tolerance = kTolerance) {
    ASSERT_NE(image, nullptr);
    Color4B a = image->getPixel(x, y);
    EXPECT_NEAR(a.r, expected.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(a.g, expected.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(a.b, expected.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(a.a, expected.a, tolerance) << "at " << x << "," << y;
}

class GoldenImage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    }
    AutoreleasePool pool_;
};

}  // namespace

// Half-transparent red over opaque blue: premultiplied "over" gives (128, 0, 127).
// A half-opacity sprite fades colour and alpha together; on a transparent
// background the stored pixel stays premultiplied.
TEST_F(GoldenImage, PremultipliedAlphaBlending) {
    Node* scene = Node::create();
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 64, 32);
    scene->addChild(blue);
    Sprite* glass = solid(Color4B(255, 0, 0, 128), 24, 24);
    glass->setPosition(16, 16);
    scene->addChild(glass);
    Sprite* faded = Sprite::createWithTexture(rendertest::quadrantTexture(24, 24));
    faded->setOpacity(128);
    faded->setPosition(48, 16);
    scene->addChild(faded);
    Sprite* overNothing = solid(Color4B(255, 255, 0, 128), 24, 24);
    overNothing->setPosition(16, 48);
    scene->addChild(overNothing);
    Sprite* additive = solid(Color4B(0, 255, 0, 255), 24, 24);
    additive->setBlendFunc(BlendFunc::additive());
    additive->setOpacity(128);
    additive->setPosition(48, 48);
    scene->addChild(additive);
    Image* image = renderToImage(scene, 64, 64);
    expectPixelNear(image, 16, 48, Color4B(128, 0, 127, 255));        // red glass over blue
    expectPixelNear(image, 16, 16, Color4B(128, 128, 0, 128));        // premultiplied yellow, alone
    expectPixelNear(image, 40, 63 - 20, Color4B(128, 0, 127, 255));   // half-opacity red over blue
    expectPixelNear(image, 56, 63 - 8, Color4B(128, 128, 255, 255));  // half-opacity white over blue
    EXPECT_TRUE(matchesGolden(image, "blend_premultiplied", kTolerance));
}

// Anchors, clockwise rotation, non-uniform scale and flips of the four-colour picture.
TEST_F(GoldenImage, AnchorRotationScaleAndFlip) {
    Node* scene = background(Color4B(0, 0, 0, 255));
    Texture2D* quadrants = rendertest::quadrantTexture(16, 16);
    Sprite* corner = Sprite::createWithTexture(quadrants);
    corner->setAnchorPoint(Point(0, 0));
    corner->setPosition(2, 2);
    scene->addChild(corner);
    Sprite* scaled = Sprite::createWithTexture(quadrants);
    scaled->setAnchorPoint(Point(1, 1));
    scaled->setPosition(62, 62);
    scaled->setScaleX(1.5f);
    scaled->setScaleY(0.75f);
    scene->addChild(scaled);
    Sprite* rotated = Sprite::createWithTexture(quadrants);
    rotated->setPosition(20, 44);
    rotated->setRotation(90);  // clockwise: the red top-left goes to the top right
    scene->addChild(rotated);
    Sprite* flipped = Sprite::createWithTexture(quadrants);
    flipped->setPosition(48, 16);
    flipped->setFlipX(true);
    flipped->setFlipY(true);
    scene->addChild(flipped);
    Sprite* diamond = Sprite::createWithTexture(rendertest::quadrantTexture(8, 8));
    diamond->setPosition(40, 34);
    diamond->setRotation(45);
    scene->addChild(diamond);
    Image* image = renderToImage(scene, 64, 64);
    // Picture rows run from the top: world y = 63 - row.
    expectPixelNear(image, 4, 63 - 16, Color4B(255, 0, 0, 255));       // corner: top left red
    expectPixelNear(image, 16, 63 - 4, Color4B(255, 255, 255, 255));   // corner: bottom right white
    expectPixelNear(image, 44, 63 - 20, Color4B(255, 255, 255, 255));  // flipped both: white top left
    EXPECT_TRUE(matchesGolden(image, "transform_anchor_rotation_scale", kTolerance));
}

// Drawing order: higher z on top whatever the order of adding; equal z keeps the
// order of arrival; children with negative z go under their parent.
TEST_F(GoldenImage, ZOrder) {
    Node* scene = Node::create();
    scene->addChild(background(Color4B(0, 0, 0, 255)), -10);
    Sprite* red = solid(Color4B(255, 0, 0, 255), 28, 28);
    red->setPosition(22, 32);
    Sprite* green = solid(Color4B(0, 255, 0, 255), 28, 28);
    green->setPosition(32, 42);  // peeks out above the others
    Sprite* blue = solid(Color4B(0, 0, 255, 255), 28, 28);
    blue->setPosition(42, 32);
    scene->addChild(red, 2);
    scene->addChild(green, -1);
    scene->addChild(blue, 1);
    Sprite* parent = solid(Color4B(255, 255, 255, 255), 12, 12);
    parent->setPosition(10, 10);
    Sprite* under = solid(Color4B(255, 0, 255, 255), 12, 12);
    under->setPosition(10, 10);  // in the parent's space: offset to its top right
    parent->addChild(under, -1);
    Sprite* over = solid(Color4B(0, 255, 255, 255), 6, 6);
    over->setPosition(6, 6);
    parent->addChild(over, 1);
    scene->addChild(parent, 3);
    Image* image = renderToImage(scene, 64, 64);
    expectPixelNear(image, 34, 31, Color4B(255, 0, 0, 255));  // red over blue
    expectPixelNear(image, 40, 31, Color4B(0, 0, 255, 255));  // blue over green
    expectPixelNear(image, 32, 63 - 52, Color4B(0, 255, 0, 255));
    expectPixelNear(image, 10, 63 - 10, Color4B(0, 255, 255, 255));
    expectPixelNear(image, 6, 63 - 6, Color4B(255, 255, 255, 255));
    expectPixelNear(image, 14, 63 - 14, Color4B(255, 255, 255, 255));  // parent over its z<0 child
    EXPECT_TRUE(matchesGolden(image, "z_order", kTolerance));
}

// A scissor box clips one subtree; the drawing after it is whole again.
TEST_F(GoldenImage, Scissor) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    Sprite* big = Sprite::createWithTexture(rendertest::quadrantTexture(48, 48));
    big->setPosition(32, 32);
    Sprite* after = solid(Color4B(255, 255, 0, 255), 8, 8);
    after->setPosition(60, 4);
    rt->beginWithClear(0, 0, 0, 1);
    ScissorState::push();
    ScissorState::enable(Rect(16, 20, 24.9f, 16));
    EXPECT_EQ(ScissorState::getBox(), Rect(16, 20, 24, 16));
    rt->renderNode(big);
    ScissorState::pop();
    EXPECT_FALSE(ScissorState::isEnabled());
    rt->renderNode(after);
    rt->end();
    Image* image = rt->newImage();
    image->autorelease();
    expectPixelNear(image, 20, 63 - 30, Color4B(0, 0, 255, 255));  // inside: the blue quadrant
    expectPixelNear(image, 10, 63 - 10, Color4B(0, 0, 0, 255));    // the sprite's corner, clipped away
    expectPixelNear(image, 60, 63 - 4, Color4B(255, 255, 0, 255));
    EXPECT_TRUE(matchesGolden(image, "scissor", kTolerance));
}

// Gradient directions: down (the default), right, diagonal, and a diagonal without
// compressed interpolation, red to blue with the end half transparent.
TEST_F(GoldenImage, GradientDirection) {
    Node* scene = Node::create();
    struct Tile {
        Point vector;
        Point at;
        bool compressed;
    } tiles[] = {{Point(0, -1), Point(0, 32), true},
                 {Point(1, 0), Point(32, 32), true},
                 {Point(1, 1), Point(0, 0), true},
                 {Point(1, 1), Point(32, 0), false}};
    for (const Tile& t : tiles) {
        LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 128), t.vector);
        g->changeWidthAndHeight(32, 32);
        g->setCompressedInterpolation(t.compressed);
        g->setPosition(t.at);
        scene->addChild(g);
    }
    Image* image = renderToImage(scene, 64, 64, Color4F(0, 0, 0, 1));
    expectPixelNear(image, 16, 0, Color4B(251, 0, 2, 255), 6);   // top of the downward tile: start
    expectPixelNear(image, 16, 31, Color4B(4, 0, 126, 255), 6);  // bottom: blue at half over black
    expectPixelNear(image, 32, 16, Color4B(251, 0, 4, 255), 6);  // left edge of the rightward tile
    expectPixelNear(image, 63, 16, Color4B(4, 0, 126, 255), 6);
    expectPixelNear(image, 0, 63, Color4B(251, 0, 4, 255), 8);  // diagonal (1,1): starts bottom left
    EXPECT_TRUE(matchesGolden(image, "gradient_direction", kTolerance));
}

// A render texture's sprite placed in a scene shows its content upright, and
// reading it back puts the top row first.
TEST_F(GoldenImage, RenderTextureShownUprightAndReadBackTopFirst) {
    RenderTexture* inner = RenderTexture::create(32, 32);
    ASSERT_NE(inner, nullptr);
    Sprite* quadrants = Sprite::createWithTexture(rendertest::quadrantTexture(32, 32));
    quadrants->setAnchorPoint(Point(0, 0));
    inner->beginWithClear(0, 0, 0, 0);
    inner->renderNode(quadrants);
    inner->end();
    Node* scene = background(Color4B(40, 40, 40, 255));
    inner->setPosition(20, 44);  // anchor in the middle
    scene->addChild(inner);
    RenderTexture* flipped = RenderTexture::create(16, 16);
    Sprite* small = Sprite::createWithTexture(rendertest::quadrantTexture(16, 16));
    small->setAnchorPoint(Point(0, 0));
    flipped->beginWithClear(0, 0, 0, 1);
    flipped->renderNode(small);
    flipped->end();
    flipped->getSprite()->setFlipY(false);  // the raw storage: upside down
    flipped->setPosition(52, 12);
    scene->addChild(flipped);
    Image* image = renderToImage(scene, 64, 64);
    expectPixelNear(image, 8, 63 - 54, Color4B(255, 0, 0, 255));  // upright: red top left
    expectPixelNear(image, 30, 63 - 34, Color4B(255, 255, 255, 255));
    expectPixelNear(image, 46, 63 - 6, Color4B(255, 0, 0, 255));  // raw: red at the bottom left
    EXPECT_TRUE(matchesGolden(image, "render_texture_orientation", kTolerance));

    Image* readBack = inner->newImage(true);
    ASSERT_NE(readBack, nullptr);
    expectPixelNear(readBack, 2, 2, Color4B(255, 0, 0, 255));
    expectPixelNear(readBack, 29, 29, Color4B(255, 255, 255, 255));
    readBack->release();
}

// The fade transition's overlay covers the design area in its colour at its opacity.
TEST_F(GoldenImage, FadeOverlayDrawsThroughTheColour) {
    GLRenderer* r = rendertest::renderer();
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(1, 1, 1, 1);
    // The overlay spans the view's design size (64 × 64 here): it covers the whole target.
    drawFadeOverlay(r, Color3B::black(), 0.5f);
    rt->end();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    image->autorelease();
    expectPixelNear(image, 0, 0, Color4B(127, 127, 127, 255));
    expectPixelNear(image, 7, 7, Color4B(127, 127, 127, 255));
}

// A frame the packer stored turned 90° clockwise draws exactly like the upright picture.
TEST_F(GoldenImage, RotatedSheetFramesDrawUpright) {
    const int w = 8, h = 16;
    Image* upright = Image::create();
    ASSERT_TRUE(upright->initWithColor(w, h, Color4B(0, 0, 0, 255)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            upright->setPixel(x, y, Color4B(uint8_t(x * 30), uint8_t(y * 15), uint8_t(x < 4 ? 255 : 0), 255));
    // The sheet holds it h wide and w tall: turning clockwise sends (x, y) to (h - 1 - y, x).
    Image* sheet = Image::create();
    ASSERT_TRUE(sheet->initWithColor(32, 32, Color4B(9, 9, 9, 255)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sheet->setPixel(4 + (h - 1 - y), 2 + x, upright->getPixel(x, y));
    Texture2D* plainTexture = new Texture2D();
    Texture2D* sheetTexture = new Texture2D();
    ASSERT_TRUE(plainTexture->initWithImage(upright) && sheetTexture->initWithImage(sheet));
    plainTexture->autorelease();
    sheetTexture->autorelease();
    plainTexture->setAliasTexParameters();
    sheetTexture->setAliasTexParameters();
    Node* scene = Node::create();
    Sprite* plain = Sprite::createWithTexture(plainTexture);
    plain->setAnchorPoint(Point(0, 0));
    Sprite* packed = Sprite::createWithTexture(sheetTexture, Rect(4, 2, w, h), /*rotated=*/true);
    ASSERT_EQ(packed->getContentSize(), Size(w, h));
    packed->setAnchorPoint(Point(0, 0));
    packed->setPosition(w, 0);
    scene->addChild(plain);
    scene->addChild(packed);
    Image* image = renderToImage(scene, 2 * w, h);
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(image->getPixel(x, y), upright->getPixel(x, y)) << x << "," << y;
            ASSERT_EQ(image->getPixel(w + x, y), upright->getPixel(x, y)) << x << "," << y;
        }
}

// Depth and stencil attachments: the render texture is complete and clears them.
TEST_F(GoldenImage, RenderTextureWithDepthAndStencil) {
    RenderTexture* rt = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, true);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 1, 0, 1, 1.0f, 0);
    rt->end();
    rt->clearDepth(0.5f);
    rt->clearStencil(1);
    EXPECT_TRUE(rendertest::renderer()->checkGLError("test"));
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(8, 8), Color4B(0, 255, 0, 255));
    image->release();
}
