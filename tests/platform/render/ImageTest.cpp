// Image codecs: lossless PNG and near-lossless JPEG round trips, premultiplying
// on load, flips and pixel access, and refusal of malformed or truncated files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"

using namespace platform;

namespace {

// A deterministic picture with every channel varying, alpha included.
std::vector<uint8_t> testPattern(int w, int h, bool opaque) {
    // Rows are packed top first with no padding, so pixel (x, y) starts at byte (y * w + x) * 4:
    // in a picture 17 wide, (2, 1) starts at byte 76. The cast makes the whole product size_t.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Each ramp ends exactly at 255: three columns give 0, 127, 255. The divisor is kept
            // at 1 or more, so a picture one pixel wide gets 0 instead of a division by zero.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>((x + y) * 255 / std::max(1, w + h - 2));
            // The sum wraps at 256, so alpha also reaches 0 over coloured pixels: (5, 21) gives
            // 155 + 357 = 512, stored as 0. A codec that drops the colour of transparent pixels
            // therefore shows up in the lossless test.
            p[3] = opaque ? 255 : static_cast<uint8_t>((x * 31 + y * 17) & 0xFF);
        }
    return px;
}

// Only the pointer is passed on, so px must hold w * h * 4 bytes. Nothing here releases the image;
// callers keep an AutoreleasePool open around the call. The check is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
Image* imageOf(const std::vector<uint8_t>& px, int w, int h, bool premultiplied = false) {
    Image* image = Image::create();
    EXPECT_TRUE(image->initWithRawData(px.data(), w, h, premultiplied));
    return image;
}

// The local pool ends with the function and takes the temporary image with it; the bytes live in a
// plain vector and outlast it.
std::vector<uint8_t> pngBytes(int w, int h, bool opaque) {
    AutoreleasePool pool;
    std::vector<uint8_t> out;
    EXPECT_TRUE(imageOf(testPattern(w, h, opaque), w, h)->encodePNG(out));
    return out;
}

// The pattern is opaque here because JPEG has no alpha channel to carry.
std::vector<uint8_t> jpegBytes(int w, int h) {
    AutoreleasePool pool;
    std::vector<uint8_t> out;
    EXPECT_TRUE(imageOf(testPattern(w, h, true), w, h)->encodeJPEG(out, 90));
    return out;
}

// n counts bytes, not pixels, and both buffers must hold that many. With skipAlpha, each fourth
// byte (index 3, 7, 11 and so on) is left out. The answer is the largest single difference, not a
// sum, so one bad byte is enough to fail a limit.
int maxChannelDifference(const uint8_t* a, const uint8_t* b, size_t n, bool skipAlpha) {
    int worst = 0;
    for (size_t i = 0; i < n; ++i) {
        if (skipAlpha && i % 4 == 3) continue;
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    }
    return worst;
}

}  // namespace

TEST(ImagePng, RoundTripIsLosslessAtEveryLevelAndSize) {
    struct Case {
        int w, h, level;
        bool opaque;
    } cases[] = {
        {1, 1, -1, false}, {3, 5, 0, false}, {17, 9, 1, true}, {64, 64, 9, false}, {127, 2, 6, true},
        // Taller than the bands rows are compressed in, the last band short.
        {301, 700, -1, false}, {96, 129, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " level " << c.level);
        // A pool for each case lets its images go before the next case starts.
        AutoreleasePool pool;
        std::vector<uint8_t> px = testPattern(c.w, c.h, c.opaque);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(imageOf(px, c.w, c.h)->encodePNG(bytes, c.level));
        Image* back = Image::create();
        // Premultiplying has to be off: it rounds the colours and wipes them where alpha is 0, so
        // the bytes could no longer equal the straight pattern.
        ASSERT_TRUE(back->initWithImageData(bytes.data(), bytes.size(), /*premultiply=*/false));
        ASSERT_EQ(back->getWidth(), c.w);
        ASSERT_EQ(back->getHeight(), c.h);
        // This holds for the opaque cases as well: the answer follows the alpha channel in the
        // file, not the values found in it.
        EXPECT_EQ(back->hasAlpha(), true);
        EXPECT_EQ(0, maxChannelDifference(px.data(), back->getData(), px.size(), false));
    }
}

TEST(ImagePng, WithoutAlphaWritesOpaqueRgbAndLoadsAsOpaque) {
    // One height is small, the other needs more than one compression band, so the path without
    // alpha is tried both ways.
    for (const int h : {4, 300}) {
        AutoreleasePool pool;
        // The source has varying alpha on purpose: its colours must reach the file as they are,
        // not scaled by the alpha that is dropped.
        std::vector<uint8_t> px = testPattern(8, h, false);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(imageOf(px, 8, h)->encodePNG(bytes, -1, /*withAlpha=*/false));
        Image* back = Image::create();
        // Loading uses the default premultiplying, which changes nothing at alpha 255, so the
        // colours can still be compared exactly.
        ASSERT_TRUE(back->initWithImageData(bytes.data(), bytes.size()));
        EXPECT_FALSE(back->hasAlpha());
        EXPECT_EQ(0, maxChannelDifference(px.data(), back->getData(), px.size(), true));
        for (size_t i = 3; i < back->getDataLen(); i += 4)
            ASSERT_EQ(back->getData()[i], 255);
    }
}

