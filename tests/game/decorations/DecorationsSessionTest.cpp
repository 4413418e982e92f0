// The program as a player dresses the pet up, headless and scripted (decorate_session.script):
// the dog picked on the wheel, a bow, a star sticker, a crown and a shirt taken from the
// bar. The screenshots before and after must differ where each one went; small areas
// are compared by their mean colour, so the idle sway of the head does not matter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "tests/support/ProgramRun.h"

using namespace platform;

namespace {

struct Mean {
    double r = 0, g = 0, b = 0;
};

// Mean colour of the 20 × 20 square centred on (x, y), counted from the picture's top left.
Mean meanAround(const Image& shot, int x, int y) {
    Mean m;
    int n = 0;
    for (int py = y - 10; py < y + 10; ++py)
        for (int px = x - 10; px < x + 10; ++px) {
            const Color4B c = shot.getPixel(px, py);
            m.r += c.r;
            m.g += c.g;
            m.b += c.b;
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

TEST(DecorationsSession, TheDogDressedUpWithABowAStickerACrownAndAShirt) {
    const char* program = std::getenv("VELMORA_PROGRAM");
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(source, nullptr);
    std::remove("decorate_before.png");
    std::remove("decorate_after.png");
    const std::string command = std::string("'") + program + "' --headless --frames 1520 --script '" +
                                source + "/tests/game/decorations/decorate_session.script'";
    const programtest::ProgramRun run = programtest::runProgram(command);
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;
    EXPECT_NE(output.find("ran 1520 frames"), std::string::npos) << output;
    EXPECT_EQ(output.find("\nE/"), std::string::npos) << output;

    AutoreleasePool pool;
    Image* before = Image::create();
    Image* after = Image::create();
    ASSERT_TRUE(before->initWithImageFile("decorate_before.png", false)) << output;
    ASSERT_TRUE(after->initWithImageFile("decorate_after.png", false)) << output;
    ASSERT_EQ(after->getWidth(), 768);
    ASSERT_EQ(after->getHeight(), 1024);

    // Where each decoration went (pixels from the top left) and a colour it brings there.
    struct Case {
        const char* what;
        int x, y;
        bool (*looks)(const Mean&);
    };
    const Case cases[] = {
        {"the shirt on the belly", 350, 630, [](const Mean& m) { return m.b > m.r + 60; }},         // blue
        {"the crown on the head", 330, 270, [](const Mean& m) { return m.r > 200 && m.b < 100; }},  // gold
        {"the bow on the right tufts", 450, 330,
         [](const Mean& m) { return m.r > 200 && m.b > m.g + 10; }},  // pink
        {"the star on the left cheek", 295, 460,
         [](const Mean& m) { return m.g > 180 && m.b < 100; }},  // gold, not fur
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mean was = meanAround(*before, c.x, c.y), is = meanAround(*after, c.x, c.y);
        EXPECT_TRUE(c.looks(is)) << "now " << is.r << "," << is.g << "," << is.b;
        EXPECT_FALSE(c.looks(was)) << "already " << was.r << "," << was.g << "," << was.b;
    }
}

}  // namespace
