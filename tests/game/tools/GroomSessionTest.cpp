// A grooming session played by the program itself, headless, from a checked-in script:
// the title scene's pet, then every tool once on it, with a screenshot after each for
// people to look at. The run must log no error and every screenshot must differ from
// the one before around the pet (a weak check: the idling pet sways too; what each tool
// does to the tufts is pinned by the tool tests).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "tests/support/ProgramRun.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program in `dir` (the screenshots land in the working folder) with the
// environment plus `extra`; its output goes to `log`.
int run(const std::vector<std::string>& args, const std::vector<std::string>& extra, const std::string& dir,
        const std::string& log) {
    return programtest::waitProgram(programtest::startProgram(args, extra, dir, log));
}

// Pixels of the pet's head and shoulders (well clear of the tool bar and the menu)
// that changed by more than 40 in some channel.
int changedPixels(platform::Image* a, platform::Image* b) {
    int n = 0;
    for (int y = 200; y < 640; y += 2)
        for (int x = 100; x < 668; x += 2) {
            const platform::Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            n += d > 40;
        }
    return n;
}

TEST(GroomSession, EveryToolOnceWithoutAnErrorAndAScreenshotAfterEach) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("velmora-groom-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const std::string log = root + "/groom.log";
    const int status =
        run({VELMORA_PROGRAM, "--headless", "--frames", "2093", "--script", VELMORA_GROOM_SCRIPT},
            {"HOME=" + root, "XDG_PICTURES_DIR=" + root + "/Pictures", "XDG_DATA_HOME=" + root + "/data",
             "TMPDIR=" + root, "SDL_AUDIODRIVER=dummy"},
            root, log);
    const std::string output = readAll(log);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("\nE/"), std::string::npos) << output;
    EXPECT_NE(output.find("ran 2093 frames"), std::string::npos);

    const std::string script = readAll(VELMORA_GROOM_SCRIPT);
    std::vector<std::string> shots;
    const std::regex shot("screenshot (\\S+\\.png)");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), shot); it != std::sregex_iterator();
         ++it)
        shots.push_back((*it)[1]);
    ASSERT_EQ(shots.size(), 14u);
    platform::AutoreleasePool pool;
    platform::Image* previous = nullptr;
    for (const std::string& name : shots) {
        auto* image = platform::Image::create();
        ASSERT_TRUE(image->initWithImageFile(root + "/" + name, false)) << name;
        ASSERT_EQ(image->getWidth(), 768);
        if (previous) {
            const int changed = changedPixels(previous, image);
            EXPECT_GT(changed, 150) << name << " shows no change";
        }
        previous = image;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