TEST(ImagePng, TheSamePictureGivesTheSameBytes) {
    // Bands are compressed on several threads; the file must not depend on their timing.
    AutoreleasePool pool;
    // 900 rows make several bands, without which the order in which threads finish could not
    // matter.
    std::vector<uint8_t> px = testPattern(200, 900, false);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(imageOf(px, 200, 900)->encodePNG(first));
    ASSERT_TRUE(imageOf(px, 200, 900)->encodePNG(second));
    EXPECT_EQ(first, second);
}

TEST(ImagePng, PicturesWithAlphaArePremultipliedOnLoad) {
    AutoreleasePool pool;
    // Scaled by 128 / 255, the first pixel's 200, 100, 50 become 100, 50, 25 after rounding. The
    // second has alpha 0 and so loses its colour altogether.
    const uint8_t px[8] = {200, 100, 50, 128, 10, 20, 30, 0};
    std::vector<uint8_t> bytes;
    Image* source = Image::create();
    ASSERT_TRUE(source->initWithRawData(px, 2, 1, false));
    ASSERT_TRUE(source->encodePNG(bytes));
    Image* loaded = Image::create();
    ASSERT_TRUE(loaded->initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(loaded->isPremultipliedAlpha());
    EXPECT_EQ(loaded->getPixel(0, 0), Color4B(100, 50, 25, 128));
    EXPECT_EQ(loaded->getPixel(1, 0), Color4B(0, 0, 0, 0));
    // Going back divides rounded values: 100 * 255 / 128 is about 199.2, not 200, hence the margin
    // of 1.
    loaded->unpremultiplyAlpha();
    Color4B straight = loaded->getPixel(0, 0);
    EXPECT_NEAR(straight.r, 200, 1);
    EXPECT_NEAR(straight.g, 100, 1);
    EXPECT_NEAR(straight.b, 50, 1);
}

TEST(ImageJpeg, RoundTripStaysWithinToleranceAndDropsAlpha) {
    AutoreleasePool pool;
    const int w = 48, h = 32;
    std::vector<uint8_t> px = testPattern(w, h, true);
    for (int quality : {75, 90, 100}) {
        SCOPED_TRACE(quality);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(imageOf(px, w, h)->encodeJPEG(bytes, quality));
        Image* back = Image::create();
        ASSERT_TRUE(back->initWithImageData(bytes.data(), bytes.size()));
        EXPECT_FALSE(back->hasAlpha());
        ASSERT_EQ(back->getWidth(), w);
        ASSERT_EQ(back->getHeight(), h);
        // The limit is wider at quality 75, where more detail is thrown away. Alpha is left out
        // here and checked exactly in the loop below.
        EXPECT_LE(maxChannelDifference(px.data(), back->getData(), px.size(), true), quality >= 90 ? 24 : 40);
        for (size_t i = 3; i < back->getDataLen(); i += 4)
            ASSERT_EQ(back->getData()[i], 255);
    }
}

TEST(ImageDecode, MalformedAndTruncatedDataAnswerFalseWithOneLogLine) {
    std::vector<uint8_t> png = pngBytes(32, 32, false);
    std::vector<uint8_t> jpeg = jpegBytes(32, 32);
    // The damage is done to copies, so the intact png remains for the truncated cases.
    std::vector<uint8_t> badCrc = png;
    badCrc[40] ^= 0x5A;  // inside the first data chunk
    std::vector<uint8_t> hugePng = png;
    // IHDR width at bytes 16..19: claim 1 000 000 pixels (the CRC is then wrong too).
    hugePng[16] = 0x00, hugePng[17] = 0x0F, hugePng[18] = 0x42, hugePng[19] = 0x40;
    // The bytes are the same on each run and stay at 250 or below. They begin 0, 138, which
    // matches neither the PNG nor the JPEG signature.
    std::vector<uint8_t> random(300);
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<uint8_t>(i * 7919 % 251);
    // The cuts follow the formats: 8 bytes are the PNG signature, and 33 add the whole IHDR chunk
    // (4 length, 4 type, 13 data, 4 checksum). The other cuts fall inside a structure that has
    // already begun.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"random bytes", random},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"PNG header only", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
        {"PNG cut in the data", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"PNG with a bad checksum", badCrc},
        {"PNG claiming a huge width", hugePng},
        {"JPEG start marker only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 3)},
        {"JPEG cut in the header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 100)},
        {"JPEG cut in the scan", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoreleasePool pool;
        ScopedLogCapture log;
        Image* image = Image::create();
        // For the empty case data() may be null with size 0, and the answer must still be a plain
        // false.
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image->isValid());
        // Exactly one line: a silent failure and one reported at several levels both fail the
        // test.
        EXPECT_EQ(log->count(), 1u);
    }
}

TEST(ImageFile, MissingFileAndUnknownExtensionAreReported) {
    AutoreleasePool pool;
    ScopedLogCapture log;
    Image* image = Image::create();
    EXPECT_FALSE(image->initWithImageFile("/nonexistent/velmora/picture.png"));
    EXPECT_TRUE(log->contains("picture.png"));
    // The picture itself is valid, so only the extension can cause the refusal.
    Image* saved = imageOf(testPattern(4, 4, true), 4, 4);
    EXPECT_FALSE(saved->saveToFile("/tmp/velmora-image-test.bmp"));
    EXPECT_TRUE(log->contains(".bmp"));
    // The reverse case: the extension is supported, but the image was never given any pixels.
    Image* empty = Image::create();
    EXPECT_FALSE(empty->saveToFile("/tmp/velmora-image-test-empty.png"));
}

TEST(ImageFile, SavesByExtensionAndReadsBack) {
    AutoreleasePool pool;
    std::vector<uint8_t> px = testPattern(16, 8, true);
    Image* image = imageOf(px, 16, 8);
    const std::string dir = testing::TempDir();
    // The upper-case JPG checks that the extension is matched without regard to case.
    for (const char* name : {"velmora-save.png", "velmora-save.JPG", "velmora-save.jpeg"}) {
        SCOPED_TRACE(name);
        std::string path = dir + name;
        ASSERT_TRUE(image->saveToFile(path, true));
        Image* back = Image::create();
        ASSERT_TRUE(back->initWithImageFile(path));
        EXPECT_EQ(back->getWidth(), 16);
        // One limit serves all three names, so it has to be wide enough for JPEG loss; exact PNG
        // equality is covered by the round-trip test.
        EXPECT_LE(maxChannelDifference(px.data(), back->getData(), px.size(), true), 40);
        std::remove(path.c_str());
    }
}

TEST(ImagePixels, FlipAccessAndBounds) {
    AutoreleasePool pool;
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithColor(3, 3, Color4B(0, 0, 0, 255)));
    image->setPixel(1, 0, Color4B(1, 2, 3, 4));   // top row
    // Without a bounds check, (-1, 0) would land just before the buffer and (3, 3) beyond its end.
    image->setPixel(-1, 0, Color4B(9, 9, 9, 9));  // ignored
    image->setPixel(3, 3, Color4B(9, 9, 9, 9));   // ignored
    EXPECT_EQ(image->getPixel(1, 0), Color4B(1, 2, 3, 4));
    EXPECT_EQ(image->getPixel(5, 5), Color4B());
    image->flipVertical();
    // A flip sends row y to h - 1 - y, so row 0 of 3 becomes row 2 and the middle row stays.
    EXPECT_EQ(image->getPixel(1, 2), Color4B(1, 2, 3, 4));
    EXPECT_EQ(image->getPixel(1, 0), Color4B(0, 0, 0, 255));

    // An even height has no middle row; with two rows, the swap must happen exactly once.
    Image* even = Image::create();
    ASSERT_TRUE(even->initWithColor(1, 2, Color4B(0, 0, 0, 255)));
    even->setPixel(0, 0, Color4B(255, 0, 0, 255));
    even->flipVertical();
    EXPECT_EQ(even->getPixel(0, 1), Color4B(255, 0, 0, 255));
    EXPECT_EQ(even->getPixel(0, 0), Color4B(0, 0, 0, 255));
}

TEST(ImagePixels, RawDataIsCheckedAndColourImagesPremultiply) {
    AutoreleasePool pool;
    ScopedLogCapture log;
    Image* image = Image::create();
    uint8_t px[4] = {0};
    // Null data, a zero width and an excessive height are refused in turn. px holds a single
    // pixel, so the size must be rejected before any pixels are read.
    EXPECT_FALSE(image->initWithRawData(nullptr, 2, 2, false));
    EXPECT_FALSE(image->initWithRawData(px, 0, 1, false));
    EXPECT_FALSE(image->initWithRawData(px, 1, Image::kMaxSide + 1, false));
    EXPECT_EQ(log->count(), 3u);
    // The same object is usable after three refusals. The colour is given straight and stored
    // premultiplied: 128 * 128 / 255 is about 64.
    ASSERT_TRUE(image->initWithColor(2, 2, Color4B(255, 128, 0, 128)));
    EXPECT_EQ(image->getPixel(1, 1), Color4B(128, 64, 0, 128));
}
