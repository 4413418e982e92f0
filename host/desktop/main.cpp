// The velmora program: `velmora --headless --frames N` runs the director on the
// manual clock in fixed 1/60 s steps, drawing on headless GL, and exits 0
// (`--screenshot out.png` keeps the last frame). Without --headless it opens a
// window and runs until it is closed.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "host/headless/Options.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/render/nodes/DemoScene.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"

namespace {
// 1/60 s in whole microseconds; the director gets exactly the same step, so
// the clock and the frames never drift apart.
constexpr int64_t kStepMicros = 16667;
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

platform::Scene* startScene(const velmora_host::Options& options) {
    using namespace platform;
    if (options.scene == "demo") {
        if (Scene* demo = createDemoScene(Size(kDesignWidth, kDesignHeight))) return demo;
        logPrintf(LogPriority::Warn, "velmora", "the demo scene needs GL: starting with an empty scene");
    }
    return Scene::create();
}

int runHeadless(const velmora_host::Options& options) {
    using namespace platform;
    Clock::useManual(0);
    Director* director = Director::getInstance();
    std::unique_ptr<RenderHost> render = RenderHost::createHeadless(options.width, options.height);
    GLView* view = render ? render->getView()
                          : GLView::createWithoutSurface(float(options.width), float(options.height));
    if (!render) logPrintf(LogPriority::Warn, "velmora", "no headless GL: frames are run but not drawn");
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NoBorder);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(startScene(options));
    const float dt = static_cast<float>(kStepMicros / 1e6);
    for (long f = 0; f < options.frames && !director->isEnded(); ++f) {
        Clock::advanceMicros(kStepMicros);
        director->stepFrame(dt);
        if (render) render->present();
    }
    logPrintf(LogPriority::Info, "velmora", "ran %llu frames",
              static_cast<unsigned long long>(director->getTotalFrames()));
    int status = 0;
    if (!options.screenshot.empty()) {
        if (render && render->saveScreenshot(options.screenshot)) {
            logPrintf(LogPriority::Info, "velmora", "screenshot written to %s", options.screenshot.c_str());
        } else {
            logPrintf(LogPriority::Error, "velmora", "no screenshot written to %s",
                      options.screenshot.c_str());
            status = 1;
        }
    }
    director->runAudioShutdownHook();
    Director::resetForTests();
    render.reset();
    return status;
}

// The window: frames at the director's pace on the wall clock until it is closed.
int runWindow(const velmora_host::Options& options) {
    using namespace platform;
    std::unique_ptr<RenderHost> render = RenderHost::createWindow("Velmora", options.width, options.height);
    if (!render) {
        logPrintf(LogPriority::Warn, "velmora", "no window could be opened: running headless");
        return runHeadless(options);
    }
    Director* director = Director::getInstance();
    render->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(startScene(options));
    const auto interval = std::chrono::microseconds(kStepMicros);
    while (!director->isEnded() && !render->isCloseRequested()) {
        auto start = std::chrono::steady_clock::now();
        render->pollEvents();
        director->mainLoop();
        render->present();
        auto spent = std::chrono::steady_clock::now() - start;
        if (spent < interval) std::this_thread::sleep_for(interval - spent);  // when there is no vsync
    }
    director->runAudioShutdownHook();
    Director::resetForTests();
    render.reset();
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
    if (!options.headless) return runWindow(options);
    return runHeadless(options);
}
