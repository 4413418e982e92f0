// The GL layer on real GL ES 2.0 (Mesa llvmpipe, surfaceless EGL): textures,
// programs, batching and draw-call counts, render targets and their nesting,
// scissor, and the once-a-frame GL error report.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"

using namespace platform;
using rendertest::renderer;

namespace {

// A null image gives a default colour, so a failed render shows up as a failed comparison and not
// as a crash.
Color4B pixelAt(Image* image, int x, int y) {
    return image ? image->getPixel(x, y) : Color4B();
}

// Compares channel by channel, for results where blending or premultiplying may round.
void expectNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// n sprites of 2×2 points in a grid, textures alternating through `textures`.
Node* spriteField(int n, std::initializer_list<Texture2D*> textures) {
    Node* root = Node::create();
    std::vector<Texture2D*> list(textures);
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithTexture(list[i % list.size()]);
        // Scales by width alone, so the textures have to be square to give 2×2 points. A texture 8
        // wide gets the scale 0.25.
        s->setScale(2.0f / s->getContentSize().width);
        // Rows hold 32 sprites, and the + 1 puts each centre in the middle of its cell. Sprite 33
        // lands at (3, 3), and sprite 499 in the row at y = 31.
        s->setPosition(float(i % 32) * 2 + 1, float(i / 32) * 2 + 1);
        root->addChild(s);
    }
    return root;
}

}  // namespace

TEST(GLView, HeadlessViewHasAnOffscreenFrameAndReadsItBack) {
    REQUIRE_GL();
    AutoreleasePool pool;
    EGLHeadlessView* view = rendertest::view();
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_NE(view->getDefaultFramebuffer(), 0u);
    GLRenderer* r = renderer();
    r->setClearColor(Color4F(0, 1, 0, 1));
    r->beginFrame();
    r->endFrame();
    // Changed before the readback, so the green found below must come from the frame already
    // drawn. It also leaves black as the clear colour for later tests.
    r->setClearColor(Color4F(0, 0, 0, 1));
    Image* frame = view->readFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), 64);
    EXPECT_EQ(frame->getHeight(), 64);
    EXPECT_EQ(frame->getPixel(10, 10), Color4B(0, 255, 0, 255));
}

TEST(GLView, RejectsUnusableFrameSizes) {
    AutoreleasePool pool;
    ScopedLogCapture log;
    EXPECT_EQ(EGLHeadlessView::create(0, 10), nullptr);
    EXPECT_EQ(EGLHeadlessView::create(10, -1), nullptr);
    // One message for each refused size.
    EXPECT_EQ(log->count(), 2u);
    rendertest::renderer();  // the shared context is current again
}

TEST(Texture, SizesNamesAndReplacement) {
    REQUIRE_GL();
    AutoreleasePool pool;
    // Width and height differ, and 6 is not a power of two, so swapped or rounded-up sizes would
    // show.
    Texture2D* t = rendertest::quadrantTexture(6, 4);
    EXPECT_NE(t->getName(), 0u);
    EXPECT_EQ(t->getPixelsWide(), 6);
    EXPECT_EQ(t->getPixelsHigh(), 4);
    EXPECT_EQ(t->getContentSize(), Size(6, 4));
    EXPECT_TRUE(t->hasPremultipliedAlpha());

    unsigned before = t->getName();
    Image* green = Image::create();
    ASSERT_TRUE(green->initWithColor(6, 4, Color4B(0, 255, 0, 255)));
    ASSERT_TRUE(t->replaceWithImage(green));
    EXPECT_EQ(t->getPixelsWide(), 6);
    EXPECT_EQ(t->getTexParameters().minFilter, kTexFilterLinear);
    // GL may hand out a freed name again, so this also tells that the new pixels did not get the
    // old number.
    EXPECT_EQ(glIsTexture(before), GL_FALSE);
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Point(0, 0));
    Image* out = rendertest::renderToImage(s, 6, 4);
    EXPECT_EQ(pixelAt(out, 0, 0), Color4B(0, 255, 0, 255));
}

