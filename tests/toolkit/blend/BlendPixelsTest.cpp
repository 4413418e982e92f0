// What each blend sprite draws, on real GL: a picture of four colours against a
// mask of five, read back cell by cell and compared with values worked out by hand
// from the blend formulas (straight colours blended, the result premultiplied by
// the picture's alpha), and the whole drawing, four times enlarged, compared with
// tests/golden/blend/<mode>.png.
#include <functional>
#include <string>
#include <vector>

#include "BlendFixture.h"
#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"
#include "toolkit/QZSpriteShaders.h"

using namespace platform;
using namespace blendtest;

namespace {

constexpr int kTolerance = 2;  // one step of rounding on each side of the blend
constexpr int kGoldenScale = 4;

struct Mode {
    const char* name;
    std::function<QZSpriteShader*(Texture2D*)> make;
};

const std::vector<Mode>& maskModes() {
    static const std::vector<Mode> modes = {
        {"hue", [](Texture2D* t) { return QZSpriteShaderHue::createWithTexture(t); }},
        {"saturation", [](Texture2D* t) { return QZSpriteShaderSaturation::createWithTexture(t); }},
        {"color", [](Texture2D* t) { return QZSpriteShaderColor::createWithTexture(t); }},
        {"luminosity", [](Texture2D* t) { return QZSpriteShaderLuminosity::createWithTexture(t); }},
        {"overlay", [](Texture2D* t) { return QZSpriteShaderOverlay::createWithTexture(t); }},
        {"multiply", [](Texture2D* t) { return QZSpriteShaderMultiply::createWithTexture(t); }},
        {"screen", [](Texture2D* t) { return QZSpriteShaderScreen::createWithTexture(t); }},
    };
    return modes;
}

const Mode& modeNamed(const std::string& name) {
    for (const Mode& m : maskModes())
        if (name == m.name) return m;
    return maskModes().front();
}

QZSpriteShader* maskedSprite(const Mode& mode) {
    QZSpriteShader* sprite = mode.make(columnsTexture());
    if (sprite) sprite->setMaskTexture(rowsTexture());
    return sprite;
}

struct CellCase {
    const char* mode;
    int column;        // picture colour
    int row;           // mask colour
    Color4B expected;  // premultiplied
};

// Worked examples (straight colours ÷ 255):
//  hue, brick red (0.784, 0.235, 0.157) over blue: red's S 0.667 and L 0.471 with
//  blue's hue 0.621 → (0.157, 0.298, 0.784) → (40, 76, 200).
//  screen-class, brick red × half blue, premultiplied: (200·20, 60·40, 40·110, 255·128) / 255.
//  overlay over the transparent mask: the mask counts as black, 2·c·0 below one
//  half and 1 − 2(1 − c) above: red 0.784 → 0.569 → 145, the rest 0.
const CellCase kCellCases[] = {
    {"hue", 0, 0, {40, 76, 200, 255}},
    {"hue", 2, 0, {128, 128, 128, 255}},  // grey has no saturation to carry the hue
    {"hue", 3, 1, {128, 115, 0, 128}},    // the picture's alpha stays
    {"hue", 1, 3, {30, 160, 120, 255}},   // transparent mask: the picture itself
    {"hue", 0, 4, {40, 76, 200, 255}},    // half a mask is a whole hue
    {"saturation", 0, 2, {144, 102, 96, 255}},
    {"saturation", 2, 1, {230, 26, 26, 255}},  // grey takes the saturation at hue 0
    {"saturation", 3, 0, {110, 64, 18, 128}},
    {"saturation", 0, 3, {200, 60, 40, 255}},
    {"color", 0, 1, {216, 197, 24, 255}},
    {"color", 1, 2, {114, 89, 76, 255}},
    {"color", 3, 0, {18, 38, 110, 128}},
    {"color", 2, 3, {128, 128, 128, 255}},
    {"luminosity", 0, 0, {213, 68, 47, 255}},
    {"luminosity", 1, 2, {24, 126, 95, 255}},
    {"luminosity", 2, 2, {75, 75, 75, 255}},
    {"luminosity", 3, 3, {128, 64, 0, 128}},
    {"overlay", 0, 0, {162, 38, 69, 255}},
    {"overlay", 1, 1, {54, 221, 28, 255}},
    {"overlay", 0, 3, {145, 0, 0, 255}},
    {"overlay", 3, 1, {128, 105, 0, 128}},
    {"multiply", 0, 0, {209, 121, 225, 255}},  // lightens: 1 − (1 − c)(1 − d)
    {"multiply", 1, 1, {233, 238, 136, 255}},
    {"multiply", 3, 2, {128, 82, 30, 128}},
    {"multiply", 0, 3, {200, 60, 40, 255}},
    {"screen", 0, 0, {31, 19, 35, 255}},  // darkens: t × m
    {"screen", 1, 1, {27, 132, 14, 255}},
    {"screen", 0, 3, {0, 0, 0, 0}},  // the mask's alpha is multiplied in
    {"screen", 0, 4, {16, 9, 17, 128}},
    {"screen", 3, 4, {10, 10, 0, 64}},
};

}  // namespace

