// Bitmap-font labels: the .fnt reader's refusals, glyph placement with kerning,
// lines and alignment, missing files and pages, and a drawn label on GL (one
// draw call for the whole label).
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/LabelBMFont.h"
#include "platform/render/text/BMFontConfiguration.h"

using namespace platform;

namespace {

// Page 16 × 8: 'A' is a red 4 × 6 block at (0, 0), 'B' a green one at (8, 0).
const char* kGoodFnt =
    "info face=\"Tiny Blocks\" size=8 bold=0 italic=0 charset=\"\" unicode=1\r\n"
    "common lineHeight=8 base=7 scaleW=16 scaleH=8 pages=1 packed=0\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15\n"
    "char id=66   x=8 y=0 width=4 height=6 xoffset=1 yoffset=1 xadvance=6 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Each test gets a tiny font on disk, the page picture and the .fnt that names it, and loads it by
// file name. The numbers in kGoodFnt and the blocks painted in SetUp must agree: changing one
// without the other shifts the expected positions, texture coordinates and pixels.
class LabelBMFontTest : public ::testing::Test {
protected:
    // The caches are emptied before the files are written, because the tests share the names
    // tiny.fnt and tiny.png and an entry left from an earlier test could stand in for the new
    // files.
    void SetUp() override {
        FileUtils::resetForTests();
        BMFontConfiguration::purgeCache();
        TextureCache::getInstance()->removeAllTextures();
        dir_ = texttest::scratchDir("bmfont");
        Image* page = Image::create();
        page->initWithColor(16, 8, Color4B(0, 0, 0, 0), false);
        // The blocks fill rows 0 to 5 of columns 0 to 3 and 8 to 11. The rest stays transparent,
        // so sampling outside a glyph's rectangle shows as a gap in the drawn label.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x) {
                page->setPixel(x, y, Color4B(255, 0, 0, 255));
                page->setPixel(8 + x, y, Color4B(0, 255, 0, 255));
            }
        // The name is appended directly, so dir_ has to end in a separator. A fatal failure here
        // makes GoogleTest skip the test body.
        ASSERT_TRUE(page->saveToPNG(dir_ + "tiny.png"));
        texttest::writeFile(dir_ + "tiny.fnt", kGoodFnt);
        FileUtils::getInstance()->addSearchPath(dir_);
    }
    void TearDown() override { BMFontConfiguration::purgeCache(); }

    std::string dir_;
    // The pool lives as long as the fixture, so what create() returns can be used throughout a
    // test without a retain.
    AutoreleasePool pool_;
};

float quadLeft(const Quad& q) {
    return q.bl.x;
}
float quadBottom(const Quad& q) {
    return q.bl.y;
}

// The sample mixes CRLF and LF line ends, puts a space inside a quoted value and repeats spaces
// between fields, so a pass shows that the reader accepts all three.
TEST_F(LabelBMFontTest, ParsesTheFontFile) {
    std::string error;
    auto font = BMFontConfiguration::parse(kGoodFnt, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "Tiny Blocks");
    EXPECT_EQ(font->getLineHeight(), 8);
    EXPECT_EQ(font->getBase(), 7);
    ASSERT_EQ(font->getPages().size(), 1u);
    EXPECT_EQ(font->getPages()[0], "tiny.png");
    ASSERT_NE(font->glyph('B'), nullptr);
    EXPECT_EQ(font->glyph('B')->x, 8);
    EXPECT_EQ(font->glyph('B')->xOffset, 1);
    EXPECT_EQ(font->glyph('B')->xAdvance, 6);
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    // Kerning belongs to an ordered pair: A before B is tightened by 2, while B before A has no
    // entry and answers 0, not an error.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(font->glyph('Z'), nullptr);
}

// The cases are assembled from three valid lines with one part left out, replaced or spoilt, so a
// refusal can be put down to that part.
TEST_F(LabelBMFontTest, MalformedFontFilesAreRefused) {
    const std::string common = "common lineHeight=8 base=7 scaleW=16 scaleH=8 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5 page=0\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no common line", page + glyph},
        {"no page", common + glyph},
        {"no glyphs", common + page},
        {"zero line height", "common lineHeight=0\n" + page + glyph},
        {"page without file", common + "page id=0\n" + glyph},
        {"page id out of range", common + "page id=9999 file=\"p.png\"\n" + glyph},
        {"gap in the pages", common + "page id=1 file=\"p.png\"\n" + glyph},
        {"glyph on a missing page", common + page + "char id=65 width=1 height=1 page=2\n"},
        {"negative width", common + page + "char id=65 width=-4 height=6\n"},
        {"letters for a number", common + page + "char id=65 x=abc\n"},
        {"trailing junk on a number", common + page + "char id=65 x=12px\n"},
        {"overflowing number", common + page + "char id=65 x=99999999999999999999\n"},
        {"code point past Unicode", common + page + "char id=1114112 width=1 height=1\n"},
        {"char without id", common + page + "char x=0 y=0 width=1 height=1\n"},
        {"unterminated quote", common + "page id=0 file=\"p.png\n" + glyph},
        {"field without value", common + page + "char id=65 width\n"},
        {"empty value", common + page + "char id= width=1\n"},
        {"NUL inside", common + page + std::string("char id=65\0", 11) + "\n"},
        {"kerning without amount", common + page + glyph + "kerning first=65 second=66\n"},
    };
    // Two cases hang on exact numbers. 1114112 is 0x110000, one past the last code point U+10FFFF.
    // The NUL case passes length 11, ten characters plus the NUL, since a plain literal would end
    // before it.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BMFontConfiguration::parse(c.text, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(LabelBMFontTest, MissingOrBrokenFilesAnswerNullWithALogLine) {
    texttest::writeFile(dir_ + "broken.fnt", "common lineHeight=8\nchar id=65 x=oops\n");
    // This text has to get through the parser, as the expected log line names gone.png: the
    // failure comes later, when the page picture is loaded.
    texttest::writeFile(dir_ + "nopage.fnt",
                        "common lineHeight=8\npage id=0 file=\"gone.png\"\nchar id=65\n");
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"absent.fnt", "absent.fnt"},
        {"broken.fnt", "broken.fnt"},
        {"nopage.fnt", "gone.png"},
        {"", "font file"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        ScopedLogCapture log;
        EXPECT_EQ(LabelBMFont::create("A", c.file), nullptr) << c.file;
        EXPECT_TRUE(log.sink().contains(c.logged)) << c.file;
    }
}

