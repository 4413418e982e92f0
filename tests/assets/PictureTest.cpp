// The pack's pictures: every PNG reads back, and the toolkit's own pictures have
// the shape the code relies on.
#include <gtest/gtest.h>
#include <string>

#include "tests/assets/PackFiles.h"
#include "tests/assets/PngFile.h"

using namespace assets_test;

TEST(Pictures, EveryPngReadsBackWithSomethingVisible) {
    for (const auto& f : readManifest(packDir())) {
        if (!endsWith(f, ".png") || f == "base/none.png") continue;
        SCOPED_TRACE(f);
        const Rgba img = readPng(packDir() + "/" + f);
        ASSERT_TRUE(img.ok);
        EXPECT_GT(img.width, 0u);
        EXPECT_GT(img.height, 0u);
        std::size_t opaque = 0;
        for (std::size_t i = 3; i < img.pixels.size(); i += 4)
            opaque += img.pixels[i] >= 64;
        EXPECT_GT(opaque, 0u) << "nothing drawn";
    }
}

TEST(Pictures, ToolkitPicturesHaveTheExpectedShape) {
    const Rgba none = readPng(packDir() + "/base/none.png");
    ASSERT_TRUE(none.ok);
    for (std::size_t i = 3; i < none.pixels.size(); i += 4)
        EXPECT_EQ(none.pixels[i], 0) << "placeholder shows";

    // The pen's dab: 8 pixels, opaque in the middle and fading to the rim.
    const Rgba brush = readPng(packDir() + "/pen/solid_8.png");
    ASSERT_TRUE(brush.ok);
    EXPECT_EQ(brush.width, 8u);
    EXPECT_EQ(brush.height, 8u);
    EXPECT_GT(brush.alphaAt(4, 4), 200);
    EXPECT_LT(brush.alphaAt(0, 0), 40);

    // The frame corner sits on the picture's centre with its arms running right
    // and down; the top-left quarter stays clear.
    const Rgba frame = readPng(packDir() + "/base/frameleft.png");
    ASSERT_TRUE(frame.ok);
    const unsigned cx = frame.width / 2, cy = frame.height / 2;
    EXPECT_GT(frame.alphaAt(cx, cy), 200);
    EXPECT_GT(frame.alphaAt(frame.width - 6, cy), 200);
    EXPECT_GT(frame.alphaAt(cx, frame.height - 6), 200);
    EXPECT_EQ(frame.alphaAt(3, 3), 0);

    // The two page dots have the same size, so switching pages does not shift them.
    const Rgba gray = readPng(packDir() + "/dotGray.png"), white = readPng(packDir() + "/dotWhite.png");
    ASSERT_TRUE(gray.ok && white.ok);
    EXPECT_EQ(gray.width, white.width);
    EXPECT_EQ(gray.height, white.height);
}