TEST(Texture, StraightAlphaImagesArePremultipliedOnUpload) {
    REQUIRE_GL();
    AutoreleasePool pool;
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithColor(4, 4, Color4B(255, 0, 0, 128), /*premultiplied=*/false));
    // Created with new, so the test owns it until autorelease passes it to the pool.
    Texture2D* t = new Texture2D();
    ASSERT_TRUE(t->initWithImage(image));
    t->autorelease();
    EXPECT_EQ(image->getPixel(0, 0), Color4B(255, 0, 0, 128)) << "the caller's image stays as it was";
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Point(0, 0));
    Image* out = rendertest::renderToImage(s, 4, 4);
    // Red becomes 255 * 128 / 255 = 128 and alpha stays 128. A tolerance of one step allows for
    // rounding.
    expectNear(pixelAt(out, 1, 1), Color4B(128, 0, 0, 128), 1);
}

TEST(Texture, BadSizesAreRefused) {
    AutoreleasePool pool;
    ScopedLogCapture log;
    // There is no GL requirement here: null data with a zero width and a null image are both
    // refused. The texture never goes to the pool, so it is released by hand at the end.
    Texture2D* t = new Texture2D();
    EXPECT_FALSE(t->initWithData(nullptr, 0, 5));
    EXPECT_FALSE(t->initWithImage(nullptr));
    EXPECT_EQ(log->count(), 2u);
    t->release();
}

TEST(Program, CompileErrorsAreReportedWithTheShaderLog) {
    REQUIRE_GL();
    AutoreleasePool pool;
    ScopedLogCapture log;
    GLProgram* p = GLProgram::createWithSources(ShaderCache::standardVertexSource(), "void main() { oops; }");
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(log->contains("fragment shader does not compile"));
    EXPECT_TRUE(log->contains("oops"));
}

// GLSL allows nothing but comments and white space before a #version line, so the precision
// statement has to go in behind it. Without such a line it goes first.
TEST(Program, DefaultPrecisionGoesAfterAVersionLine) {
    EXPECT_EQ(GLProgram::withDefaultPrecision("void main(){}"), "precision mediump float;\nvoid main(){}");
    EXPECT_EQ(GLProgram::withDefaultPrecision("#version 100\nvoid main(){}"),
              "#version 100\nprecision mediump float;\nvoid main(){}");
}

TEST(Program, StandardProgramsBuildAndAreShared) {
    REQUIRE_GL();
    ShaderCache* cache = ShaderCache::getInstance();
    for (const char* key : {ShaderCache::kPositionTextureColor, ShaderCache::kPositionColor,
                            ShaderCache::kPositionTextureAlphaTest}) {
        SCOPED_TRACE(key);
        GLProgram* p = cache->getProgram(key);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isLinked());
        // A second request returns the same object, so callers can compare programs by pointer.
        EXPECT_EQ(cache->getProgram(key), p);
        // The position attribute sits at index 0 in all three programs, so one vertex layout can
        // feed them.
        EXPECT_EQ(p->getAttribLocation("a_position"), 0);
    }
    ScopedLogCapture log;
    // An unknown key gives null and a single message.
    EXPECT_EQ(cache->getProgram("no-such-program"), nullptr);
    EXPECT_EQ(log->count(), 1u);
}

