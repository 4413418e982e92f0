// Text labels on FreeType: font names to files, UTF-8 decoding, line breaking
// and alignment in an area, the missing-font path, and the drawn result on GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/LabelTTF.h"
#include "platform/render/text/CodePoints.h"
#include "platform/render/text/FontLookup.h"
#include "platform/render/text/FreeTypeRasterizer.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

// The tests need the Liberation fonts installed in this directory. The trailing slash matters
// because file names are appended directly.
const std::string kFonts = "/usr/share/fonts/truetype/liberation2/";

// The box starts inside out, with huge minimums and maximums of −1, so the first ink pixel sets
// all four sides. The edges are inclusive: ink in columns 3 to 6 has its centre at 4.5. Check
// empty() before using a centre, which means nothing for a box without ink.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    float centreX() const { return (left + right) / 2.f; }
    float centreY() const { return (top + bottom) / 2.f; }
};

// Coverage is one byte per pixel, row after row from the top, with width as the stride. The
// threshold of 64 out of 255 leaves out faint antialiased edges that would widen the box. The
// size_t cast makes the multiplication run in the wider type.
InkBox inkOf(const TextBitmap& b, int threshold = 64) {
    InkBox box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.coverage[size_t(y) * b.width + x] >= threshold) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The default Size() means no area, so the bitmap takes its size from the text. The rasterizer
// wants a file path, not a font name, hence the lookup here.
TextStyle sans(float size, Size area = Size(), TextHAlignment h = TextHAlignment::Left,
               TextVAlignment v = TextVAlignment::Top) {
    TextStyle style;
    style.fontPath = FontLookup::resolve("Arial");
    style.fontSize = size;
    style.dimensions = area;
    style.hAlignment = h;
    style.vAlignment = v;
    return style;
}

class LabelTTFTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::resetForTests(); }
    AutoreleasePool pool_;
};

// A name without an extension ends in some face, with Sans as the last resort, while a name that
// is a file path gives an empty string when the file is missing. Callers can therefore tell a
// missing file from an unknown family.
TEST_F(LabelTTFTest, FontNamesResolveToLiberationFaces) {
    struct Case {
        std::string name;
        std::string file;
    } cases[] = {
        {"Arial", kFonts + "LiberationSans-Regular.ttf"},
        {"arial", kFonts + "LiberationSans-Regular.ttf"},
        {"", kFonts + "LiberationSans-Regular.ttf"},
        {"Marker Felt", kFonts + "LiberationSans-Regular.ttf"},  // unknown names fall back to Sans
        {"Helvetica-Bold", kFonts + "LiberationSans-Bold.ttf"},
        {"Times New Roman", kFonts + "LiberationSerif-Regular.ttf"},
        {"Courier New", kFonts + "LiberationMono-Regular.ttf"},
        {kFonts + "LiberationMono-Bold.ttf", kFonts + "LiberationMono-Bold.ttf"},  // a path as it is
        {"fonts/none-such.ttf", ""},                                               // a missing file
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontLookup::resolve(c.name), c.file) << "name '" << c.name << "'";
}

// A real font is copied under an upper-case extension, so the name has to be taken as a file and
// not as an unknown family, which would fall back to Sans.
TEST_F(LabelTTFTest, FontFileNamesAreFoundThroughSearchPaths) {
    std::string dir = texttest::scratchDir("fontlookup");
    std::string bytes = FileUtils::getInstance()->getStringFromFile(kFonts + "LiberationSans-Regular.ttf");
    ASSERT_FALSE(bytes.empty());
    texttest::writeFile(dir + "Custom.TTF", bytes);
    FileUtils::getInstance()->addSearchPath(dir);
    EXPECT_EQ(FontLookup::resolve("Custom.TTF"), dir + "Custom.TTF");
    // Resolving shows that the file was found; opening it shows that the path also leads to a
    // usable font.
    EXPECT_TRUE(FreeTypeRasterizer::getInstance()->canOpen(FontLookup::resolve("Custom.TTF")));
}

// A malformed sequence becomes one U+FFFD however many bytes it has, and a byte that does not
// belong to it is kept: E2 82 z gives the replacement and then z. The well-formed E2 82 AC
// combines to 0x2000 + 0x80 + 0x2C = U+20AC.
TEST_F(LabelTTFTest, Utf8DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\x80z", U"a\uFFFDz"},                               // stray continuation byte
        {"\xE2\x82", U"\uFFFD"},                               // truncated at the end
        {"\xE2\x82z", U"\uFFFDz"},                             // truncated in the middle
        {"\xC0\xAF", U"\uFFFD"},                               // overlong slash
        {"\xED\xA0\x80", U"\uFFFD"},                           // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},                       // past U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},  // NUL is a character like any other
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
}