TEST_F(BlendTest, MaskModesGiveTheHandWorkedColours) {
    std::string drawn;
    Image* image = nullptr;
    for (const CellCase& c : kCellCases) {
        if (drawn != c.mode) {
            QZSpriteShader* sprite = maskedSprite(modeNamed(c.mode));
            ASSERT_NE(sprite, nullptr) << c.mode;
            image = draw(sprite);
            ASSERT_NE(image, nullptr) << c.mode;
            drawn = c.mode;
        }
        EXPECT_TRUE(near(cell(image, c.column, c.row), c.expected, kTolerance))
            << c.mode << ", picture " << c.column << ", mask " << c.row;
    }
}

TEST_F(BlendTest, EveryMaskModeMatchesItsGolden) {
    for (const Mode& mode : maskModes()) {
        QZSpriteShader* sprite = maskedSprite(mode);
        ASSERT_NE(sprite, nullptr) << mode.name;
        Image* image = draw(sprite, kGoldenScale);
        EXPECT_TRUE(rendertest::matchesGolden(image, std::string("blend/") + mode.name, kTolerance))
            << mode.name;
    }
}

namespace {

struct HslCase {
    Color3B maskColor;
    float saturationScale, luminosityScale;
    Color4B expected[kColumns];  // premultiplied, per picture colour
};

// Blue (hue 2/3, S 1, L 0.5) on brick red (S 0.667, L 0.471): S 0.667, L 0.235 →
// (0.078, 0.078, 0.392) → (20, 20, 100). Grey keeps no saturation: L 0.502 × 0.5 → 64.
// Orange at saturation scale 3 goes past 1 and stays at 1.
const HslCase kHslCases[] = {
    {{0, 0, 255}, 1.0f, 1.0f, {{20, 20, 100, 255}, {15, 15, 80, 255}, {64, 64, 64, 255}, {0, 0, 64, 128}}},
    {{255, 0, 0},
     1.0f,
     2.0f,
     {{200, 40, 40, 255}, {160, 30, 30, 255}, {128, 128, 128, 255}, {128, 0, 0, 128}}},
    {{0, 200, 0}, 0.5f, 1.0f, {{31, 63, 31, 255}, {25, 50, 25, 255}, {50, 50, 50, 255}, {13, 38, 13, 128}}},
    {{255, 128, 0}, 3.0f, 1.5f, {{180, 90, 0, 255}, {142, 72, 0, 255}, {96, 96, 96, 255}, {96, 48, 0, 128}}},
};

// One band of the picture per case, stacked from the top.
Node* hslBands() {
    Node* root = Node::create();
    root->setContentSize(Size(kWidth, kHeight));
    root->setAnchorPoint(Point(0.5f, 0.5f));
    int band = 0;
    for (const HslCase& c : kHslCases) {
        QZSpriteShaderColorHSL* sprite = QZSpriteShaderColorHSL::createWithTexture(columnsTexture());
        if (!sprite) return root;
        sprite->setTextureRect(Rect(0, float(band * kCell), kWidth, kCell));
        sprite->setMaskColor(c.maskColor);
        sprite->setSaturationScale(c.saturationScale);
        sprite->setLuminosityScale(c.luminosityScale);
        sprite->setPosition(kWidth / 2.0f, kHeight - (band + 0.5f) * kCell);
        root->addChild(sprite);
        ++band;
    }
    return root;
}

}  // namespace

TEST_F(BlendTest, ColorHslRecoloursByTheScaledMaskColour) {
    Image* image = draw(hslBands());
    ASSERT_NE(image, nullptr);
    int band = 0;
    for (const HslCase& c : kHslCases) {
        for (int column = 0; column < kColumns; ++column)
            EXPECT_TRUE(near(cell(image, column, band), c.expected[column], kTolerance))
                << "band " << band << ", picture " << column;
        ++band;
    }
    EXPECT_TRUE(rendertest::matchesGolden(draw(hslBands(), kGoldenScale), "blend/color_hsl", kTolerance));
}

namespace {

struct TintCase {
    const char* mode;
    Color3B color;
    uint8_t opacity;
    Color4B expected;  // the untinted cell (picture 0, mask 0) × colour × opacity, premultiplied
};

// Hue (40, 76, 200) × (1, 0.502, 0) × 0.502 → (20, 19, 0, 128);
// screen-class (31, 19, 35) × 0.502 → (16, 10, 18, 128).
const TintCase kTintCases[] = {
    {"hue", {255, 128, 0}, 128, {20, 19, 0, 128}},
    {"overlay", {0, 255, 255}, 255, {0, 38, 69, 255}},
    {"screen", {255, 255, 255}, 128, {16, 10, 18, 128}},
};

}  // namespace

TEST_F(BlendTest, TheSpritesColourAndOpacityTintTheBlend) {
    for (const TintCase& c : kTintCases) {
        QZSpriteShader* sprite = maskedSprite(modeNamed(c.mode));
        ASSERT_NE(sprite, nullptr) << c.mode;
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        EXPECT_TRUE(near(cell(draw(sprite), 0, 0), c.expected, kTolerance)) << c.mode;
    }
    QZSpriteShaderColorHSL* hsl = QZSpriteShaderColorHSL::createWithTexture(columnsTexture());
    ASSERT_NE(hsl, nullptr);
    hsl->setMaskColor(Color3B(0, 0, 255));
    hsl->setColor(Color3B(128, 255, 255));
    EXPECT_TRUE(near(cell(draw(hsl), 0, 0), Color4B(10, 20, 100, 255), kTolerance));
}