TEST(Batching, DrawCallsFollowTextureChanges) {
    REQUIRE_GL();
    AutoreleasePool pool;
    GLRenderer* r = renderer();
    EXPECT_FALSE(r->isTextureSlotsEnabled()) << "texture slots are off unless asked for";
    r->setTextureSlotsEnabled(true);
    ASSERT_TRUE(r->isTextureSlotsEnabled()) << "GL ES 2.0 has eight texture units for the fragment stage";
    ASSERT_EQ(r->getTextureSlotCount(), 8u);
    Texture2D* a = rendertest::solidTexture(Color4B(255, 0, 0, 255));
    Texture2D* b = rendertest::solidTexture(Color4B(0, 0, 255, 255));
    // Nine is one more than the eight slots. The reds run from 0 to 8 * 28 = 224, which fits in a
    // byte.
    std::vector<Texture2D*> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(rendertest::solidTexture(Color4B(uint8_t(i * 28), 0, 0, 255)));
    // Each sprite comes from a field of its own, so all 90 lie on the same spot. Only the order of
    // their textures matters for the counts.
    Node* nineCycling = Node::create();  // 90 sprites through nine pictures in turn
    for (int i = 0; i < 90; ++i)
        nineCycling->addChild(spriteField(1, {nine[size_t(i % 9)]}));
    Node* runs = Node::create();
    runs->addChild(spriteField(250, {a}));
    runs->addChild(spriteField(250, {b}));
    // Equal bounds demand an exact number of draw calls; the first case leaves room for one split
    // that is not due to a texture. Two alternating textures without slots change at every sprite,
    // giving 500 calls and 499 breaks. Ninety sprites in groups of eight give 12 batches, the last
    // holding two, with 11 breaks between them. With batching off, the 100 separate calls do not
    // count as texture breaks.
    struct Case {
        const char* name;
        Node* scene;
        bool batching, slots;
        unsigned atMost, atLeast, textureBreaks;
    } cases[] = {
        {"500 sprites of one texture", spriteField(500, {a}), true, true, 2, 1, 0},
        {"500 sprites alternating two textures, one a batch", spriteField(500, {a, b}), true, false, 500, 500,
         499},
        {"500 sprites alternating two textures in slots", spriteField(500, {a, b}), true, true, 1, 1, 0},
        {"two runs of 250, one texture a batch", runs, true, false, 2, 2, 1},
        {"two runs of 250 in slots", runs, true, true, 1, 1, 0},
        // A ninth picture finds the slots full: a new batch every eight sprites.
        {"nine pictures cycling in eight slots", nineCycling, true, true, 12, 12, 11},
        {"batching off", spriteField(100, {a}), false, true, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r->setBatchingEnabled(c.batching);
        r->setTextureSlotsEnabled(c.slots);
        r->beginFrame();
        c.scene->visit(r, AffineTransform::identity());
        r->endFrame();
        // The counters are read after endFrame, once the last batch has gone out, and cover this
        // frame only.
        EXPECT_LE(r->getDrawCallCount(), c.atMost);
        EXPECT_GE(r->getDrawCallCount(), c.atLeast);
        EXPECT_EQ(r->getBatchBreaks().texture, c.textureBreaks);
    }
    // The renderer is shared between tests, so this state carries over. Later tests that expect
    // two pictures in one draw call do not switch slots on themselves and rely on it.
    r->setBatchingEnabled(true);
    r->setTextureSlotsEnabled(true);
}

// Sharing a batch changes no pixel: overlapping, turned, half-transparent sprites of
// nine pictures (more than the slots) come out exactly as with one texture a batch,
// and each shows its own picture.
TEST(Batching, TextureSlotsDrawTheSamePixelsAsOneTextureABatch) {
    REQUIRE_GL();
    AutoreleasePool pool;
    Node* root = Node::create();
    std::vector<Color4B> colours;
    for (int i = 0; i < 9; ++i) {
        // Keeps the nine colours distinct and within a byte. For i = 8 this gives red 55, green
        // 240 and blue 560 % 256 = 48.
        colours.push_back(Color4B(uint8_t(255 - i * 25), uint8_t(i * 30), uint8_t((i * 70) % 256), 255));
        Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(colours.back(), 8, 8));
        s->setAnchorPoint(Point(0, 0));
        // Sprites 8 wide at steps of 6 overlap by two columns, so a wrong drawing order would
        // change pixels.
        s->setPosition(float(i * 6), float(i % 3) * 4);
        // Odd sprites are see-through and even ones opaque, which makes the last one, i = 8, fit
        // for an exact colour check.
        s->setOpacity(i % 2 ? 160 : 255);
        root->addChild(s);
    }
    Sprite* turned = Sprite::createWithTexture(rendertest::quadrantTexture(16, 16));
    turned->setPosition(30, 10);
    turned->setRotation(33);
    turned->setOpacity(200);
    root->addChild(turned);
    GLRenderer* r = renderer();
    r->setTextureSlotsEnabled(false);
    Image* apart = rendertest::renderToImage(root, 64, 24);
    r->setTextureSlotsEnabled(true);
    // Opens a frame so that the counter covers only the render with slots. It is read before
    // endFrame.
    r->beginFrame();
    Image* together = rendertest::renderToImage(root, 64, 24);
    const unsigned drawCalls = r->getDrawCallCount();
    r->endFrame();
    ASSERT_TRUE(apart && together);
    // The first eight pictures fill the slots. The ninth starts a second batch, which the turned
    // sprite joins.
    EXPECT_EQ(drawCalls, 2u) << "nine pictures and the turned one: eight slots, then two";
    int differing = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            if (apart->getPixel(x, y) != together->getPixel(x, y)) ++differing;
    // No tolerance: both ways must give identical pixels, blended edges included.
    EXPECT_EQ(differing, 0);
    // The last opaque sprite (eighth, i = 8) shows its own colour where nothing covers it.
    EXPECT_EQ(together->getPixel(8 * 6 + 5, 24 - 1 - (8 % 3) * 4 - 1), colours[8]);
}

