// Sprites, sprite frames, the sprite-frame cache and the batch node: geometry and
// texture coordinates, colour, frame display, sheet plists in every format, and
// one draw call for a batch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/render/nodes/SpriteBatchNode.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "platform/render/nodes/SpriteFrameCache.h"

using namespace platform;

namespace {

// Makes a plain white texture for tests that care about size and identity, not content. It is
// autoreleased into the fixture's pool and so lasts for the whole test unless retained.
Texture2D* texture(int w, int h) {
    Image* image = Image::create();
    image->initWithColor(w, h, Color4B(255, 255, 255, 255));
    Texture2D* t = new Texture2D();
    t->initWithImage(image);
    t->autorelease();
    return t;
}

class SpriteTest : public ::testing::Test {
protected:
    // Makes the shared context current if there is one. The result is ignored because most checks
    // here need no drawing; the tests that draw check for null themselves.
    void SetUp() override { rendertest::renderer(); }
    void TearDown() override {
        // Both caches are singletons and would carry entries into the next test. Frames refer to
        // textures, so the frame cache goes first.
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }
    AutoreleasePool pool_;
};

std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. A file of the same name is overwritten.
    std::ofstream(path) << text;
    return path;
}

// Wraps the keys and values in the root dictionary, so a test writes only what goes inside it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

}  // namespace

TEST_F(SpriteTest, TextureRectSetsContentSizeAndTexCoords) {
    Texture2D* t = texture(64, 32);
    // In the 64 × 32 texture u runs from 16 / 64 = 0.25 to (16 + 32) / 64 = 0.75, and v from 8 /
    // 32 = 0.25 to (8 + 16) / 32 = 0.75.
    Sprite* s = Sprite::createWithTexture(t, Rect(16, 8, 32, 16));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    const Quad& q = s->getQuad();
    EXPECT_FLOAT_EQ(q.tl.u, 0.25f);
    EXPECT_FLOAT_EQ(q.tl.v, 0.25f);  // the rect's top edge
    EXPECT_FLOAT_EQ(q.br.u, 0.75f);
    EXPECT_FLOAT_EQ(q.br.v, 0.75f);
    // Positions have y growing upwards, so the top right corner is (32, 16), while v grows
    // downwards from the top edge of the picture.
    EXPECT_FLOAT_EQ(q.tr.x, 32);
    EXPECT_FLOAT_EQ(q.tr.y, 16);

    s->setFlipX(true);
    // A flip swaps the texture coordinates: the left corner now takes the right edge's 0.75, and
    // after flipY the top corner takes the bottom edge's.
    EXPECT_FLOAT_EQ(s->getQuad().tl.u, 0.75f);
    s->setFlipY(true);
    EXPECT_FLOAT_EQ(s->getQuad().tl.v, 0.75f);
}

TEST_F(SpriteTest, RotatedFramesTurnTheirTexCoords) {
    // A 10 × 20 picture stored turned clockwise in a 64 × 64 sheet occupies 20 × 10 there.
    Texture2D* t = texture(64, 64);
    // The rect keeps the upright size, 10 × 20, and the flag alone says that the region in the
    // sheet is 20 wide and 10 high. The content size stays upright too.
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 10, 20), /*rotated=*/true);
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    const Quad& q = s->getQuad();
    // The picture's bottom-left corner sits at the sheet region's top-left.
    EXPECT_FLOAT_EQ(q.bl.u, 0);
    EXPECT_FLOAT_EQ(q.bl.v, 0);
    EXPECT_FLOAT_EQ(q.tr.u, 20.0f / 64);
    EXPECT_FLOAT_EQ(q.tr.v, 10.0f / 64);
    // Turned clockwise, the picture's top edge becomes the region's right edge, so both top
    // corners have u = 20 / 64 and differ in v.
    EXPECT_FLOAT_EQ(q.tl.u, 20.0f / 64);
    EXPECT_FLOAT_EQ(q.tl.v, 0);
}

