/*
 * Tests the time-based helpers against a clock that moves only when told to. The fixture switches
 * the platform clock to manual for each test and back to wall time afterwards, so exact
 * milliseconds can be checked without waiting. The random number tests sit here because the seed
 * comes from that clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/base/Clock.h"
#include "toolkit/QZUtils.h"

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::useManual(0); }
    void TearDown() override { platform::Clock::useWall(); }
};

TEST_F(ManualClock, MillisecondReadsThePlatformClock) {
    platform::Clock::setMillis(1234567);
    EXPECT_EQ(QZUtils::millisecond(), 1234567);
    // 1999 microseconds are one whole millisecond and a rest that is cut off, so the reading grows
    // by 1.
    platform::Clock::advanceMicros(1999);
    EXPECT_EQ(QZUtils::millisecond(), 1234568);
}

// The wait must be longer than the interval: 500 is refused and 501 allowed. Had the refusal at
// 300 moved the window, 501 would be refused too. The window then starts at 501, so 1001 is
// exactly 500 later and refused.
TEST_F(ManualClock, ClickGuardWindows) {
    // (time, expected) for one key with a 500 ms interval; a refusal does not move the window.
    const struct {
        int64_t at;
        bool allowed;
    } steps[] = {{0, true}, {300, false}, {500, false}, {501, true}, {1001, false}, {1002, true}};
    for (const auto& s : steps) {
        platform::Clock::setMillis(10000 + s.at);
        EXPECT_EQ(QZUtils::canClick("window", 500), s.allowed) << "at " << s.at;
    }
}

TEST_F(ManualClock, ClickGuardKeysAreIndependent) {
    platform::Clock::setMillis(50000);
    EXPECT_TRUE(QZUtils::canClick("left", 1000));
    EXPECT_TRUE(QZUtils::canClick("right", 1000));
    EXPECT_FALSE(QZUtils::canClick("left", 1000));
    // The call without a key shares the window of the key "_default_", as the refusal on the next
    // line shows.
    EXPECT_TRUE(QZUtils::canClick(1000L));
    EXPECT_FALSE(QZUtils::canClick("_default_", 1000));
    platform::Clock::setMillis(49000);  // the clock was set back: refused until it passes again
    EXPECT_FALSE(QZUtils::canClick("left", 1000));
}

TEST_F(ManualClock, CalendarStringsUseLocalTime) {
    const char* previous = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = previous ? previous : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; the same is needed after restoring it below.
    tzset();
    platform::Clock::setMillis(int64_t(1700000000) * 1000 + 999);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(QZUtils::getSystemYMDHMS(), "20231114221320");
    EXPECT_EQ(QZUtils::getSystemYMD(), "20231114");
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The expected numbers are drawn first, since both sides use the one lrand48 generator and each
// randomize call restarts it. 42000 and 42999 ms both divide down to seed 42 and must give the
// same eight numbers.
TEST_F(ManualClock, RandomizeSeedsTheSharedGeneratorWithWholeSeconds) {
    srand48(42);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(static_cast<int>(lrand48() % 1000));

    for (int64_t at : {42000, 42999}) {  // any time within second 42
        platform::Clock::setMillis(at);
        QZUtils::randomize();
        std::vector<int> drawn;
        for (int i = 0; i < 8; ++i)
            drawn.push_back(QZUtils::randomInt(1000));
        EXPECT_EQ(drawn, expected) << "at " << at;
    }
}

TEST(QZUtilsRandom, RangeAndZero) {
    // Zero must be caught before it is used as a divisor.
    EXPECT_EQ(QZUtils::randomInt(0), 0);
    for (int i = 0; i < 200; ++i) {
        int v = QZUtils::randomInt(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
        EXPECT_EQ(QZUtils::randomInt(1), 0);
    }
}

}  // namespace
