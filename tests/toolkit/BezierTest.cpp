/*
 * Checks how a plist of points and index lists becomes lists of actions. Each curve begins with a
 * Place on its first point, followed by one BezierTo per segment. The first fixture reads a good
 * file as open and closed curves and compares control points; the second writes faulty files and
 * expects an empty result with a logged reason. Both drain the autorelease pool after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/action/ActionInstant.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "toolkit/QZUtils.h"

namespace {

using platform::BezierTo;
using platform::Place;
using platform::Point;

std::string fixture(const char* name) {
    const char* root = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/fixtures/toolkit/" + name;
}

struct Segment {
    Point c1, c2, end;
};

Segment segmentOf(platform::FiniteTimeAction* action) {
    auto* bezier = dynamic_cast<BezierTo*>(action);
    // EXPECT is used because ASSERT needs a function that returns void; the early return then
    // avoids reading through null.
    EXPECT_NE(bezier, nullptr);
    if (!bezier) return {};
    const auto& config = bezier->getConfig();
    return {config.controlPoint1, config.controlPoint2, config.endPosition};
}

void expectSegment(platform::FiniteTimeAction* action, Segment expected, const char* what) {
    Segment s = segmentOf(action);
    EXPECT_EQ(s.c1, expected.c1) << what;
    EXPECT_EQ(s.c2, expected.c2) << what;
    EXPECT_EQ(s.end, expected.end) << what;
    EXPECT_FLOAT_EQ(action->getDuration(), 0.25f) << what;
}

class BezierPaths : public ::testing::Test {
protected:
    void TearDown() override { platform::AutoreleasePool::current().drain(); }
};

// Points: anchor (10i, 0), arriving (10i+1, 1), leaving (10i+2, 2) for i = 0…3.
TEST_F(BezierPaths, OpenCurvesLeaveFromThePrecedingEntryOfThePoints) {
    auto curves = QZUtils::readBezierActionPlist(fixture("bezier.plist").c_str(), 0.25f, false);
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0].size(), 3u);
    auto* place = dynamic_cast<Place*>(curves[0][0]);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->getPosition(), Point(0, 0));
    expectSegment(curves[0][1], {{2, 2}, {11, 1}, {10, 0}}, "0 → 1");
    expectSegment(curves[0][2], {{12, 2}, {21, 1}, {20, 0}}, "1 → 2");

    // '1,3': the segment to 3 leaves from point 2 (the entry before 3), not from point 1.
    ASSERT_EQ(curves[1].size(), 2u);
    EXPECT_EQ(dynamic_cast<Place*>(curves[1][0])->getPosition(), Point(10, 0));
    expectSegment(curves[1][1], {{22, 2}, {31, 1}, {30, 0}}, "1 → 3");
}

// Closing replaces the last segment and adds none, so the first curve still has three actions.
// With four points the last entry is 3, whose leaving handle is (32, 2). The curve '1,3' also
// closes to point 0, although it starts at point 1.
TEST_F(BezierPaths, ClosedCurvesEndWithASegmentBackToTheFirstPoint) {
    auto curves = QZUtils::readBezierActionPlist(fixture("bezier.plist").c_str(), 0.25f, true);
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0].size(), 3u);
    expectSegment(curves[0][1], {{2, 2}, {11, 1}, {10, 0}}, "0 → 1");
    // The last index (2) is not used: back to point 0, leaving from point 3, the last entry.
    expectSegment(curves[0][2], {{32, 2}, {1, 1}, {0, 0}}, "closing");
    expectSegment(curves[1][1], {{32, 2}, {1, 1}, {0, 0}}, "closing of '1,3'");
}

class BadBezierFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("velmora-toolkit-bezier-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        platform::AutoreleasePool::current().drain();
    }
    std::string write(const std::string& name, const std::string& dictBody) {
        std::string path = (dir_ / name).string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            << dictBody << "</dict></plist>\n";
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(BadBezierFiles, GiveAnEmptyResultAndALogLine) {
    // Two well-formed points, so each case that adds curves to them fails for its indices alone.
    const std::string points =
        "<key>points</key><array><string>{0,0}|{1,1}|{2,2}</string>"
        "<string>{10,0}|{11,1}|{12,2}</string></array>";
    // An open segment leaves from the entry before its target, so index 0 after the first position
    // has no entry to leave from. The broken file leaves its array unclosed and is reported like a
    // file that cannot be read.
    const struct {
        const char* name;
        std::string body;
        const char* logged;
    } cases[] = {
        {"nocurves.plist", points, "missing points or curves"},
        {"nopoints.plist", "<key>curves</key><array><string>0,1</string></array>",
         "missing points or curves"},
        {"zero.plist", points + "<key>curves</key><array><string>1,0</string></array>",
         "index 0 after the first position"},
        {"beyond.plist", points + "<key>curves</key><array><string>0,7</string></array>",
         "index outside the points"},
        {"first.plist", points + "<key>curves</key><array><string>-1,1</string></array>",
         "first index outside"},
        {"broken.plist", "<key>points</key><array>", "cannot read the file"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a line logged by an earlier one cannot satisfy the
        // check.
        platform::ScopedLogCapture log;
        auto curves = QZUtils::readBezierActionPlist(write(c.name, c.body).c_str(), 0.25f, false);
        EXPECT_TRUE(curves.empty()) << c.name;
        EXPECT_TRUE(log->contains(std::string("readBezierActionPlist: ") + c.logged)) << c.name;
    }
    platform::ScopedLogCapture log;
    EXPECT_TRUE(QZUtils::readBezierActionPlist((dir_ / "none.plist").string().c_str(), 1, true).empty());
    EXPECT_TRUE(log->contains("readBezierActionPlist: cannot read the file"));
}

// A closing segment needs point 0 and a last entry, and an empty points array has neither.
TEST_F(BadBezierFiles, ClosedCurveOverNoPointsIsRefused) {
    std::string path =
        write("empty.plist", "<key>points</key><array/><key>curves</key><array><string>0</string></array>");
    EXPECT_TRUE(QZUtils::readBezierActionPlist(path.c_str(), 1, true).empty());
}

}  // namespace
