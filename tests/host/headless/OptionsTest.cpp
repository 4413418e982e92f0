// The program's command line: what each flag sets, and that bad arguments are
// reported one line each instead of being guessed at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/Options.h"

using velmora_host::Options;

namespace {

// One command line and the state expected after parsing it. The fields are checked for failing
// lines too: a rejected value leaves frames at its default of 60.
struct Case {
    const char* name;
    std::vector<const char*> args;
    bool ok;
    bool headless;
    long frames;
    size_t errors;
};

TEST(OptionsTest, ParsesFlagsAndRejectsBadOnes) {
    // A flag that takes a value uses up the next argument whatever it looks like. In the last row
    // "--headless" is read as the frame count, so there is one error and headless stays false.
    // Zero frames is valid, while a number with trailing letters, a sign below zero or too many
    // digits is not.
    const Case cases[] = {
        {"nothing", {}, true, false, 60, 0},
        {"headless with frames", {"--headless", "--frames", "120"}, true, true, 120, 0},
        {"frames first", {"--frames", "0", "--headless"}, true, true, 0, 0},
        {"frames without a value", {"--headless", "--frames"}, false, true, 60, 1},
        {"frames not a number", {"--frames", "12x"}, false, false, 60, 1},
        {"negative frames", {"--frames", "-5"}, false, false, 60, 1},
        {"frames beyond the limit", {"--frames", "99999999999999999999"}, false, false, 60, 1},
        {"empty frames", {"--frames", ""}, false, false, 60, 1},
        {"unknown flags, each reported", {"--bogus", "-x", "--headless"}, false, true, 60, 2},
        {"a value that looks like a flag is still a value", {"--frames", "--headless"}, false, false, 60, 1},
    };
    for (const Case& c : cases) {
        // The first element stands for the program's name, as in main, and must not be read as a
        // flag.
        std::vector<const char*> argv{"velmora"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options o;
        EXPECT_EQ(o.parse(static_cast<int>(argv.size()), argv.data()), c.ok) << c.name;
        EXPECT_EQ(o.headless, c.headless) << c.name;
        EXPECT_EQ(o.frames, c.frames) << c.name;
        EXPECT_EQ(o.errors.size(), c.errors) << c.name;
    }
}

// A monkey run is headless; its event count and seed are checked like frames.
TEST(OptionsTest, MonkeyEventsAndSeed) {
    struct Case {
        const char* name;
        std::vector<const char*> args;
        bool ok;
        long monkey;
        uint64_t seed;
    };
    // The largest seed is 2^64 - 1, and one more must be refused instead of wrapping to 0. "-1"
    // needs its own row because the C library's unsigned conversions accept a minus sign and wrap
    // it to that same largest value.
    const Case cases[] = {
        {"no monkey", {}, true, 0, 1},
        {"events and seed", {"--monkey", "20000", "--seed", "7"}, true, 20000, 7},
        {"seed zero", {"--monkey", "5", "--seed", "0"}, true, 5, 0},
        {"the largest seed", {"--monkey", "5", "--seed", "18446744073709551615"}, true, 5, 18446744073709551615ULL},
        {"no events", {"--monkey", "0"}, false, 0, 1},
        {"events not a number", {"--monkey", "lots"}, false, 0, 1},
        {"negative seed", {"--monkey", "5", "--seed", "-1"}, false, 5, 1},
        {"seed beyond 64 bits", {"--monkey", "5", "--seed", "18446744073709551616"}, false, 5, 1},
        {"empty seed", {"--monkey", "5", "--seed", ""}, false, 5, 1},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"velmora"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options o;
        EXPECT_EQ(o.parse(static_cast<int>(argv.size()), argv.data()), c.ok) << c.name;
        EXPECT_EQ(o.monkey, c.monkey) << c.name;
        EXPECT_EQ(o.seed, c.seed) << c.name;
        // Asking for events turns headless on by itself. The rows with a bad seed still expect it,
        // since their 5 events were accepted before the seed failed.
        EXPECT_EQ(o.headless, c.monkey > 0) << c.name;
        // No row passes --frames, so a monkey run must not look as if the user had chosen a frame
        // count.
        EXPECT_FALSE(o.framesGiven) << c.name;
    }
}

TEST(OptionsTest, UsageNamesEveryFlag) {
    std::string text = Options::usage("velmora");
    for (const char* flag : {"--headless", "--frames", "--help", "--monkey", "--seed"})
        EXPECT_NE(text.find(flag), std::string::npos);
}

}  // namespace
