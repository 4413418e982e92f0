// The velmora program: `velmora --headless --frames N` runs the director on the
// manual clock in fixed 1/60 s steps and exits 0. The window comes with the
// rendering back end.
#include <cstdio>

#include "host/headless/Options.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"

namespace {
// 1/60 s in whole microseconds; the director gets exactly the same step, so
// the clock and the frames never drift apart.
constexpr int64_t kStepMicros = 16667;
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

int runHeadless(const velmora_host::Options& options) {
    using namespace platform;
    Clock::useManual(0);
    Director* director = Director::getInstance();
    GLView* view = GLView::createWithoutSurface(kDesignWidth, kDesignHeight);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NoBorder);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(Scene::create());
    const float dt = static_cast<float>(kStepMicros / 1e6);
    for (long f = 0; f < options.frames && !director->isEnded(); ++f) {
        Clock::advanceMicros(kStepMicros);
        director->stepFrame(dt);
    }
    logPrintf(LogPriority::Info, "velmora", "ran %llu frames",
              static_cast<unsigned long long>(director->getTotalFrames()));
    director->runAudioShutdownHook();
    Director::resetForTests();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    velmora_host::Options options;
    if (!options.parse(argc, argv)) {
        for (const std::string& e : options.errors)
            std::fprintf(stderr, "velmora: %s\n", e.c_str());
        std::fputs(velmora_host::Options::usage(argv[0]).c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(velmora_host::Options::usage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (!options.headless) {
        platform::logPrintf(platform::LogPriority::Warn, "velmora",
                            "no window back end yet: running headless");
    }
    return runHeadless(options);
}
