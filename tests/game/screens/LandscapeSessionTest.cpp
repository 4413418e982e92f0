// The program itself on a wide landscape screen (2400 x 1080), headless and scripted:
// the design is drawn whole between black bars, the scene menu at its top and the tool
// bar at its bottom are on screen, and a tap on the menu button folds the menu out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "tests/support/ProgramRun.h"

using namespace platform;

namespace {

constexpr int kWidth = 2400, kHeight = 1080;
constexpr float kScale = kHeight / 1024.0f;             // pixels a design point takes
constexpr float kMargin = (kWidth - 768 * kScale) / 2;  // each bar's width

// The window pixel under a design point (y up), first row at the top.
Color4B at(const Image& shot, float x, float y) {
    return shot.getPixel(static_cast<int>(kMargin + x * kScale), static_cast<int>(kHeight - 1 - y * kScale));
}

bool black(const Color4B& c) {
    return c.r < 8 && c.g < 8 && c.b < 8;
}

// Mean difference per channel between two shots over a design rectangle.
double meanDifference(const Image& a, const Image& b, float x0, float y0, float x1, float y1) {
    double sum = 0;
    int n = 0;
    for (float y = y0; y < y1; y += 2)
        for (float x = x0; x < x1; x += 2) {
            const Color4B p = at(a, x, y), q = at(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            n += 3;
        }
    return n ? sum / n : 0;
}

TEST(LandscapeSession, TheDesignWholeBetweenBarsWithItsMenuAndToolBarAtHand) {
    const char* program = std::getenv("VELMORA_PROGRAM");
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(source, nullptr);
    std::remove("landscape_before.png");
    std::remove("landscape_after.png");
    const std::string command = std::string("'") + program + "' --headless --gate off --frames 741 --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --script '" +
                                source + "/tests/game/screens/landscape_session.script'";
    const programtest::ProgramRun run = programtest::runProgram(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("\nE/"), std::string::npos) << run.output;

    AutoreleasePool pool;
    Image* before = Image::create();
    Image* after = Image::create();
    ASSERT_TRUE(before->initWithImageFile("landscape_before.png", false)) << run.output;
    ASSERT_TRUE(after->initWithImageFile("landscape_after.png", false)) << run.output;
    ASSERT_EQ(before->getWidth(), kWidth);
    ASSERT_EQ(before->getHeight(), kHeight);

    // The bars beside the design stay black, top to bottom.
    for (int y = 0; y < kHeight; y += 40) {
        EXPECT_TRUE(black(before->getPixel(static_cast<int>(kMargin / 2), y))) << "left bar, row " << y;
        EXPECT_TRUE(black(before->getPixel(static_cast<int>(kWidth - kMargin / 2), y)))
            << "right bar, row " << y;
    }
    // The tool bar across the design's bottom, the menu button and the next button at its top.
    for (float x = 20; x < 768; x += 60)
        EXPECT_FALSE(black(at(*before, x, 40))) << "tool bar at x " << x;
    EXPECT_FALSE(black(at(*before, 58, 966))) << "menu button";
    EXPECT_FALSE(black(at(*before, 710, 966))) << "next button";
    // The tap reached the menu button: the column of items has folded out below it.
    EXPECT_GT(meanDifference(*before, *after, 20, 540, 96, 900), 20.0) << "the menu's column";
}

}  // namespace
