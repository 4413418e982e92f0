// The velmora program. Until the director lands this runs N empty fixed steps.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"

int main(int argc, char** argv) {
    bool headless = false;
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
    }
    (void)headless;
    platform::Clock::useManual(0);
    for (long f = 0; f < frames; ++f) {
        platform::Clock::advanceMicros(16667);
        platform::AutoreleasePool::current().drain();
    }
    platform::logPrintf(platform::LogPriority::Info, "velmora", "ran %ld frames", frames);
    return 0;
}
