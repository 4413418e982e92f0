// The whole game played by the program itself for each of the four pets, headless,
// from one checked-in script (playthrough.script.in, the pet's cabin filled in by the
// build): title scene, play, cabin, salon, every tool once, an accessory, a sticker and
// clothes, the show with each backdrop, a photo into the album, back to the salon and
// start over to the title scene. The session runs twice side by side; the two runs must
// draw the same pixels, log no error, and every screenshot must match its golden
// (compared at quarter size with a tolerance, so llvmpipe's rounding does not count).
// A contact sheet of the steps is left beside the test for people to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// The frame the sessions are drawn at: half the design size, a quarter of the pixels
// for llvmpipe to fill, the same game (the no-border policy scales it down evenly).
constexpr int kWidth = 384, kHeight = 512;
constexpr int kGoldenTolerance = 40;  // per channel, on the quarter-size pictures

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One session of the program in a folder of its own (home, pictures, data and the
// screenshots all inside it), started without waiting for it.
struct Session {
    std::string folder;
    pid_t pid = -1;

    bool start(const std::string& script, long frames) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::vector<std::string> args = {
            VELMORA_PROGRAM, "--headless",
            "--frames",      std::to_string(frames),
            "--size",        std::to_string(kWidth) + "x" + std::to_string(kHeight),
            "--script",      script};
        // The session's own folders, so the two runs share no settings or album; the
        // script's screenshots land in the working folder.
        fs::create_directories(folder + "/tmp");
        pid = programtest::startProgram(args,
                                        {"HOME=" + folder, "XDG_PICTURES_DIR=" + folder + "/Pictures",
                                         "XDG_DATA_HOME=" + folder + "/data", "TMPDIR=" + folder + "/tmp",
                                         "SDL_AUDIODRIVER=dummy"},
                                        folder, logPath());
        return pid > 0;
    }
    int wait() const { return programtest::waitProgram(pid); }
    std::string logPath() const { return folder + "/session.log"; }
};

// The screenshots the script takes, in order, and the frame its last command runs on.
std::vector<std::string> screenshotsOf(const std::string& script, long* lastFrame) {
    std::vector<std::string> shots;
    std::istringstream lines(script);
    std::string line;
    const std::regex command("^(\\d+) (\\w+)(?: (\\S+))?");
    *lastFrame = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, command)) continue;
        *lastFrame = std::max(*lastFrame, std::stol(m[1]));
        if (m[2] == "screenshot") shots.push_back(m[3]);
    }
    return shots;
}