// The sampler chain runs only where a batch holds more than one picture.
TEST(Batching, ABatchOfOnePictureGoesOutWithThePlainProgram) {
    REQUIRE_GL();
    AutoreleasePool pool;
    ShaderCache* cache = ShaderCache::getInstance();
    GLProgram* plain = cache->getProgram(ShaderCache::kPositionTextureColor);
    GLProgram* slots = cache->getProgram(ShaderCache::kPositionTextureColorSlots);
    ASSERT_TRUE(plain && slots);
    // The plain program carries a link to its slots twin, through which the one can be exchanged
    // for the other.
    EXPECT_EQ(plain->getTextureSlotsVariant(), slots);
    Texture2D* a = rendertest::solidTexture(Color4B(255, 0, 0, 255));
    Texture2D* b = rendertest::solidTexture(Color4B(0, 0, 255, 255));
    GLRenderer* r = renderer();
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two pictures" : "one picture");
        Node* field = two ? spriteField(10, {a, b}) : spriteField(10, {a});
        r->beginFrame();
        field->visit(r, AffineTransform::identity());
        r->endFrame();
        EXPECT_EQ(r->getDrawCallCount(), 1u);
        GLint current = 0;
        // The program of the last draw is still bound after endFrame, so GL itself can tell which
        // one was used.
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(unsigned(current), (two ? slots : plain)->getProgram());
    }
}

// A node that draws with the twin itself (no slots of its own) between sprites in
// slots: its quads are not counted into their batch; every sprite shows its picture.
TEST(Batching, QuadsOfTheSlotsProgramItselfAreKeptApart) {
    REQUIRE_GL();
    AutoreleasePool pool;
    GLProgram* slots = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColorSlots);
    ASSERT_NE(slots, nullptr);
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
    Node* root = Node::create();
    int x = 0;
    // The green sprite sits between two neighbours that may share a batch, so a wrong merge on
    // either side would change the count or a colour.
    for (const Color4B& c : {red, blue, green, red}) {
        Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(c, 4, 4));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(float(x), 0);
        if (x == 8) s->setShaderProgram(slots);  // the green one
        root->addChild(s);
        x += 4;
    }
    GLRenderer* r = renderer();
    r->beginFrame();
    Image* out = rendertest::renderToImage(root, 16, 4);
    // Read inside the frame, after the render to the image has sent out its last batch.
    EXPECT_EQ(r->getDrawCallCount(), 3u) << "red and blue, green alone, red";
    r->endFrame();
    ASSERT_NE(out, nullptr);
    // The samples lie one pixel inside each sprite of 4, at x = 1, 5, 9 and 13, away from the
    // edges.
    EXPECT_EQ(pixelAt(out, 1, 1), red);
    EXPECT_EQ(pixelAt(out, 5, 1), blue);
    EXPECT_EQ(pixelAt(out, 9, 1), green);
    EXPECT_EQ(pixelAt(out, 13, 1), red);
}

