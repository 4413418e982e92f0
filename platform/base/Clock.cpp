/*
 * Answers each time query from one of two sources, gettimeofday or an atomic microsecond counter,
 * chosen by the `manual` flag in nowMicros. nowMillis goes through it too, so both units follow
 * the same source.
 */
#include "platform/base/Clock.h"

#include <atomic>
#include <sys/time.h>

namespace platform {

namespace {
std::atomic<bool> manual{false};
std::atomic<int64_t> manualMicros{0};

int64_t wallMicros() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}
}  // namespace

int64_t Clock::nowMicros() { return manual ? manualMicros.load() : wallMicros(); }

int64_t Clock::nowMillis() {
    // Plain division rounds towards zero: -1 us would give 0, while here -((1 + 999) / 1000) gives
    // -1.
    int64_t us = nowMicros();
    // Floor division keeps negative manual times consistent.
    return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

void Clock::useManual(int64_t startMillis) {
    // Stored before the flag, so a thread that sees the switch also sees the start value.
    manualMicros = startMillis * 1000;
    manual = true;
}

void Clock::useWall() { manual = false; }
bool Clock::isManual() { return manual; }
void Clock::advanceMillis(int64_t ms) { manualMicros += ms * 1000; }
void Clock::advanceMicros(int64_t us) { manualMicros += us; }
void Clock::setMillis(int64_t ms) { manualMicros = ms * 1000; }

}  // namespace platform
