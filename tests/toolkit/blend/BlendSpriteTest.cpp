// The blend sprites as nodes: creation from bad names, what a new sprite holds,
// the mask's ownership, the plain look while a mask sprite has nothing to blend
// with, one draw call per shader sprite, and the blend equations — a subtracting
// sprite subtracts, and the sprites drawn after it add again.
#include <functional>
#include <string>
#include <vector>

#include <GLES2/gl2.h>
#include "BlendFixture.h"
#include "RenderTestSupport.h"

#include "platform/base/Log.h"
#include "platform/render/GLContextRestore.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "toolkit/QZSpriteBlendEquation.h"
#include "toolkit/QZSpriteShaders.h"

using namespace platform;
using namespace blendtest;

namespace {

// One kind of shader sprite with its two ways of creation behind a common signature, so that a
// loop can treat all kinds alike. usesMask is false for the kind that blends with a colour instead
// of a mask texture.
struct Maker {
    const char* name;
    bool usesMask;
    std::function<QZSpriteShader*(const char*)> fromFile;
    std::function<QZSpriteShader*(Texture2D*)> fromTexture;
};

// The concrete type is known only inside the lambdas, which call its static creators and return
// the result as the base class.
template <class T>
Maker maker(const char* name, bool usesMask) {
    return {name, usesMask, [](const char* f) -> QZSpriteShader* { return T::create(f); },
            [](Texture2D* t) -> QZSpriteShader* { return T::createWithTexture(t); }};
}

const std::vector<Maker>& makers() {
    // Built on the first call and kept, so the reference handed out stays valid.
    static const std::vector<Maker> all = {
        maker<QZSpriteShaderHue>("hue", true),         maker<QZSpriteShaderSaturation>("saturation", true),
        maker<QZSpriteShaderColor>("color", true),     maker<QZSpriteShaderLuminosity>("luminosity", true),
        maker<QZSpriteShaderOverlay>("overlay", true), maker<QZSpriteShaderMultiply>("multiply", true),
        maker<QZSpriteShaderScreen>("screen", true),   maker<QZSpriteShaderColorHSL>("color_hsl", false),
    };
    return all;
}

// Neither white nor opaque, so a shader that drops the sprite's colour or its opacity gives
// different pixels.
const Color3B kTint(255, 160, 80);
constexpr uint8_t kOpacity = 200;

void tint(Sprite* sprite) {
    sprite->setColor(kTint);
    sprite->setOpacity(kOpacity);
}

// The plain sprite of the columns picture, tinted like the blend sprites below.
Image* plainTinted() {
    Sprite* plain = Sprite::createWithTexture(columnsTexture());
    tint(plain);
    return draw(plain);
}

// The hue sprite of the columns picture over the rows mask.
QZSpriteShader* maskedSpriteForRestore() {
    // Cell (0, 0) is brick red over blue, which the hue blend turns into (40, 76, 200).
    QZSpriteShader* sprite = QZSpriteShaderHue::createWithTexture(columnsTexture());
    if (sprite) sprite->setMaskTexture(rowsTexture());
    return sprite;
}

::testing::AssertionResult samePixels(Image* a, Image* b, int tolerance) {
    // Compares drawings of scale 1 pixel by pixel and stops at the first difference, whose
    // position goes into the message. A missing picture counts as a failure, so two failed
    // drawings do not pass as equal.
    if (!a || !b) return ::testing::AssertionFailure() << "no picture";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            ::testing::AssertionResult r = near(a->getPixel(x, y), b->getPixel(x, y), tolerance);
            if (!r) return r << " at " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(BlendTest, BadPicturesMakeNoSpriteAndSaySo) {
    for (const Maker& m : makers()) {
        // The cast gives the list a common element type, since a bare nullptr and string literals
        // would not agree on one.
        for (const char* file : {static_cast<const char*>(nullptr), "", "no/such/picture.png"}) {
            // A fresh capture for each name ties the counted lines to this one creation.
            ScopedLogCapture log;
            EXPECT_EQ(m.fromFile(file), nullptr) << m.name << " '" << (file ? file : "(null)") << "'";
            EXPECT_GT(log->count(), 0u) << m.name;
        }
        ScopedLogCapture log;
        EXPECT_EQ(m.fromTexture(nullptr), nullptr) << m.name;
        EXPECT_GT(log->count(), 0u) << m.name;
    }
    ScopedLogCapture log;
    EXPECT_EQ(QZSpriteBlendEquation::create(nullptr), nullptr);
    EXPECT_EQ(QZSpriteBlendEquation::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(QZSpriteBlendEquation::createWithTexture(nullptr), nullptr);
    // Three refusals, so at least three lines; this capture spans all of them.
    EXPECT_GE(log->count(), 3u);
}

TEST_F(BlendTest, NewSpritesAddAndFindTheirUniforms) {
    for (const Maker& m : makers()) {
        ScopedLogCapture log;
        QZSpriteShader* sprite = m.fromTexture(columnsTexture());
        ASSERT_NE(sprite, nullptr) << m.name;
        // Compile and link failures are recognised by these words in the log. The capture has to
        // start before the creation, because the program may be built there.
        EXPECT_FALSE(log->contains("does not")) << m.name << ": the source must compile and link";
        EXPECT_EQ(sprite->getBlendEquationMode(), 0) << m.name;
        EXPECT_EQ(sprite->getMaskTexture(), nullptr) << m.name;
        EXPECT_GE(sprite->getTextureUniform(), 0) << m.name;
        // GL gives a location of -1 for a uniform the program does not have. The location must
        // therefore be valid exactly for the kinds that use a mask.
        EXPECT_EQ(sprite->getMaskUniform() >= 0, m.usesMask) << m.name;
        EXPECT_EQ(sprite->getContentSize(), Size(kWidth, kHeight)) << m.name;
        ASSERT_NE(sprite->getShaderProgram(), nullptr);
        EXPECT_TRUE(sprite->getShaderProgram()->isLinked()) << m.name;
    }
    QZSpriteShaderColorHSL* hsl = QZSpriteShaderColorHSL::createWithTexture(columnsTexture());
    ASSERT_NE(hsl, nullptr);
    EXPECT_EQ(hsl->getSaturationScale(), 1.0f);
    EXPECT_EQ(hsl->getLuminosityScale(), 1.0f);
    // A sprite without a colour must be told apart from one set to black, hence the separate flag.
    EXPECT_FALSE(hsl->hasMaskColor());
    hsl->setMaskColor(Color3B(255, 51, 0));
    EXPECT_TRUE(hsl->hasMaskColor());
    // Bytes are stored as fractions of 255, so 51 becomes 0.2, and the alpha is 1.
    EXPECT_EQ(hsl->getMaskColor(), Color4F(1.0f, 0.2f, 0.0f, 1.0f));
}

// Add is the mode of a new sprite, so it is set last, where reaching 0 is a real change from 1.
TEST_F(BlendTest, EquationSettersNameTheMode) {
    QZSpriteShader* sprite = QZSpriteShaderHue::createWithTexture(columnsTexture());
    QZSpriteBlendEquation* plain = QZSpriteBlendEquation::createWithTexture(columnsTexture());
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(plain, nullptr);
    sprite->setGL_FUNC_REVERSE_SUBTRACT();
    plain->setGL_FUNC_REVERSE_SUBTRACT();
    EXPECT_EQ(sprite->getBlendEquationMode(), 2);
    EXPECT_EQ(plain->getBlendEquationMode(), 2);
    sprite->setGL_FUNC_SUBTRACT();
    plain->setGL_FUNC_SUBTRACT();
    EXPECT_EQ(sprite->getBlendEquationMode(), 1);
    EXPECT_EQ(plain->getBlendEquationMode(), 1);
    sprite->setGL_FUNC_ADD();
    plain->setGL_FUNC_ADD();
    EXPECT_EQ(sprite->getBlendEquationMode(), 0);
    EXPECT_EQ(plain->getBlendEquationMode(), 0);
    EXPECT_EQ(QZSpriteShader::blendEquationFor(0), kBlendEquationAdd);
    EXPECT_EQ(QZSpriteShader::blendEquationFor(1), kBlendEquationSubtract);
    EXPECT_EQ(QZSpriteShader::blendEquationFor(2), kBlendEquationReverseSubtract);
    // A number that names no mode falls back to adding.
    EXPECT_EQ(QZSpriteShader::blendEquationFor(7), kBlendEquationAdd);
}

TEST_F(BlendTest, TheMaskIsHeldUntilReplacedOrTheSpriteGoes) {
    Texture2D* first = rowsTexture();
    Texture2D* second = rowsTexture();
    // The checks compare with this count and not with fixed numbers, because the pool's own hold
    // is part of it.
    const unsigned base = first->getReferenceCount();
    ASSERT_EQ(second->getReferenceCount(), base);
    {
        // The sprite is released with this inner pool, while the textures belong to the outer one
        // and survive it, so their counts can still be read afterwards.
        AutoreleasePool inner;
        QZSpriteShader* sprite = QZSpriteShaderOverlay::createWithTexture(columnsTexture());
        ASSERT_NE(sprite, nullptr);
        sprite->setMaskTexture(first);
        EXPECT_EQ(first->getReferenceCount(), base + 1);
        // Setting the held mask again must neither add a reference nor drop the only one the
        // sprite has.
        sprite->setMaskTexture(first);  // the same one again: still held once
        EXPECT_EQ(first->getReferenceCount(), base + 1);
        // The replaced mask is given back at once and not only when the sprite goes.
        sprite->setMaskTexture(second);
        EXPECT_EQ(first->getReferenceCount(), base);
        EXPECT_EQ(second->getReferenceCount(), base + 1);
        EXPECT_EQ(sprite->getMaskTexture(), second);
    }  // the sprite goes with the inner pool
    // Destroying the sprite has to release the mask it held last.
    EXPECT_EQ(second->getReferenceCount(), base);
}

// Nothing to blend with: no mask yet, or a transparent one, or no colour yet.
TEST_F(BlendTest, WithNothingToBlendTheSpritesLookPlainTinted) {
    // The reference is an ordinary sprite with the same tint, so the shaders must apply colour and
    // opacity just as the standard program does, even when they blend nothing.
    Image* expected = plainTinted();
    for (const Maker& m : makers()) {
        QZSpriteShader* sprite = m.fromTexture(columnsTexture());
        ASSERT_NE(sprite, nullptr) << m.name;
        tint(sprite);
        EXPECT_TRUE(samePixels(draw(sprite), expected, 1)) << m.name << " before a mask or colour";
    }
    Texture2D* clear = rendertest::solidTexture(Color4B(0, 0, 0, 0), kWidth, kHeight);
    for (const Maker& m : makers()) {
        // The names are C strings, so they are wrapped in std::string to compare the text and not
        // the pointers.
        if (!m.usesMask || std::string(m.name) == "overlay" || std::string(m.name) == "multiply" ||
            std::string(m.name) == "screen")
            continue;  // the HSL blends only: the others blend with black
        QZSpriteShader* sprite = m.fromTexture(columnsTexture());
        ASSERT_NE(sprite, nullptr) << m.name;
        tint(sprite);
        // The mask is set but has alpha 0 throughout, so this takes the path through the mask and
        // must still end at the plain look.
        sprite->setMaskTexture(clear);
        EXPECT_TRUE(samePixels(draw(sprite), expected, 1)) << m.name << " over a transparent mask";
    }
}

TEST_F(BlendTest, ShaderSpritesOfOneKindShareAProgramAndBatchWhileTheirDrawsMatch) {
    GLRenderer* gl = rendertest::renderer();
    // Draws three sprites made by the callback and returns how many draw calls that took. The
    // index lets a caller make one of the three different.
    auto drawCalls = [&](std::function<Sprite*(int)> make) {
        Node* root = Node::create();
        for (int i = 0; i < 3; ++i) {
            Sprite* s = make(i);
            // 0 matches none of the expected counts, so a sprite that could not be made fails the
            // check.
            if (!s) return 0u;
            s->setPosition(float(i), 0);
            root->addChild(s);
        }
        // The renderer's counter runs on across drawings, so only the difference belongs to this
        // one.
        unsigned before = gl->getDrawCallCount();
        draw(root);
        return gl->getDrawCallCount() - before;
    };
    // The textures are shared on purpose: sprites with textures of their own could not be drawn in
    // one batch, however alike they look.
    Texture2D* picture = columnsTexture();
    Texture2D* mask = rowsTexture();
    Texture2D* otherMask = columnsTexture();
    std::vector<QZSpriteShader*> made;
    auto hue = [&](Texture2D* m) {
        QZSpriteShaderHue* s = QZSpriteShaderHue::createWithTexture(picture);
        if (s) s->setMaskTexture(m);
        // Kept across all calls below; the first three entries come from the first one.
        made.push_back(s);
        return s;
    };
    EXPECT_EQ(drawCalls([&](int) { return hue(mask); }), 1u) << "same kind, pictures and equation";
    ASSERT_GE(made.size(), 2u);
    EXPECT_EQ(made[0]->getShaderProgram(), made[1]->getShaderProgram()) << "one program for the kind";
    // Sprites are drawn in order, so the odd one in the middle parts the two that match: mask,
    // other mask, mask makes three batches. The same holds for the equation below.
    EXPECT_EQ(drawCalls([&](int i) { return hue(i == 1 ? otherMask : mask); }), 3u) << "another mask between";
    EXPECT_EQ(drawCalls([&](int i) -> Sprite* {
                  QZSpriteShader* s = hue(mask);
                  if (s && i == 1) s->setGL_FUNC_SUBTRACT();
                  return s;
              }),
              3u)
        << "another equation between";
    // Here the odd sprite is the last, so the first two stay together and the third is drawn
    // alone, which makes two calls.
    EXPECT_EQ(drawCalls([&](int i) -> Sprite* {
                  QZSpriteShaderColorHSL* s = QZSpriteShaderColorHSL::createWithTexture(picture);
                  if (s) s->setMaskColor(Color3B(10, 20, 30));
                  // The scales are inputs of the shader, so a different one must end the batch
                  // although program, picture and colour are the same.
                  if (s && i == 2) s->setSaturationScale(0.5f);
                  return s;
              }),
              2u)
        << "recolouring sprites batch while their parameters match";
}

namespace {

// Against this background the sprite's red is lower and its green and blue are higher, so each way
// of subtracting clamps at least one channel at 0 and leaves another above it.
const Color4B kBackground(100, 80, 60, 255);
const Color4B kSubtracted(50, 100, 150, 255);
const Color4B kLater(20, 20, 20, 255);

// One mode and the colour expected on the left half. For mode 1 the channels are 50 - 100, 100 -
// 80 and 150 - 60, clamped to 0, 20 and 90, and the later sprite lifts them to 20, 40 and 110.
struct EquationCase {
    int mode;
    Color3B left;  // background, the sprite by its equation, then the later sprite added
};

// With ONE, ONE: add = dst + src, subtract = src − dst, reverse = dst − src, each
// channel clamped to 0…255; the later sprite adds 20.
const EquationCase kEquationCases[] = {
    {0, {170, 200, 230}},
    {1, {20, 40, 110}},
    {2, {70, 20, 20}},
};

// Goes through the named setters, so the rendering tests use the same calls as a scene. A mode
// other than 1 and 2 means adding.
void setMode(int mode, QZSpriteShader* s) {
    if (mode == 1)
        s->setGL_FUNC_SUBTRACT();
    else if (mode == 2)
        s->setGL_FUNC_REVERSE_SUBTRACT();
    else
        s->setGL_FUNC_ADD();
}

// The same choice for the sprite without a shader, as an overload, so the test below can call
// setMode on either class.
void setMode(int mode, QZSpriteBlendEquation* s) {
    if (mode == 1)
        s->setGL_FUNC_SUBTRACT();
    else if (mode == 2)
        s->setGL_FUNC_REVERSE_SUBTRACT();
    else
        s->setGL_FUNC_ADD();
}

// Background, the sprite under test over the left half, a plain sprite over everything.
Image* equationScene(Sprite* sprite) {
    Node* root = Node::create();
    root->setContentSize(Size(kWidth, kHeight));
    root->setAnchorPoint(Point(0.5f, 0.5f));
    root->addChild(LayerColor::create(kBackground, kWidth, kHeight));
    // With both factors at ONE the equation works on the plain colours, which keeps the expected
    // values simple sums and differences.
    sprite->setBlendFunc({kBlendOne, kBlendOne});
    // The sprite is half as wide as the scene, so a centre at a quarter of the width covers
    // exactly the left half.
    sprite->setPosition(kWidth / 4.0f, kHeight / 2.0f);
    root->addChild(sprite);
    // Added last and therefore drawn last: it shows whether the equation was put back to adding.
    // It covers both halves, so the right one shows this without the tested sprite's colour.
    Sprite* later = Sprite::createWithTexture(rendertest::solidTexture(kLater, kWidth, kHeight));
    later->setBlendFunc({kBlendOne, kBlendOne});
    later->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    root->addChild(later);
    return draw(root);
}

// The assertion leaves only this helper; the calling test goes on with its next case.
void expectEquation(Image* image, const EquationCase& c, const char* what) {
    ASSERT_NE(image, nullptr);
    // The samples are taken at (8, 20) and (24, 20), in the middle of each half.
    Color4B left = image->getPixel(kWidth / 4, kHeight / 2);
    Color4B right = image->getPixel(3 * kWidth / 4, kHeight / 2);
    // Alpha is set to 0 on both sides of the comparison because the equation works on it too:
    // subtracting 255 from 255 leaves 0, which is not what is tested here.
    EXPECT_TRUE(near(Color4B(left.r, left.g, left.b, 0), Color4B(c.left.r, c.left.g, c.left.b, 0), 1))
        << what << " mode " << c.mode;
    // The right half is the background plus 20 in each channel. A reverse subtraction still in
    // force would give 80, 60, 40 instead.
    EXPECT_TRUE(near(Color4B(right.r, right.g, right.b, 0), Color4B(120, 100, 80, 0), 1))
        << what << " mode " << c.mode << ": the later sprite must add";
}

}  // namespace

// Both classes carry the equation on their own, so each mode is drawn once with either and must
// give the same colours.
TEST_F(BlendTest, EquationsApplyToTheSpriteAloneAndAddComesBack) {
    for (const EquationCase& c : kEquationCases) {
        QZSpriteBlendEquation* plain = QZSpriteBlendEquation::createWithTexture(
            rendertest::solidTexture(kSubtracted, kWidth / 2, kHeight));
        ASSERT_NE(plain, nullptr);
        setMode(c.mode, plain);
        expectEquation(equationScene(plain), c, "blend-equation sprite");

        // A screen-class sprite over an opaque white mask draws its picture as it is.
        QZSpriteShader* shaded = QZSpriteShaderScreen::createWithTexture(
            rendertest::solidTexture(kSubtracted, kWidth / 2, kHeight));
        ASSERT_NE(shaded, nullptr);
        // White multiplies the picture by 1 and its alpha by 1, so the shader sprite brings the
        // same source colour into the equation as the other one.
        shaded->setMaskTexture(rendertest::solidTexture(Color4B(255, 255, 255, 255), kWidth / 2, kHeight));
        setMode(c.mode, shaded);
        expectEquation(equationScene(shaded), c, "shader sprite");
    }
}

// The sprite's program goes as with a lost context, the platform restores what it
// holds and the blend sprites build theirs again; plain sprites still draw after the
// blend sprites let their dead programs go. Pictures made in memory are their
// owner's to make again (the restore lets every old texture name go).
TEST_F(BlendTest, ProgramsComeBackInANewContext) {
    QZSpriteShader* sprite = maskedSpriteForRestore();
    ASSERT_NE(sprite, nullptr);
    // Read as a value before anything is torn down, as the reference for the drawing after the
    // restore.
    const Color4B before = cell(draw(sprite), 0, 0);
    ASSERT_TRUE(near(before, Color4B(40, 76, 200, 255), 2));

    // The GL program is deleted behind the object's back, so the object still holds a name that no
    // longer works, as after a lost context.
    glDeleteProgram(sprite->getShaderProgram()->getProgram());
    // The platform's own resources come first; the blend programs are then rebuilt by a separate
    // call, which returns how many it made. Hue is the only blend kind used here, so that is one.
    restoreGLResources();
    EXPECT_EQ(QZSpriteShader::reloadAllPrograms(), 1u);
    // Both textures have to be replaced before the next drawing, the mask as much as the picture,
    // because neither can be reloaded from a file.
    sprite->setTexture(columnsTexture());
    sprite->setMaskTexture(rowsTexture());
    // No tolerance: the same program source and the same pixels must give the very same colour.
    EXPECT_TRUE(near(cell(draw(sprite), 0, 0), before, 0)) << "the blend sprite draws again";
    // A plain sprite uses the platform's program and shows the picture's brick red unchanged, so
    // rebuilding the blend programs must not have harmed that one.
    Sprite* plain = Sprite::createWithTexture(columnsTexture());
    EXPECT_TRUE(near(cell(draw(plain), 0, 0), Color4B(200, 60, 40, 255), 0))
        << "the standard program is whole";
}