TEST(Batching, DifferentBlendFunctionsBreakABatch) {
    REQUIRE_GL();
    AutoreleasePool pool;
    Texture2D* a = rendertest::solidTexture(Color4B(255, 0, 0, 255));
    Node* root = spriteField(10, {a});
    // The cast holds because spriteField adds nothing but sprites. The sixth sprite splits the ten
    // into runs of 5, 1 and 4, hence three draw calls.
    static_cast<Sprite*>(root->getChildren()[5])->setBlendFunc(BlendFunc::additive());
    GLRenderer* r = renderer();
    r->beginFrame();
    root->visit(r, AffineTransform::identity());
    r->endFrame();
    EXPECT_EQ(r->getDrawCallCount(), 3u);
}

TEST(RenderTarget, NestedBeginEndRestoresTheOuterTargetAndViewport) {
    REQUIRE_GL();
    AutoreleasePool pool;
    GLRenderer* r = renderer();
    r->beginFrame();
    // Remembered so that the last end() can be checked against the frame's own target and
    // viewport.
    unsigned frameFbo = r->getCurrentFramebuffer();
    Rect frameViewport = r->getCurrentViewport();
    // The two targets differ in size, so a viewport left over from the wrong one is noticed.
    RenderTexture* outer = RenderTexture::create(32, 16);
    RenderTexture* inner = RenderTexture::create(8, 8);
    ASSERT_TRUE(outer && inner);
    outer->beginWithClear(1, 0, 0, 1);
    EXPECT_EQ(r->getCurrentFramebuffer(), outer->getFramebuffer());
    inner->beginWithClear(0, 0, 1, 1);
    EXPECT_EQ(r->getCurrentViewport(), Rect(0, 0, 8, 8));
    // Targets close in the reverse order of opening, and each end() brings back the one that was
    // active before its begin.
    inner->end();
    EXPECT_EQ(r->getCurrentFramebuffer(), outer->getFramebuffer());
    EXPECT_EQ(r->getCurrentViewport(), Rect(0, 0, 32, 16));
    // Asks GL as well, since the renderer's own record could be right while another framebuffer is
    // bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), outer->getFramebuffer());
    // Drawing after the inner end lands in the outer texture, not the inner one.
    Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(Color4B(0, 255, 0, 255), 4, 4));
    s->setAnchorPoint(Point(0, 0));
    // The quad may still be waiting in a batch when visit returns. It has to be drawn before
    // outer->end() switches targets, or it would land in the frame.
    s->visit(r, AffineTransform::identity());
    outer->end();
    EXPECT_EQ(r->getCurrentFramebuffer(), frameFbo);
    EXPECT_EQ(r->getCurrentViewport(), frameViewport);
    r->endFrame();

    Image* outerImage = outer->newImage();
    Image* innerImage = inner->newImage();
    ASSERT_TRUE(outerImage && innerImage);
    // The sprite covers GL rows 0 to 3, which are picture rows 12 to 15 of 16. Row 15 is therefore
    // green, while (20, 5) below keeps the red clear colour.
    EXPECT_EQ(outerImage->getPixel(1, 15),
              Color4B(0, 255, 0, 255));  // bottom-left, drawn after the inner end
    EXPECT_EQ(outerImage->getPixel(20, 5), Color4B(255, 0, 0, 255));
    EXPECT_EQ(innerImage->getPixel(1, 7), Color4B(0, 0, 255, 255));
    // newImage hands its caller a reference to give back, unlike Image::create, whose result the
    // pool releases.
    outerImage->release();
    innerImage->release();
}