TEST_F(SpriteTest, ColourAndOpacityArePremultipliedIntoTheQuad) {
    Sprite* s = Sprite::createWithTexture(texture(4, 4));
    s->setColor(Color3B(255, 128, 0));
    s->setOpacity(128);
    // Each channel is scaled by 128 / 255: 255 gives 128, 128 gives 64 after rounding, and 0 stays
    // 0. Alpha is the opacity itself.
    EXPECT_EQ(s->getQuad().tl.color, Color4B(128, 64, 0, 128));
}

TEST_F(SpriteTest, MissingPicturesAndFramesAnswerNullWithALogLine) {
    ScopedLogCapture log;
    EXPECT_EQ(Sprite::create("/nonexistent/velmora/sprite.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // At least one line for each of the four failures; a lower layer may add its own, so the count
    // is not exact.
    EXPECT_GE(log->count(), 4u);
    EXPECT_TRUE(log->contains("sprite.png"));
    EXPECT_TRUE(log->contains("no-such-frame.png"));
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    Sprite* late = Sprite::create();
    late->setTexture(texture(6, 3));  // a picture that arrives later: shown whole
    EXPECT_EQ(late->getTextureRect(), Rect(0, 0, 6, 3));
    EXPECT_EQ(late->getContentSize(), Size(6, 3));
    // The checks above hold without GL; only this part needs a renderer.
    if (GLRenderer* r = rendertest::renderer()) {
        r->beginFrame();
        empty->visit(r, AffineTransform::identity());  // draws nothing, does not crash
        r->endFrame();
        EXPECT_EQ(r->getDrawCallCount(), 0u);
    }
}

TEST_F(SpriteTest, FramesDriveTheDisplayThroughFrameDisplay) {
    Texture2D* t = texture(32, 32);
    SpriteFrame* a = SpriteFrame::createWithTexture(t, Rect(0, 0, 8, 8));
    SpriteFrame* b = SpriteFrame::createWithTexture(t, Rect(8, 0, 6, 10), false, Point(1, -1), Size(10, 12));
    Sprite* s = Sprite::createWithSpriteFrame(a);
    ASSERT_NE(s, nullptr);
    // Goes through the interface, which deals in general objects rather than sprite frames. That
    // is why a texture can be passed further down and why the answer has to be cast.
    FrameDisplay* display = s;
    EXPECT_EQ(display->getDisplayFrameObject(), a);
    display->setDisplayFrameObject(b);
    EXPECT_TRUE(s->isFrameDisplayed(b));
    EXPECT_FALSE(s->isFrameDisplayed(a));
    EXPECT_EQ(s->getContentSize(), Size(10, 12));
    EXPECT_EQ(s->getTextureRect(), Rect(8, 0, 6, 10));
    // Trimmed: the 6 × 10 rect is centred in 10 × 12, moved by the offset.
    EXPECT_FLOAT_EQ(s->getQuad().bl.x, 3);
    // With an offset of (1, -1), x is (10 - 6) / 2 + 1 = 3 and y is (12 - 10) / 2 - 1 = 0.
    EXPECT_FLOAT_EQ(s->getQuad().bl.y, 0);
    ScopedLogCapture log;
    display->setDisplayFrameObject(t);  // not a frame
    EXPECT_EQ(log->count(), 1u);
    // The refused object leaves the previous frame on display.
    EXPECT_TRUE(s->isFrameDisplayed(b));

    // A sprite made from a texture still answers a frame for what it shows.
    Sprite* plain = Sprite::createWithTexture(t, Rect(4, 4, 8, 8));
    SpriteFrame* shown = dynamic_cast<SpriteFrame*>(plain->getDisplayFrameObject());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getRect(), Rect(4, 4, 8, 8));
    EXPECT_EQ(shown->getTexture(), t);
}

TEST_F(SpriteTest, FrameCacheReadsEverySheetFormat) {
    std::string png = testing::TempDir() + "velmora-sheet.png";
    {
        Image* sheet = Image::create();
        sheet->initWithColor(64, 64, Color4B(0, 255, 0, 255));
        // Asserted, not merely expected, because the sheets below all take their texture from this
        // picture.
        ASSERT_TRUE(sheet->saveToPNG(png));
    }
    // One sheet and what its frame should read as. The name looked up may be an alias, as in the
    // last case, and the rect is expected as written in the plist, with the upright size even when
    // rotated.
    struct Case {
        const char* name;
        std::string body;
        const char* frame;
        Rect rect;
        bool rotated;
        Point offset;
        Size original;
    } cases[] = {
        {"format 0",
         "<key>frames</key><dict><key>f0.png</key><dict><key>x</key><real>1</real><key>y</key><real>2</real>"
         "<key>width</key><real>10</real><key>height</key><real>12</real><key>offsetX</key><real>1</real>"
         "<key>offsetY</key><real>-1</real><key>originalWidth</key><real>14</real><key>originalHeight</key>"
         "<real>-16</real></dict></dict><key>metadata</key><dict><key>format</key><integer>0</integer></"
         "dict>",
         "f0.png", Rect(1, 2, 10, 12), false, Point(1, -1), Size(14, 16)},
        {"format 2, rotated",
         "<key>frames</key><dict><key>f2.png</key><dict><key>frame</key><string>{{4,6},{20,10}}</string>"
         "<key>offset</key><string>{2,3}</string><key>rotated</key><true/><key>sourceSize</key>"
         "<string>{24,16}</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</"
         "integer>"
         "<key>textureFileName</key><string>velmora-sheet.png</string></dict>",
         "f2.png", Rect(4, 6, 20, 10), true, Point(2, 3), Size(24, 16)},
        {"format 3 with an alias",
         "<key>frames</key><dict><key>f3.png</key><dict><key>aliases</key><array><string>alias3.png</string>"
         "</array><key>spriteOffset</key><string>{0,1}</string><key>spriteSize</key><string>{8,9}</string>"
         "<key>spriteSourceSize</key><string>{10,11}</string><key>textureRect</key>"
         "<string>{{30,31},{8,9}}</string><key>textureRotated</key><false/></dict></dict><key>metadata</key>"
         "<dict><key>format</key><integer>3</integer><key>textureFileName</key><string>velmora-sheet.png</"
         "string>"
         "</dict>",
         "alias3.png", Rect(30, 31, 8, 9), false, Point(0, 1), Size(10, 11)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case a file of its own. Frames pile up in the cache across the
        // cases, which works because their names differ.
        std::string path = writeFile("velmora-sheet-" + std::to_string(n++) + ".plist", plist(c.body));
        // The picture is named explicitly, since the format 0 sheet has no texture name in its
        // metadata.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path, png));
        SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(c.frame);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        // The format 0 sheet gives an original height of -16 and 16 is expected, so the sign must
        // be dropped.
        EXPECT_EQ(f->getOriginalSize(), c.original);
        // All cases share the one texture cached under the picture's path.
        EXPECT_EQ(f->getTexture(), TextureCache::getInstance()->textureForKey(png));
        EXPECT_NE(Sprite::createWithSpriteFrameName(c.frame), nullptr);
    }
    // The metadata's texture name is found next to the plist.
    std::string byMeta = writeFile("velmora-sheet-meta.plist", plist(cases[1].body));
    // The frames of the loop are dropped first; otherwise f2.png would be found even if the load
    // by metadata added nothing.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(byMeta));
    EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName("f2.png"), nullptr);
}

TEST_F(SpriteTest, FrameCacheSkipsBrokenFramesAndReportsBrokenSheets) {
    ScopedLogCapture log;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("/nonexistent/velmora/sheet.plist"));
    std::string garbage = writeFile("velmora-garbage.plist", "this is not a plist");
    // A usable texture does not rescue a plist that cannot be parsed.
    EXPECT_FALSE(cache->addSpriteFramesWithFile(garbage, texture(8, 8)));
    std::string mixed = writeFile(
        "velmora-mixed.plist",
        plist("<key>frames</key><dict><key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
              "</dict><key>bad.png</key><dict><key>frame</key><string>{{0,zero},{4}}</string></dict>"
              "<key>nan.png</key><dict><key>frame</key><string>{{0,0},{nan,4}}</string></dict>"
              "<key>odd.png</key><string>not a dict</string></dict><key>metadata</key><dict><key>format</key>"
              "<integer>2</integer></dict>"));
    // Drops the lines logged by the two refused sheets, so the count below covers the mixed sheet
    // alone.
    log.sink().clear();
    // A broken frame does not fail the sheet: the good one is kept, and the malformed, the
    // non-numeric and the non-dictionary entry are each skipped with one log line, three in all.
    EXPECT_TRUE(cache->addSpriteFramesWithFile(mixed, texture(8, 8)));
    EXPECT_NE(cache->spriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("bad.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("odd.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("nan.png"), nullptr);
    EXPECT_EQ(log->count(), 3u);

    Rect r;
    Point p;
    Size s;
    // A space after the comma is accepted, but a missing number or a wrong separator fails the
    // whole parse.
    EXPECT_TRUE(SpriteFrameCache::parseRect("{{1.5, 2},{3,4}}", r));
    EXPECT_EQ(r, Rect(1.5f, 2, 3, 4));
    EXPECT_FALSE(SpriteFrameCache::parseRect("{{1,2},{3}}", r));
    EXPECT_FALSE(SpriteFrameCache::parsePoint("{1;2}", p));
    EXPECT_TRUE(SpriteFrameCache::parseSize("{7,8}", s));
    EXPECT_EQ(s, Size(7, 8));
}

TEST_F(SpriteTest, BatchNodeDrawsItsWholeTreeInOneCallAndGrows) {
    GLRenderer* r = rendertest::renderer();
    if (!r) GTEST_SKIP() << "no headless GL";
    Texture2D* t = texture(8, 8);
    // Starts with room for 4, so the 40 sprites below force it to grow.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t, 4);
    ASSERT_NE(batch, nullptr);
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(float(i), float(i));
        // Sprites 0, 10, 20 and 30 get a child, so 44 are drawn in all, although the batch counts
        // only its 40 direct children.
        if (i % 10 == 0) s->addChild(Sprite::createWithTexture(t));  // a sprite's sprite
        // Three z orders are mixed in, and the batch must still need a single draw call.
        batch->addChild(s, i % 3);
    }
    EXPECT_GE(batch->getCapacity(), 40u);
    ScopedLogCapture log;
    // Refused because its texture is not the batch's; the plain node after it is refused for not
    // being a sprite. Each logs a line and the child count stays at 40.
    batch->addChild(Sprite::createWithTexture(texture(2, 2)));
    batch->addChild(Node::create());
    EXPECT_EQ(log->count(), 2u);
    EXPECT_EQ(batch->getChildrenCount(), 40u);

    r->beginFrame();
    batch->visit(r, AffineTransform::identity());
    r->endFrame();
    EXPECT_EQ(r->getDrawCallCount(), 1u);

    // Taken out of the batch, a sprite draws on its own again.
    Sprite* leaving = static_cast<Sprite*>(batch->getChildren()[0]);
    // Holds the sprite independently of the batch, which gives up its reference on removal; the
    // release at the end balances it.
    leaving->retain();
    batch->removeChild(leaving, true);
    r->beginFrame();
    leaving->visit(r, AffineTransform::identity());
    r->endFrame();
    // Counted for this frame alone: beginFrame starts the count again, or the batch's call would
    // make it 2.
    EXPECT_EQ(r->getDrawCallCount(), 1u);
    leaving->release();
}
