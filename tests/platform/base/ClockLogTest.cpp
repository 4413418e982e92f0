/*
 * Replaces the sources of time and of log output so that both can be checked exactly. Time is
 * driven by hand and then handed back to the wall clock, and log lines are captured in memory.
 */
#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

using namespace platform;

TEST(Clock, ManualSourceMovesOnlyWhenTold) {
    Clock::useManual(1000);
    EXPECT_EQ(Clock::nowMillis(), 1000);
    Clock::advanceMicros(16667);
    // 1000 ms plus 16667 us is 1016.667 ms, and the fraction is cut off.
    EXPECT_EQ(Clock::nowMillis(), 1016);
    Clock::advanceMillis(-2000);
    EXPECT_EQ(Clock::nowMillis(), -984);
    Clock::useWall();
    EXPECT_GT(Clock::nowMillis(), 1600000000000LL);
}

TEST(Log, RecordingSinkSeesFormattedLines) {
    ScopedLogCapture capture;
    logPrintf(LogPriority::Debug, "QZUtils", "%s: %s %d", "onEnterForeground",
              "session resume less than:", 30000);
    ASSERT_EQ(capture.sink().count(), 1u);
    LogLine line = capture.sink().lines()[0];
    EXPECT_EQ(line.tag, "QZUtils");
    EXPECT_EQ(line.text, "onEnterForeground: session resume less than: 30000");
    std::string longText(5000, 'x');
    logPrintf(LogPriority::Warn, "t", "%s", longText.c_str());
    EXPECT_EQ(capture.sink().lines()[1].text.size(), 5000u);
}
