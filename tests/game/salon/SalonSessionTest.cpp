// The program as a player meets it, headless and scripted: play, a cabin tapped, and
// the salon on screen with the chosen pet. The screenshot is compared by 32-point
// blocks (their mean colours) so that the idle sway of the head does not matter; the
// corners where the scene menu sits and the tool bar at the bottom are left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ProgramRun.h"

using namespace platform;

namespace {

constexpr int kBlock = 32;

// Mean colour of each block; blocks of the menu rows and the tool bar rows are black.
Image* blocks(const Image& shot) {
    const int w = shot.getWidth() / kBlock, h = shot.getHeight() / kBlock;
    Image* out = Image::create();
    out->initWithColor(w, h, Color4B(0, 0, 0, 255), false);
    for (int by = 4; by < h - 7; ++by)
        for (int bx = 0; bx < w; ++bx) {
            unsigned sum[3] = {0, 0, 0};
            for (int y = 0; y < kBlock; ++y)
                for (int x = 0; x < kBlock; ++x) {
                    Color4B c = shot.getPixel(bx * kBlock + x, by * kBlock + y);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            const unsigned n = kBlock * kBlock;
            out->setPixel(bx, by,
                          Color4B(uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), 255));
        }
    return out;
}

TEST(SalonSession, PlayThenACabinOpensTheSalonWithThatPet) {
    const char* program = std::getenv("VELMORA_PROGRAM");
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(source, nullptr);
    std::remove("salon_session.png");
    const std::string command = std::string("'") + program + "' --headless --frames 720 --script '" + source +
                                "/tests/game/salon/salon_session.script'";
    const programtest::ProgramRun run = programtest::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;
    EXPECT_NE(output.find("ran 720 frames"), std::string::npos) << output;
    EXPECT_EQ(output.find("\nE/"), std::string::npos) << output;

    AutoreleasePool pool;
    Image* shot = Image::create();
    ASSERT_TRUE(shot->initWithImageFile("salon_session.png", false)) << output;
    ASSERT_EQ(shot->getWidth(), 768);
    ASSERT_EQ(shot->getHeight(), 1024);
    EXPECT_TRUE(goldentest::matchesGolden(blocks(*shot), "salon/session_blocks", 24));
}

}  // namespace