// Line height comes from the font and not from the ink, so two equal lines are exactly twice as
// high as one. The space makes the two-word line more than twice as wide as one word.
TEST_F(LabelTTFTest, TextWithoutAreaIsAsLargeAsItsLines) {
    FreeTypeRasterizer* ft = FreeTypeRasterizer::getInstance();
    TextBitmap one, two, wide;
    ASSERT_TRUE(ft->render("Hello", sans(20), one));
    ASSERT_TRUE(ft->render("Hello\nHello", sans(20), two));
    ASSERT_TRUE(ft->render("Hello Hello", sans(20), wide));
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_GT(wide.width, 2 * one.width);
    EXPECT_GE(one.height, 20);
    EXPECT_LE(one.height, 30);
    EXPECT_FALSE(inkOf(one).empty());
}

TEST_F(LabelTTFTest, WordsWrapInsideTheAreaAndLongWordsBreakWithoutLoss) {
    FreeTypeRasterizer* ft = FreeTypeRasterizer::getInstance();
    TextBitmap word;
    ASSERT_TRUE(ft->render("mmmm", sans(20), word));

    TextBitmap wrapped;
    // Height 0 leaves the area open downwards. A width of 2.2 words holds two words with the space
    // between them, but not a third.
    ASSERT_TRUE(ft->render("mmmm mmmm mmmm", sans(20, Size(float(word.width) * 2.2f, 0)), wrapped));
    EXPECT_EQ(wrapped.lineCount, 2);  // two words fit a line, the third wraps
    // The bitmap takes the area's width, not the text's, rounded up to whole pixels: a word 67
    // wide gives 147.4 and so 148.
    EXPECT_EQ(wrapped.width, int(std::ceil(word.width * 2.2f)));
    InkBox box = inkOf(wrapped);
    EXPECT_LT(box.left, 3) << "no leading space on the wrapped line";

    TextBitmap broken;  // one word wider than the area: broken between letters
    // Four letters fit the width, so ten need at least three lines, such as 4 + 4 + 2.
    ASSERT_TRUE(ft->render("mmmmmmmmmm", sans(20, Size(float(word.width), 0)), broken));
    EXPECT_GE(broken.lineCount, 3);
    // The sum of all coverage measures how much was drawn wherever it stands, so the broken text
    // can be compared with the same text on one line.
    long ink = 0, reference = 0;
    for (uint8_t c : broken.coverage)
        ink += c;
    TextBitmap whole;
    ASSERT_TRUE(ft->render("mmmmmmmmmm", sans(20), whole));
    for (uint8_t c : whole.coverage)
        reference += c;
    // One lost letter of ten would take away about 10 percent of the ink. The 5 percent margin
    // catches that and still allows for small differences in how letters fall on pixels.
    EXPECT_NEAR(double(ink), double(reference), reference * 0.05) << "every letter still drawn";
}

// The last two cases pair Left with Bottom and Right with Top, so mixing up the two axes would
// fail even if the other cases passed.
TEST_F(LabelTTFTest, AlignmentPlacesTheInkInTheArea) {
    FreeTypeRasterizer* ft = FreeTypeRasterizer::getInstance();
    const Size area(120, 90);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float x, y;  // where the ink's centre should be, as a share of the area
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.1f, 0.15f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 0.9f, 0.85f},
        {TextHAlignment::Left, TextVAlignment::Bottom, 0.1f, 0.85f},
        {TextHAlignment::Right, TextVAlignment::Top, 0.9f, 0.15f},
    };
    for (const Case& c : cases) {
        TextBitmap b;
        ASSERT_TRUE(ft->render("ab", sans(20, area, c.h, c.v), b));
        ASSERT_EQ(b.width, 120);
        ASSERT_EQ(b.height, 90);
        InkBox box = inkOf(b);
        ASSERT_FALSE(box.empty());
        // The tolerance is a share as well: 0.08 is 9.6 pixels across and 7.2 down. The vertical
        // share counts from the top row, so Top expects the small value.
        EXPECT_NEAR(box.centreX() / 120, c.x, 0.08) << int(c.h) << "," << int(c.v);
        EXPECT_NEAR(box.centreY() / 90, c.y, 0.08) << int(c.h) << "," << int(c.v);
    }
}

