// The one source of time: wall clock in the program, a manual clock in tests and
// fixed-step headless runs. Everything that reads milliseconds reads it here.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    // Milliseconds since the epoch (wall source) or since the manual clock's start value.
    static int64_t nowMillis();
    static int64_t nowMicros();

    // Switches to the manual source, starting at `startMillis`.
    static void useManual(int64_t startMillis = 0);
    static void useWall();
    static bool isManual();

    // Manual source only: moves time forward (or back, with a negative step).
    static void advanceMillis(int64_t ms);
    static void advanceMicros(int64_t us);
    static void setMillis(int64_t ms);
};

}  // namespace platform
