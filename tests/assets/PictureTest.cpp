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

// The title's corner buttons stand 70 points apart (information at 20, award at 90):
// pictures no wider than 66 points leave a gap, so one tap never lands on both.
TEST(Pictures, TitleCornerButtonsLeaveAGapBetweenThem) {
    for (const char* name :
         {"welcome/info.png", "welcome/award.png", "welcome/music_on.png", "welcome/music_off.png"}) {
        const Rgba button = readPng(packDir() + "/" + name);
        ASSERT_TRUE(button.ok) << name;
        EXPECT_LE(button.width, 66u) << name;
        EXPECT_LE(button.height, 66u) << name;
    }
}

// The grass strip reaches the screen's left, right and bottom edges: its hills' outline
// runs along their tops only, so the edge pixels are grass, not a dark line.
TEST(Pictures, TheTitleGrassHasNoOutlineAlongTheScreenEdges) {
    const Rgba grass = readPng(packDir() + "/welcome/bottom.png");
    ASSERT_TRUE(grass.ok);
    ASSERT_GT(grass.width, 40u);
    ASSERT_GT(grass.height, 80u);
    auto brightness = [&](unsigned x, unsigned y) {
        const auto p = grass.at(x, y);
        return p[0] + p[1] + p[2];
    };
    // Each edge pixel against the pixel a few steps inside it: an outline is far darker.
    for (unsigned x = 0; x < grass.width; x += 12) {
        EXPECT_EQ(grass.alphaAt(x, grass.height - 1), 255) << "bottom " << x;
        EXPECT_GT(brightness(x, grass.height - 1), brightness(x, grass.height - 7) - 40) << "bottom " << x;
    }
    for (unsigned y = grass.height - 40; y < grass.height; y += 6) {
        EXPECT_GT(brightness(0, y), brightness(6, y) - 40) << "left " << y;
        EXPECT_GT(brightness(grass.width - 1, y), brightness(grass.width - 7, y) - 40) << "right " << y;
    }
}
