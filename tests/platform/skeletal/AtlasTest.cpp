/*
 * Checks how atlas text becomes pages and regions, and how page textures are taken and given back.
 * A fake texture source supplies sizes by page path and counts acquisitions and releases, so each
 * test can compare the two once its atlas is gone. Creating an atlas reads the text and takes the
 * textures in one go, while reading alone leaves them to a later bind. The last part runs a table
 * of malformed texts, each of which must give no atlas and log its message once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/base/Log.h"
#include "platform/skeletal/Atlas.h"
#include "tests/platform/skeletal/FakeTextureSource.h"

using platform::Atlas;
using platform::AtlasFilter;
using platform::AtlasFormat;
using platform::AtlasRegion;
using platform::AtlasWrap;
using platform::ScopedLogCapture;
using skeletal_test::FakeTextureSource;

namespace {

// The text a skeleton node builds when a slot's picture is replaced by a 120 x 80 texture.
std::string replacementAtlasText(const std::string& textureName, const std::string& format, float w,
                                 float h) {
    // snprintf never writes past this buffer; a longer text would be cut short, so names must stay
    // small.
    char buffer[512];
    // %f writes 120 as "120.000000", so the sizes reach the reader as fractional numbers.
    std::snprintf(buffer, sizeof buffer,
                  "\n%s\nformat: %s\nfilter: Nearest,Nearest\nrepeat: none\nqzattachment\n  rotate: false\n"
                  "  xy: 0, 0\n  size: %f, %f\n  orig: %f, %f\n  offset: 0, 0\n  index: -1\n",
                  textureName.c_str(), format.c_str(), w, h, w, h);
    return buffer;
}

// The text opens with a blank line and gives the page no size, so the fake's 120 x 80 has to fill
// it in before the region's texture coordinates can be worked out.
TEST(AtlasTest, ReadsTheReplacementTextForASlotPicture) {
    FakeTextureSource textures;
    // Sizes are registered under the page's full path, and before the atlas is created, since
    // creation already asks for the texture. The fake is declared ahead of the atlas so that it
    // outlives it.
    textures.setSize("_slotTextureKey_", 120, 80);
    auto atlas = Atlas::createFromText(replacementAtlasText("_slotTextureKey_", "RGBA8888", 120, 80), "");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const auto& page = *atlas->getPages()[0];
    EXPECT_EQ(page.name, "_slotTextureKey_");
    EXPECT_EQ(page.path, "_slotTextureKey_");  // empty directory: the bare name
    EXPECT_EQ(page.format, AtlasFormat::RGBA8888);
    EXPECT_EQ(page.minFilter, AtlasFilter::Nearest);
    EXPECT_EQ(page.magFilter, AtlasFilter::Nearest);
    EXPECT_EQ(page.uWrap, AtlasWrap::ClampToEdge);
    EXPECT_EQ(page.width, 120);  // from the texture: the text gives no page size
    EXPECT_EQ(page.height, 80);

    const AtlasRegion* region = atlas->findRegion("qzattachment");
    ASSERT_NE(region, nullptr);
    // Regions point at the page object the atlas owns, so they are valid only as long as the
    // atlas.
    EXPECT_EQ(region->page, &page);
    EXPECT_FALSE(region->rotate);
    EXPECT_FLOAT_EQ(region->width, 120);
    EXPECT_FLOAT_EQ(region->height, 80);
    EXPECT_FLOAT_EQ(region->originalWidth, 120);
    EXPECT_FLOAT_EQ(region->originalHeight, 80);
    EXPECT_EQ(region->index, -1);
    EXPECT_FLOAT_EQ(region->u, 0);
    EXPECT_FLOAT_EQ(region->v, 0);
    // The region fills its page: (0 + 120) / 120 = 1, and likewise 80 / 80 for v2.
    EXPECT_FLOAT_EQ(region->u2, 1);
    EXPECT_FLOAT_EQ(region->v2, 1);
    EXPECT_EQ(atlas->findRegion("other"), nullptr);

    // Destroying the atlas here, not at the end of the scope, lets the release be counted.
    atlas.reset();
    EXPECT_EQ(textures.acquired, 1);
    EXPECT_EQ(textures.released, 1);
}

TEST(AtlasTest, ReadsSeveralPagesRotatedRegionsAndAFirstLineThatNamesAPage) {
    FakeTextureSource textures;
    textures.setSize("pets/a.png", 256, 128);
    textures.setSize("pets/b.png", 64, 64);
    // Covers Windows line endings and a page name with no blank line before it. A name directly
    // after other entries starts a region, as "tail" does, while the blank line before "b.png"
    // makes that name a page.
    const std::string text =
        "a.png\r\n"
        "size: 256,128\r\n"
        "format: RGBA4444\r\n"
        "filter: Linear,MipMapLinearLinear\r\n"
        "repeat: xy\r\n"
        "head\r\n"
        "  rotate: true\r\n"
        "  xy: 10, 20\r\n"
        "  size: 40, 30\r\n"
        "  orig: 50, 36\r\n"
        "  offset: 4, 2\r\n"
        "  index: 3\r\n"
        "tail\r\n"
        "  xy: 100, 0\r\n"
        "  size: 20, 10\r\n"
        "\r\n"
        "b.png\r\n"
        "format: RGBA8888\r\n"
        "filter: Nearest,Nearest\r\n"
        "repeat: none\r\n"
        "eye\r\n"
        "  rotate: false\r\n"
        "  xy: 0, 32\r\n"
        "  size: 16, 16\r\n"
        "  split: 1, 2, 3, 4\r\n"
        "  pad: 0, 0, 1, 1\r\n";
    // The directory comes without a trailing slash; the reader puts one between it and the page
    // name.
    auto atlas = Atlas::createFromText(text, "pets");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    const auto& a = *atlas->getPages()[0];
    const auto& b = *atlas->getPages()[1];
    EXPECT_EQ(a.path, "pets/a.png");
    EXPECT_EQ(b.path, "pets/b.png");
    EXPECT_EQ(a.format, AtlasFormat::RGBA4444);
    // The filter line lists the minifying filter first and the magnifying one second.
    EXPECT_EQ(a.magFilter, AtlasFilter::MipMapLinearLinear);
    EXPECT_EQ(a.uWrap, AtlasWrap::Repeat);
    EXPECT_EQ(a.vWrap, AtlasWrap::Repeat);
    ASSERT_EQ(atlas->getRegions().size(), 3u);

    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->rotate);
    EXPECT_EQ(head->index, 3);
    EXPECT_FLOAT_EQ(head->offsetX, 4);
    EXPECT_FLOAT_EQ(head->originalHeight, 36);
    // Turned in the page, the region covers 30 x 40 pixels there.
    EXPECT_FLOAT_EQ(head->u, 10.f / 256);
    EXPECT_FLOAT_EQ(head->v, 20.f / 128);
    // Rotation swaps the listed 40 x 30 size: u2 = (10 + 30) / 256 and v2 = (20 + 40) / 128.
    // Unswapped, they would be 50 / 256 and 50 / 128.
    EXPECT_FLOAT_EQ(head->u2, 40.f / 256);
    EXPECT_FLOAT_EQ(head->v2, 60.f / 128);

    const AtlasRegion* tail = atlas->findRegion("tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->page, &a);
    EXPECT_FLOAT_EQ(tail->originalWidth, 20);  // no orig: the packed size
    // Not rotated, so the width is used as listed: 100 + 20 = 120.
    EXPECT_FLOAT_EQ(tail->u2, 120.f / 256);

    const AtlasRegion* eye = atlas->findRegion("eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->page, &b);
    EXPECT_EQ(eye->splits, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(eye->pads, (std::vector<int>{0, 0, 1, 1}));
    // 32 / 64, where the page height comes from the texture because b.png lists no size.
    EXPECT_FLOAT_EQ(eye->v, 0.5f);
}

TEST(AtlasTest, ReadsAFileWithPagesBesideIt) {
    FakeTextureSource textures;
    std::string dir = SKELETAL_FIXTURES;
    auto atlas = Atlas::createFromFile(dir + "/fixture.atlas");
    ASSERT_TRUE(atlas);
    // The page path is built from the atlas file's own directory, so the image is looked for next
    // to it.
    EXPECT_EQ(atlas->getPages()[0]->path, dir + "/fixture.png");
    EXPECT_NE(atlas->findRegion("body"), nullptr);
}

// Read on a worker, bound on the rendering thread: the text alone gives complete
// regions for pages it sizes; the textures come only with bindTextures, once.
TEST(AtlasTest, ReadingWithoutTexturesThenBindingThem) {
    FakeTextureSource textures;
    textures.setSize("pets/sized.png", 999, 999);  // the text's size wins
    textures.setSize("pets/bare.png", 50, 20);
    const std::string text =
        "\nsized.png\nsize: 200,100\nhead\n  xy: 20, 10\n  size: 100, 50\n"
        "\nbare.png\ntail\n  xy: 0, 0\n  size: 25, 10\n";
    auto atlas = Atlas::readFromText(text, "pets");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(textures.acquired, 0) << "reading takes no texture";
    EXPECT_FALSE(atlas->texturesBound());
    EXPECT_FALSE(atlas->pageSizesKnown()) << "bare.png has no size until its texture comes";
    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    // Uses the 200 x 100 from the text: u = 20 / 200 and v2 = (10 + 50) / 100. With the texture's
    // 999 it would be about 0.02.
    EXPECT_FLOAT_EQ(head->u, 0.1f);
    EXPECT_FLOAT_EQ(head->v2, 0.6f);
    EXPECT_FLOAT_EQ(head->originalWidth, 100);

    ASSERT_TRUE(atlas->bindTextures());
    EXPECT_TRUE(atlas->texturesBound());
    EXPECT_TRUE(atlas->pageSizesKnown());
    EXPECT_EQ(textures.acquired, 2);
    // Binding must not replace a size the text gave, or the coordinates already worked out for
    // "head" would no longer match the page.
    EXPECT_EQ(atlas->getPages()[0]->width, 200);
    const AtlasRegion* tail = atlas->findRegion("tail");
    // Only now computable: 25 / 50 across and 10 / 20 down.
    EXPECT_FLOAT_EQ(tail->u2, 0.5f);
    EXPECT_FLOAT_EQ(tail->v2, 0.5f);
    EXPECT_TRUE(atlas->bindTextures());
    EXPECT_EQ(textures.acquired, 2) << "bound once";
    atlas.reset();
    EXPECT_EQ(textures.released, 2);

    // A page without a texture: binding fails (logged), and what was taken goes back.
    textures.setMissing("pets/bare.png");
    ScopedLogCapture log;
    auto broken = Atlas::readFromText(text, "pets");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->bindTextures());
    EXPECT_FALSE(broken->bindTextures()) << "answers as before";
    // Two failed calls but one log line: the second repeats the earlier answer without reporting
    // again.
    EXPECT_EQ(log.sink().countContaining("no texture for page"), 1u);
    broken.reset();
    // The counters still include the two textures from the first half, so the totals are compared
    // with each other and not with fixed numbers.
    EXPECT_EQ(textures.acquired, textures.released);
}

// One malformed text: "what" labels the case in a failure message, and "logged" is a piece of the
// log line expected for it.
struct BadAtlas {
    const char* what;
    // A std::string, not a C string, so that a case can contain a NUL byte.
    std::string text;
    const char* logged;
};

// Holds no state of its own; it only hands each test its table row.
class MalformedAtlasTest : public ::testing::TestWithParam<BadAtlas> {};

TEST_P(MalformedAtlasTest, AnswersNullWithOneLogLine) {
    FakeTextureSource textures;
    // These two names serve the rows about missing and unsized textures; the other rows with a
    // page use p.png and fail on their text.
    textures.setMissing("gone.png");
    textures.setSize("zero.png", 0, 0);
    ScopedLogCapture log;
    auto atlas = Atlas::createFromText(GetParam().text, "");
    EXPECT_FALSE(atlas);
    // Exactly one matching line: none would hide the reason for the failure, and two would mean it
    // was reported twice.
    EXPECT_EQ(log.sink().countContaining(GetParam().logged), 1u) << GetParam().what;
    EXPECT_EQ(textures.acquired, textures.released) << "page textures of a failed atlas are given back";
}

// Each row is meant to break one rule, so its message shows which check stopped the reading. The
// zero-size row needs both the text and the texture to give 0 x 0, since either could supply the
// size. The binary row passes an explicit length because a plain literal would end at its NUL.
const BadAtlas kBadAtlases[] = {
    {"empty", "", "no pages"},
    {"blank lines only", "\n\n  \n", "no pages"},
    {"one-number xy", "p.png\nr\n  xy: 3\n", "bad region xy"},
    {"word for a number", "p.png\nr\n  size: ten, 4\n", "bad region size"},
    {"trailing junk", "p.png\nr\n  size: 10px, 4\n", "bad region size"},
    {"negative size", "p.png\nr\n  size: -1, 4\n", "bad region size"},
    {"infinite offset", "p.png\nr\n  offset: inf, 0\n", "bad region offset"},
    {"odd rotate", "p.png\nr\n  rotate: sideways\n", "bad region rotate"},
    {"fractional index", "p.png\nr\n  index: 1.5\n", "bad region index"},
    {"short split", "p.png\nr\n  split: 1, 2\n", "bad region split"},
    {"unknown format", "p.png\nformat: RGBA9999\n", "unknown page format"},
    {"one filter", "p.png\nfilter: Linear\n", "bad page filter"},
    {"odd repeat", "p.png\nrepeat: z\n", "bad page repeat"},
    {"key without name", "p.png\n: 4\n", "a value without a key"},
    {"missing texture", "\ngone.png\nr\n  xy: 0, 0\n", "no texture for page"},
    {"no size anywhere", "zero.png\nsize: 0, 0\n", "has no size"},
    {"binary", std::string("p.png\nr\n  xy: 0,\0 0\n", 19), "binary data"},
};
// Makes a separate test of each row, so one failing case does not hide the rest and a new row
// needs no further code.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedAtlasTest, ::testing::ValuesIn(kBadAtlases));

}  // namespace