// A quarter-size copy (2 x 2 pixels averaged): what the goldens hold.
platform::Image* quarter(platform::Image* image) {
    const int w = image->getWidth() / 2, h = image->getHeight() / 2;
    auto* small = platform::Image::create();
    small->initWithColor(w, h, platform::Color4B(0, 0, 0, 255), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const platform::Color4B c = image->getPixel(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            small->setPixel(x, y,
                            platform::Color4B(static_cast<uint8_t>((sum[0] + 2) / 4),
                                              static_cast<uint8_t>((sum[1] + 2) / 4),
                                              static_cast<uint8_t>((sum[2] + 2) / 4),
                                              static_cast<uint8_t>((sum[3] + 2) / 4)));
        }
    return small;
}

// The steps side by side, seven a row, for people to look at.
void writeContactSheet(const std::vector<platform::Image*>& steps, const std::string& path) {
    if (steps.empty()) return;
    const int w = steps[0]->getWidth(), h = steps[0]->getHeight(), columns = 7, gap = 4;
    const int rows = (static_cast<int>(steps.size()) + columns - 1) / columns;
    auto* sheet = platform::Image::create();
    sheet->initWithColor(columns * (w + gap), rows * (h + gap), platform::Color4B(40, 40, 40, 255), false);
    for (size_t i = 0; i < steps.size(); ++i) {
        const int ox = static_cast<int>(i % columns) * (w + gap),
                  oy = static_cast<int>(i / columns) * (h + gap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sheet->setPixel(ox + x, oy + y, steps[i]->getPixel(x, y));
    }
    sheet->saveToPNG(path, 6, false);
}

bool samePixels(platform::Image* a, platform::Image* b) {
    return a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight() &&
           a->getDataLen() == b->getDataLen() &&
           std::equal(a->getData(), a->getData() + a->getDataLen(), b->getData());
}

// Pixels of a quarter-size step inside a design-space rectangle (y up) that pass `test`.
template <typename Test>
double shareOf(platform::Image* step, float x0, float y0, float x1, float y1, Test test) {
    const float s = step->getWidth() / 768.0f;
    int hits = 0, all = 0;
    for (int y = static_cast<int>((1024 - y1) * s); y < static_cast<int>((1024 - y0) * s); ++y)
        for (int x = static_cast<int>(x0 * s); x < static_cast<int>(x1 * s); ++x, ++all)
            hits += test(step->getPixel(x, y));
    return all ? static_cast<double>(hits) / all : 0;
}
bool blue(const platform::Color4B& c) {
    return c.b > c.r + 60 && c.b > c.g + 20;
}
// The share of pixels that differ by more than 40 in some channel.
double changedShare(platform::Image* a, platform::Image* b) {
    int changed = 0;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x) {
            const platform::Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
            changed += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 40;
        }
    return static_cast<double>(changed) / (a->getWidth() * a->getHeight());
}

// What some steps must show whatever the goldens hold (a golden written anew must not
// quietly accept a step that shows nothing): `steps` by their two-digit number.
void expectTheStepsShowWhatTheyClaim(const std::map<int, platform::Image*>& steps) {
    auto at = [&](int n) { return steps.count(n) ? steps.at(n) : nullptr; };
    for (int n : {1, 11, 12, 19, 20, 21, 22, 23, 27})
        if (!at(n)) return ADD_FAILURE() << "no step " << n;
    // The blue dye over the left of the head: its tufts turn blue (no sky there).
    const double blueBefore = shareOf(at(11), 60, 560, 330, 780, blue),
                 blueAfter = shareOf(at(12), 60, 560, 330, 780, blue);
    EXPECT_GT(blueAfter, blueBefore + 0.05) << "the dye shows no blue: " << blueBefore << " -> " << blueAfter;
    // The first clothes are a blue shirt on the belly.
    const double shirtBefore = shareOf(at(19), 330, 390, 430, 460, blue),
                 shirtAfter = shareOf(at(20), 330, 390, 430, 460, blue);
    EXPECT_GT(shirtAfter, 0.5) << "no shirt on the pet: " << shirtBefore << " -> " << shirtAfter;
    EXPECT_LT(shirtBefore, 0.1);
    // Three backdrops, each unlike the others.
    for (auto [a, b] : {std::pair{21, 22}, std::pair{22, 23}, std::pair{21, 23}})
        EXPECT_GT(changedShare(at(a), at(b)), 0.25) << "backdrops " << a << " and " << b << " look alike";
    // Start over ends on the title scene again: much as it began.
    EXPECT_LT(changedShare(at(1), at(27)), 0.15) << "start over did not end on the title scene";
}

struct Pet {
    const char* name;
};

class Playthrough : public ::testing::TestWithParam<Pet> {};

TEST_P(Playthrough, TheWholeGameTwiceWithTheSamePixelsAsTheGoldens) {
    const std::string pet = GetParam().name;
    const std::string script = std::string(VELMORA_PLAYTHROUGH_SCRIPTS) + "/" + pet + ".script";
    long lastFrame = 0;
    const std::vector<std::string> shots = screenshotsOf(readAll(script), &lastFrame);
    ASSERT_GE(shots.size(), 25u) << script;
    const long frames = lastFrame + 2;

    const std::string root = fs::absolute(pet).string();
    Session first{root + "/first"}, second{root + "/second"};
    ASSERT_TRUE(first.start(script, frames));
    ASSERT_TRUE(second.start(script, frames));
    const int firstStatus = first.wait(), secondStatus = second.wait();
    for (const Session* run : {&first, &second}) {
        const std::string output = readAll(run->logPath());
        ASSERT_EQ(run == &first ? firstStatus : secondStatus, 0) << output;
        EXPECT_EQ(("\n" + output).find("\nE/"), std::string::npos) << run->folder << ":\n" << output;
        EXPECT_NE(output.find("ran " + std::to_string(frames) + " frames"), std::string::npos) << output;
    }

    // The photo went into the album, in the pictures folder of this run, and shows the scene.
    const std::string output = readAll(first.logPath());
    std::smatch saved;
    ASSERT_TRUE(std::regex_search(output, saved, std::regex("album saved (\\S+\\.jpg)"))) << output;
    const std::string photoPath = saved[1];
    EXPECT_EQ(photoPath.rfind(first.folder + "/Pictures/Velmora/", 0), 0u) << photoPath;
    platform::AutoreleasePool pool;
    auto* photo = platform::Image::create();
    ASSERT_TRUE(photo->initWithImageFile(photoPath, false)) << photoPath;
    EXPECT_EQ(photo->getWidth(), kWidth);
    EXPECT_EQ(photo->getHeight(), kHeight);
    // Start over asked first, and the title scene came back after it (its more-games button).
    const size_t question = output.find("ask 3 107 Are you sure you want to start over?");
    ASSERT_NE(question, std::string::npos) << output;
    EXPECT_GT(question, static_cast<size_t>(saved.position(0)));
    EXPECT_NE(output.find("action 19 ", question), std::string::npos) << "no title scene after start over";

    std::vector<platform::Image*> steps;
    std::map<int, platform::Image*> numbered;
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        auto* a = platform::Image::create();
        auto* b = platform::Image::create();
        ASSERT_TRUE(a->initWithImageFile(first.folder + "/" + shot, false));
        ASSERT_TRUE(b->initWithImageFile(second.folder + "/" + shot, false));
        ASSERT_EQ(a->getWidth(), kWidth);
        EXPECT_TRUE(samePixels(a, b)) << "two runs of the same session drew different pixels";
        platform::Image* small = quarter(a);
        const std::string step = shot.substr(0, shot.rfind('.'));
        EXPECT_TRUE(goldentest::matchesGolden(small, "playthrough/" + step, kGoldenTolerance));
        steps.push_back(small);
        numbered[std::atoi(step.substr(pet.size() + 1).c_str())] = small;
        // The README's picture of the salon: the dog groomed and dressed, back from the show.
        if (pet == "dog" && step == "dog-26-back") {
            const std::string readme = std::string(VELMORA_SCREENSHOTS) + "/salon.png";
            fs::create_directories(VELMORA_SCREENSHOTS);
            EXPECT_TRUE(a->saveToPNG(readme, 6, false)) << readme;
        }
    }
    expectTheStepsShowWhatTheyClaim(numbered);
    // The album's photo is the show as it stood, without the menu: much like its last backdrop.
    photo->saveToPNG(root + "/" + pet + "-album-photo.png", 6, false);  // to look at
    if (numbered.count(23)) {
        const double unlike = changedShare(quarter(photo), numbered[23]);
        EXPECT_LT(unlike, 0.2) << "the album photo does not show the show scene";
    }
    writeContactSheet(steps, root + "/" + pet + "-steps.png");
    fs::remove_all(second.folder);  // the first run's pictures stay to look at
}

INSTANTIATE_TEST_SUITE_P(Pets, Playthrough,
                         ::testing::Values(Pet{"dog"}, Pet{"cat"}, Pet{"rabbit"}, Pet{"monkey"}),
                         [](const ::testing::TestParamInfo<Pet>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
