// The headless run's screenshot series: which frames are taken, how they are named,
// and that the folder is made (or its failure reported).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless/ScreenshotSeries.h"

using velmora_host::ScreenshotSeries;

namespace {

// Asks about every frame from 0 to one past the end, so a series that wrongly takes frame 0 or
// runs over the last frame is caught as well.
std::vector<long> framesTaken(const ScreenshotSeries& series, long frames) {
    std::vector<long> taken;
    for (long f = 0; f <= frames + 1; ++f)
        if (series.wants(f)) taken.push_back(f);
    return taken;
}

TEST(ScreenshotSeriesTest, TakesEveryNthFrameAndTheLast) {
    // With a step of 100 over 250 frames the multiples are 100 and 200, and 250 is added as the
    // last. When the last frame is itself a multiple, as 600 is of 120, it is listed once. A step
    // of 0 means no multiples, only the last frame.
    struct Case {
        const char* name;
        long every, frames;
        std::vector<long> taken;
    } cases[] = {
        {"the play script's run", 120, 600, {120, 240, 360, 480, 600}},
        {"a last frame between two", 100, 250, {100, 200, 250}},
        {"a run shorter than one step", 120, 30, {30}},
        {"only the last", 0, 50, {50}},
        {"no frames", 120, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framesTaken(ScreenshotSeries("shots", c.every, c.frames), c.frames), c.taken) << c.name;
    EXPECT_TRUE(framesTaken(ScreenshotSeries("", 10, 100), 100).empty()) << "no folder, no series";
}

TEST(ScreenshotSeriesTest, NamesFilesByFrameAndMakesTheFolder) {
    // The process id keeps test runs that share a temporary folder apart.
    const std::string root = testing::TempDir() + "series-" + std::to_string(getpid());
    ScreenshotSeries series(root + "/build/screenshots", 120, 600);
    EXPECT_EQ(series.pathFor(120), root + "/build/screenshots/frame-000120.png");
    // Six digits is a minimum width: longer frame numbers are written in full, not cut.
    EXPECT_EQ(series.pathFor(1234567), root + "/build/screenshots/frame-1234567.png");
    ASSERT_TRUE(series.prepare());
    EXPECT_TRUE(std::filesystem::is_directory(root + "/build/screenshots"));

    // A plain file where a parent folder is needed makes creating the folder fail.
    std::ofstream(root + "/file") << "not a folder";
    EXPECT_FALSE(ScreenshotSeries(root + "/file/below", 1, 1).prepare());
    std::filesystem::remove_all(root);
}

}  // namespace