TEST(RenderTarget, ReadbackPutsTheTopRowFirstUnlessAskedNotTo) {
    REQUIRE_GL();
    AutoreleasePool pool;
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    Sprite* top = Sprite::createWithTexture(rendertest::solidTexture(Color4B(255, 0, 0, 255), 8, 2));
    // The anchor is the sprite's top-left corner. Placed at y = 8 with a height of 2, it covers GL
    // rows 6 and 7.
    top->setAnchorPoint(Point(0, 1));
    top->setPosition(0, 8);  // the top two rows of the picture
    rt->beginWithClear(0, 0, 0, 1);
    rt->renderNode(top);
    rt->end();
    Image* upright = rt->newImage(true);
    // Without the flip, row 0 is GL's bottom row, so the red band is found at row 7 instead of row
    // 0.
    Image* raw = rt->newImage(false);
    ASSERT_TRUE(upright && raw);
    EXPECT_EQ(upright->getPixel(3, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(upright->getPixel(3, 7), Color4B(0, 0, 0, 255));
    EXPECT_EQ(raw->getPixel(3, 7), Color4B(255, 0, 0, 255));
    EXPECT_EQ(raw->getPixel(3, 0), Color4B(0, 0, 0, 255));
    upright->release();
    raw->release();
}

TEST(RenderTarget, ReattachingAfterANameSwapDrawsIntoTheNewName) {
    REQUIRE_GL();
    AutoreleasePool pool;
    RenderTexture* rt = RenderTexture::create(4, 4);
    ASSERT_NE(rt, nullptr);
    rt->clear(1, 0, 0, 1);
    // Taken while the target is red, and unflipped, so its rows are already in GL order when they
    // go back into the texture.
    Image* snapshot = rt->newImage(false);
    rt->clear(0, 0, 1, 1);
    // Undo: the snapshot's pixels go back under a new GL name, then the framebuffer follows.
    ASSERT_TRUE(rt->getTexture()->replaceWithImage(snapshot));
    rt->reattachTexture();
    Image* now = rt->newImage(false);
    // Red is the snapshot. Blue would mean that the framebuffer still reads the texture that was
    // cleared after it.
    EXPECT_EQ(now->getPixel(2, 2), Color4B(255, 0, 0, 255));
    snapshot->release();
    now->release();
}

TEST(RenderTarget, MisuseIsReportedNotFatal) {
    AutoreleasePool pool;
    ScopedLogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
    // Only this half needs GL, so the test checks for a renderer here and still runs the size
    // check above without one.
    if (renderer()) {
        RenderTexture* rt = RenderTexture::create(4, 4);
        ASSERT_NE(rt, nullptr);
        rt->end();
        EXPECT_TRUE(log->contains("end() without begin()"));
    }
}

TEST(Scissor, OnlyTheBoxIsDrawnAndDisablingRestoresFullDrawing) {
    REQUIRE_GL();
    AutoreleasePool pool;
    GLRenderer* r = renderer();
    RenderTexture* rt = RenderTexture::create(16, 16);
    Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(Color4B(255, 255, 255, 255), 16, 16));
    s->setAnchorPoint(Point(0, 0));
    rt->beginWithClear(0, 0, 0, 1);
    // The box starts at (4, 4) and is 8 wide and 4 high, so it covers columns 4 to 11.
    r->enableScissor(4, 4, 8, 4);
    EXPECT_TRUE(r->isScissorEnabled());
    rt->renderNode(s);
    // Comes after renderNode, because the sprite has to reach GL while the box is still set.
    r->disableScissor();
    rt->end();
    Image* img = rt->newImage();
    // Rows from the top: the box covers GL rows 4..7, i.e. picture rows 8..11.
    EXPECT_EQ(img->getPixel(5, 9), Color4B(255, 255, 255, 255));
    // Row 9 is inside the box, but column 2 lies left of it.
    EXPECT_EQ(img->getPixel(2, 9), Color4B(0, 0, 0, 255));
    // Picture row 5 is GL row 16 - 1 - 5 = 10, above the box, though column 5 is within it.
    EXPECT_EQ(img->getPixel(5, 5), Color4B(0, 0, 0, 255));
    img->release();
}

TEST(GLErrors, AreLoggedOncePerFrameWithTheirPlace) {
    REQUIRE_GL();
    GLRenderer* r = renderer();
    ScopedLogCapture log;
    r->beginFrame();
    // The name given here must turn up in the message, so a reader can tell which part of the
    // frame raised the error.
    r->markLocation("test probe");
    glEnable(0x1234);  // not a capability
    // A second error in the same frame must not add a second message.
    glEnable(0x1235);
    r->endFrame();
    EXPECT_EQ(log->count(), 1u);
    EXPECT_TRUE(log->contains("GL_INVALID_ENUM"));
    EXPECT_TRUE(log->contains("test probe"));
    // An empty frame shows that the error was used up by the report and is not repeated.
    r->beginFrame();
    r->endFrame();
    EXPECT_EQ(log->count(), 1u) << "a clean frame logs nothing";
}

// A node with a program of its own (a mask on unit 1, another blend equation)
// draws at once, in its own draw call, and leaves the add equation behind.
TEST(Immediate, OwnProgramWithAMaskAndASubtractEquation) {
    REQUIRE_GL();
    AutoreleasePool pool;
    GLRenderer* r = renderer();
    const char* maskFragment = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord).a;
}
)";
    GLProgram* program = GLProgram::createWithSources(ShaderCache::standardVertexSource(), maskFragment);
    ASSERT_NE(program, nullptr);
    // A sampler uniform holds a texture unit number. The picture uses unit 0, and the extra
    // textures passed to the draw start at unit 1.
    program->setUniformLocationWith1i(program->getUniformLocation("u_mask"), 1);
    Texture2D* white = rendertest::solidTexture(Color4B(255, 255, 255, 255), 8, 8);
    Image* maskImage = Image::create();
    // Starts fully transparent; the loop then makes columns 4 to 7 opaque. The shader reads only
    // the mask's alpha, so the left half of the picture disappears.
    maskImage->initWithColor(8, 8, Color4B(0, 0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            maskImage->setPixel(x, y, Color4B(255, 255, 255, 255));
    Texture2D* mask = new Texture2D();
    mask->initWithImage(maskImage);
    // Nearest sampling keeps the edge between the halves sharp, with no blended column in the
    // middle.
    mask->setAliasTexParameters();
    mask->autorelease();

    Sprite* shape = Sprite::createWithTexture(white);
    shape->setAnchorPoint(Point(0, 0));
    // The corners are computed from the sprite's transform without visiting it, so the sprite adds
    // nothing to a batch and only the direct calls below draw.
    Quad q = shape->transformedQuad(shape->nodeToParentTransform());
    RenderTexture* rt = RenderTexture::create(8, 8);
    r->beginFrame();
    rt->beginWithClear(0, 0, 0, 1);
    // The check is on the difference, so draws made earlier in the frame do not matter.
    unsigned before = r->getDrawCallCount();
    unsigned maskName = mask->getName();
    // Leaves the target opaque black on the left, where the masked source adds nothing, and white
    // on the right.
    r->drawQuadsImmediate(&q, 1, white->getName(), program, BlendFunc::premultiplied(), kBlendEquationAdd,
                          &maskName, 1);
    EXPECT_EQ(r->getDrawCallCount(), before + 1);
    // A plain white quad with the subtract equation over the result.
    r->drawQuadsImmediate(&q, 1, white->getName(),
                          ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor),
                          BlendFunc{kBlendOne, kBlendOne}, kBlendEquationSubtract);
    // Read from GL right after the subtracting draw. If the equation stayed on subtract, later
    // batches would come out wrong.
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_FUNC_ADD);
    rt->end();
    r->endFrame();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    // Subtract: source − destination. Left (masked away): white − opaque black; right: white − white.
    EXPECT_EQ(image->getPixel(1, 4), Color4B(255, 255, 255, 0));
    // Alpha is subtracted as well: 255 - 255 = 0 in both halves. On the left only the colour
    // remains, 255 - 0 = 255.
    EXPECT_EQ(image->getPixel(6, 4), Color4B(0, 0, 0, 0));
    image->release();
}