TEST_F(LabelBMFontTest, GlyphsArePlacedWithOffsetsAndKerning) {
    LabelBMFont* label = LabelBMFont::create("AB A", "tiny.fnt");
    ASSERT_NE(label, nullptr);
    const auto& quads = label->getQuads();
    ASSERT_EQ(quads.size(), 3u);  // the space has no picture
    // A at pen 0; B at 5 − 2 (kerning) + 1 (offset); the second A after B's 6 and the space's 3.
    EXPECT_FLOAT_EQ(quadLeft(quads[0]), 0);
    EXPECT_FLOAT_EQ(quadLeft(quads[1]), 4);
    // The offset moves the picture but not the pen. B is drawn at 4 while its pen stays at 3, so
    // the next A stands at 3 + 6 + 3 = 12; counting the offset twice would give 13.
    EXPECT_FLOAT_EQ(quadLeft(quads[2]), 12);
    // One line of height 8; glyph tops one pixel below the line top.
    EXPECT_EQ(label->getContentSize(), Size(17, 8));  // the last pen position
    // Y grows upwards in the label although yoffset counts down from the line top: 8 − 1 = 7 for
    // the top edge, and 7 − 6 = 1 for the bottom.
    EXPECT_FLOAT_EQ(quads[0].tl.y, 7);
    EXPECT_FLOAT_EQ(quadBottom(quads[0]), 1);
    // Texture coordinates cover the glyph's rectangle of the 16 × 8 page.
    EXPECT_FLOAT_EQ(quads[1].tl.u, 0.5f);
    // B's rectangle runs from x 8 to 12 of 16, so u goes from 0.5 to 0.75. V starts at the page's
    // top row and ends at 6 / 8 = 0.75.
    EXPECT_FLOAT_EQ(quads[1].br.u, 0.75f);
    EXPECT_FLOAT_EQ(quads[1].tl.v, 0);
    EXPECT_FLOAT_EQ(quads[1].br.v, 0.75f);
}

// Each line is shifted by its own spare width: 15 − 5 = 10 is split in half for Center and used
// whole for Right. The \r\n counts as one break and leaves no quad.
TEST_F(LabelBMFontTest, LinesStackDownwardsAndAlign) {
    struct Case {
        TextHAlignment alignment;
        float secondLineLeft;  // "A" under "AAA" (15 wide; A is 5 wide)
    } cases[] = {
        {TextHAlignment::Left, 0},
        {TextHAlignment::Center, 5},
        {TextHAlignment::Right, 10},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create("AAA\r\nA", "tiny.fnt", c.alignment);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->getQuads().size(), 4u);
        EXPECT_EQ(label->getLineCount(), 2u);
        EXPECT_EQ(label->getContentSize(), Size(15, 16));
        // Quads follow the order of the text, so index 3 is the A of the second line.
        const Quad& last = label->getQuads()[3];
        EXPECT_FLOAT_EQ(quadLeft(last), c.secondLineLeft) << int(c.alignment);
        EXPECT_FLOAT_EQ(quadBottom(last), 1);                  // the lower line
        EXPECT_FLOAT_EQ(quadBottom(label->getQuads()[0]), 9);  // the upper line
    }
}

TEST_F(LabelBMFontTest, UnknownCharactersAreSkippedAndCounted) {
    // The two bytes C3 A9 form one character, which is why the missing count is 2 (that character
    // and the question mark) and not 3.
    LabelBMFont* label = LabelBMFont::create("A\xC3\xA9?B", "tiny.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getQuads().size(), 2u);
    EXPECT_EQ(label->getMissingGlyphCount(), 2u);
    label->setString("");
    EXPECT_TRUE(label->getQuads().empty());
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(LabelBMFontTest, DrawnLabelMatchesGoldenInOneDrawCall) {
    REQUIRE_GL();
    LabelBMFont* label = LabelBMFont::create("AB\nBA", "tiny.fnt", TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(4, 8);
    Image* frame = texttest::renderNode(label, 24, 24);
    ASSERT_NE(frame, nullptr);
    // The count is read before the second renderNode call below, which draws again.
    EXPECT_EQ(rendertest::renderer()->getDrawCallCount(), 1u);
    // Quads sit on whole pixels, so sampling is exact up to rounding.
    EXPECT_TRUE(texttest::matchesGolden(frame, "bmfont_label", 2));
    // Top line "AB": red block starts at x = 4 + 0 (centred lines are equally wide here), y from the top.
    EXPECT_EQ(frame->getPixel(5, 6).r, 255);
    EXPECT_EQ(frame->getPixel(9, 6).g, 255);

    // The tint multiplies the glyph's colours, so black turns the red block to 0. The white passed
    // to renderNode makes this telling: a glyph that was not drawn would leave 255 there.
    label->setColor(Color3B(0, 0, 0));  // tinting: black ink
    Image* tinted = texttest::renderNode(label, 24, 24, Color4F(1, 1, 1, 1));
    EXPECT_EQ(tinted->getPixel(5, 6).r, 0);
}

}  // namespace