// Without an area the longest line sets the width, and shorter lines are centred against it.
TEST_F(LabelTTFTest, CentredLinesCentreOneByOne) {
    TextBitmap b;
    ASSERT_TRUE(
        FreeTypeRasterizer::getInstance()->render("i\nmmmmmm", sans(20, Size(), TextHAlignment::Center), b));
    // The short first line sits in the middle of the wide second one.
    TextBitmap top = b;
    // Both lines are equally high and rows are stored from the top, so cutting the coverage at
    // half the height leaves exactly the first line. The width stays, which keeps the columns
    // comparable with the full bitmap.
    top.height = b.height / 2;
    top.coverage.resize(size_t(top.width) * top.height);
    EXPECT_NEAR(inkOf(top).centreX(), b.width / 2.f, 2.f);
}

TEST_F(LabelTTFTest, OversizedAreasAndSizesAreCutNotAllocated) {
    ScopedLogCapture log;
    TextBitmap b;
    ASSERT_TRUE(FreeTypeRasterizer::getInstance()->render("x", sans(1e9f, Size(1e7f, 10)), b));
    // Each side is limited on its own: the width of 1e7 is cut to kMaxSide while the height of 10
    // stays as asked.
    EXPECT_EQ(b.width, FreeTypeRasterizer::kMaxSide);
    EXPECT_EQ(b.height, 10);
    EXPECT_TRUE(log.sink().contains("cut to"));
    TextBitmap nan;
    // NaN makes ordered comparisons false, so a limit written as a simple comparison can let it
    // through. A NaN size, a NaN width and a negative height must still end in a bitmap with some
    // extent.
    EXPECT_TRUE(FreeTypeRasterizer::getInstance()->render("x", sans(std::nanf(""), Size(NAN, -5)), nan));
    EXPECT_FALSE(nan.empty());
}

// The reference bitmaps are made on one thread first, at sizes 14, 20, 26 and 32. The threads then
// draw the same texts through the shared rasterizer and compare.
TEST_F(LabelTTFTest, RasterisingFromSeveralThreadsGivesTheSameBitmaps) {
    FreeTypeRasterizer* ft = FreeTypeRasterizer::getInstance();
    const char* texts[] = {"Comb", "Drier", "Shower", "Scissors"};
    std::vector<TextBitmap> expected(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ft->render(texts[i], sans(float(14 + i * 6)), expected[i]));
    // Each thread writes its own slot, so the counts need no lock. They are checked after the
    // joins, which keeps the assertions on the main thread.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                // The thread number shifts the sequence: in round 0 the threads take texts 0, 1, 2
                // and 3, in round 1 they take 1, 2, 3 and 0.
                int i = (t + round) % 4;
                TextBitmap b;
                // A different face per thread now and then, so faces open while others draw.
                TextStyle style = sans(float(14 + i * 6));
                // Rounds 0, 5, 10, 15 and 20 use Serif. Their results are not compared because the
                // references are Sans, which leaves 20 checked rounds per thread.
                if (round % 5 == 0) style.fontPath = kFonts + "LiberationSerif-Regular.ttf";
                bool ok = ft->render(texts[i], style, b);
                if (round % 5 != 0 && (!ok || b.coverage != expected[i].coverage)) ++mismatches[t];
            }
        });
    // The threads hold references to this function's locals, so they have to be joined before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST_F(LabelTTFTest, EmptyTextGivesAnEmptyLabelOrABlankArea) {
    LabelTTF* bare = LabelTTF::create("", "Arial", 20);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getContentSize(), Size());
    // A label can exist without a texture, so code that uses getTexture() has to expect null.
    EXPECT_EQ(bare->getTexture(), nullptr);

    LabelTTF* boxed = LabelTTF::create("", "Arial", 20, Size(40, 30), TextHAlignment::Center);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize(), Size(40, 30));
}

// A missing font does not make create() fail: the caller gets a label of size zero that can still
// be repaired by setFontName.
TEST_F(LabelTTFTest, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    ScopedLogCapture log;
    LabelTTF* label = LabelTTF::create("Hello", "fonts/missing.ttf", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size());
    label->setString("Still nothing");
    label->setFontSize(30);
    // Creating the label and both setters meet the same missing file, yet one line is allowed in
    // total, so a label that changes often does not flood the log.
    EXPECT_EQ(log.sink().countContaining("fonts/missing.ttf"), 1u);

    label->setFontName("Arial");  // a good font brings the text back
    EXPECT_TRUE(label->hasFont());
    EXPECT_GT(label->getContentSize().width, 0);

    TextBitmap b;
    EXPECT_FALSE(FreeTypeRasterizer::getInstance()->render("x", TextStyle(), b));  // no path at all
}

