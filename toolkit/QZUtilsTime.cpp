// Time and chance: both come from one place so fixed-step runs repeat exactly.
#include <cstdlib>
#include <ctime>

#include "platform/base/Clock.h"
#include "toolkit/QZUtils.h"

namespace {

int64_t floorSeconds(int64_t millis) {
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

std::string localTimeText(const char* pattern) {
    time_t seconds = static_cast<time_t>(floorSeconds(QZUtils::millisecond()));
    tm parts{};
    if (!localtime_r(&seconds, &parts)) return "";
    char text[64];
    size_t n = std::strftime(text, sizeof text, pattern, &parts);
    return std::string(text, n);
}

}  // namespace

int64_t QZUtils::millisecond() {
    return platform::Clock::nowMillis();
}

std::string QZUtils::getSystemYMDHMS() {
    return localTimeText("%Y%m%d%H%M%S");
}

std::string QZUtils::getSystemYMD() {
    return localTimeText("%Y%m%d");
}

void QZUtils::randomize() {
    srand48(static_cast<long>(floorSeconds(millisecond())));
}

int QZUtils::randomInt(int n) {
    if (n == 0) return 0;
    // lrand48 is never negative, so the remainder lies in 0 … |n|−1.
    return static_cast<int>(lrand48() % static_cast<long>(n));
}