TEST_F(LabelTTFTest, FilesThatAreNotFontsGiveEmptyLabels) {
    std::string dir = texttest::scratchDir("badfonts");
    texttest::writeFile(dir + "junk.ttf", "this is not a font at all");
    texttest::writeFile(dir + "empty.ttf", "");
    // The first 200 bytes of a real font begin correctly and then break off, which reaches further
    // into the font reader than plain junk does.
    texttest::writeFile(
        dir + "truncated.ttf",
        FileUtils::getInstance()->getStringFromFile(kFonts + "LiberationSans-Regular.ttf").substr(0, 200));
    for (const char* name : {"junk.ttf", "empty.ttf", "truncated.ttf"}) {
        ScopedLogCapture log;
        LabelTTF* label = LabelTTF::create("Hello", dir + name, 20);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->hasFont()) << name;
        EXPECT_EQ(label->getContentSize(), Size()) << name;
        EXPECT_EQ(log.sink().countContaining(name), 1u) << name;
    }
}

// Sizes are read right after each setter, so the setter itself must bring the label up to date and
// not leave it for the next draw.
TEST_F(LabelTTFTest, SettersRenderAgainAndKeepTheArea) {
    LabelTTF* label = LabelTTF::create("Hi", "Arial", 20);
    ASSERT_NE(label, nullptr);
    Size small = label->getContentSize();
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, small.width);
    label->setFontSize(40);
    // Doubling the font size should about double the height; the factor 1.5 leaves room for
    // rounding to whole pixels.
    EXPECT_GT(label->getContentSize().height, small.height * 1.5f);
    label->setDimensions(Size(50, 200));
    // Once an area is set it decides the content size, even though the text wraps inside it. The
    // string is kept without the added breaks.
    EXPECT_EQ(label->getContentSize(), Size(50, 200));
    EXPECT_GE(label->getLineCount(), 2);
    EXPECT_EQ(label->getString(), "Hi there");
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(LabelTTFTest, HighDensityScreensGetSharperTexturesOfTheSameSize) {
    LabelTTF* normal = LabelTTF::create("Salon", "Arial", 20, Size(80, 30), TextHAlignment::Center);
    Texture2D::setContentScaleFactor(2);
    LabelTTF* dense = LabelTTF::create("Salon", "Arial", 20, Size(80, 30), TextHAlignment::Center);
    // The scale factor is global, so it is set back before the first assertion. A fatal failure
    // returns from the test at once and would otherwise leave 2 for the tests that follow.
    Texture2D::setContentScaleFactor(1);
    ASSERT_TRUE(normal && dense);
    EXPECT_EQ(dense->getContentSize(), normal->getContentSize());
    // Only the texture's pixels follow the factor, while the content size stays in points: a
    // texture 80 pixels wide becomes 160.
    EXPECT_EQ(dense->getTexture()->getPixelsWide(), 2 * normal->getTexture()->getPixelsWide());
    EXPECT_EQ(dense->getTexture()->getPixelsHigh(), 2 * normal->getTexture()->getPixelsHigh());
}

TEST_F(LabelTTFTest, DrawnLabelMatchesGolden) {
    REQUIRE_GL();
    Node* root = Node::create();
    LabelTTF* centred = LabelTTF::create("Velmora\nlabel", "Arial", 16, Size(96, 64), TextHAlignment::Center,
                                         TextVAlignment::Center);
    centred->setAnchorPoint(Point(0, 0));
    centred->setPosition(0, 0);
    centred->setColor(Color3B(255, 220, 0));
    root->addChild(centred);
    // Both labels have the same 96 × 64 area and lie on top of each other, so one frame checks two
    // alignments, two colours and the opacity.
    LabelTTF* corner =
        LabelTTF::create("ok", "Arial", 12, Size(96, 64), TextHAlignment::Right, TextVAlignment::Bottom);
    corner->setAnchorPoint(Point(0, 0));
    corner->setColor(Color3B(0, 160, 255));
    corner->setOpacity(200);
    root->addChild(corner);
    Image* frame = texttest::renderNode(root, 96, 64, Color4F(0.1f, 0.1f, 0.1f, 1));
    ASSERT_NE(frame, nullptr);
    // FreeType's rendering is exact; the tolerance covers sampling differences between GL drivers.
    EXPECT_TRUE(texttest::matchesGolden(frame, "label_alignment", 12));
    // Independent of the golden: yellow ink in the middle, blue ink bottom right only.
    EXPECT_GT(texttest::channelSum(frame, 0, 20, 16, 76, 48), 20 * 255);
    // The two rectangles are equally large, 24 × 16 pixels, so the grey background adds the same
    // to both sums and the margin of 2000 has to come from the blue ink.
    EXPECT_GT(texttest::channelSum(frame, 2, 72, 48, 96, 64),
              texttest::channelSum(frame, 2, 0, 0, 24, 16) + 2000);
}

}  // namespace
