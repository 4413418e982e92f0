// The velmora program. It plays the host's part: it opens a surface (an SDL window,
// or headless GL with --headless), hands it to the game library the way a phone host
// does, answers the library's requests as a desktop can, and runs the frames —
// on the wall clock in a window, in fixed 1/60 s steps on the manual clock headless,
// where a script can touch, press keys and answer for the host at given frames.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/AppEntry.h"
#include "app/GameApplication.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HostTouch.h"
#include "host/headless/Monkey.h"
#include "host/headless/Options.h"
#include "host/headless/RunStats.h"
#include "host/headless/ScreenshotSeries.h"
#include "host/headless/Script.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/host/HostChannel.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/render/nodes/DemoScene.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "ui/ZRExitGate.h"

namespace {
using namespace platform;
using velmora_host::Options;
using velmora_host::RunStats;
using velmora_host::ScreenshotSeries;
using velmora_host::Script;
using velmora_host::ScriptCommand;

// 1/60 s in whole microseconds; the director gets exactly the same step, so the
// clock and the frames never drift apart.
constexpr int64_t kStepMicros = 16667;
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

// The pack the build generates sits beside the program's folder: build/assets.
std::string packBesideProgram() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    std::string exe(path, static_cast<size_t>(n));
    std::string folder = exe.substr(0, exe.find_last_of('/'));
    return folder.substr(0, folder.find_last_of('/')) + "/assets";
}

void useResourcePack(const Options& options) {
    std::string pack = options.assets.empty() ? packBesideProgram() : options.assets;
    FileUtils* files = FileUtils::getInstance();
    if (pack.empty() || !files->isDirectoryExist(pack)) {
        logPrintf(LogPriority::Warn, "velmora",
                  "no resource pack at '%s': pictures and sounds will be missing", pack.c_str());
        return;
    }
    files->setResourceRoot(pack);
}

// Starts what the options ask for on the view: the game, as a host starts it, or the demo.
void start(const Options& options, GLView* view) {
    Director* director = Director::getInstance();
    if (options.scene == "demo") {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NoBorder);
        director->setOpenGLView(view);
        director->setAnimationInterval(1.0 / 60);
        Scene* demo = createDemoScene(Size(kDesignWidth, kDesignHeight));
        if (!demo)
            logPrintf(LogPriority::Warn, "velmora", "the demo scene needs GL: starting with an empty scene");
        director->runWithScene(demo ? demo : Scene::create());
        return;
    }
    // The library takes the view itself when it sees its first surface.
    director->setOpenGLView(nullptr);
    setHostGLView(view);
    const Size frame = view->getFrameSize();
    velmoraRenderSurfaceCreated(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

// The program ends after this: the sound device is left for the system to close.
void stop() {
    AudioEngine::setProcessEnding(true);
    Director* director = Director::getInstance();
    if (GameApplication::getInstance())
        GameApplication::destroyInstance();  // shuts the audio down first
    else
        director->runAudioShutdownHook();
    Director::resetForTests();
    resetAppEntryForTests();
}

// A script's touch in design points, as the window pixels a host would report.
void touch(const ScriptCommand& c, GLView* view) {
    using velmora_host::TouchKind;
    const TouchKind kind = c.kind == ScriptCommand::Kind::Down ? TouchKind::Down
                           : c.kind == ScriptCommand::Kind::Move ? TouchKind::Move
                           : c.kind == ScriptCommand::Kind::Up   ? TouchKind::Up
                                                                 : TouchKind::Cancel;
    velmora_host::sendHostTouch(kind, c.id, c.x, c.y, view);
}

// Runs the script's commands of one frame; answers the screenshots to take after it.
std::vector<std::string> play(const Script& script, long frame, desktop::DesktopHost& host, GLView* view) {
    std::vector<std::string> screenshots;
    for (const ScriptCommand* c : script.at(frame)) {
        switch (c->kind) {
            case ScriptCommand::Kind::Key:
                Director::getInstance()->getKeypadDispatcher()->dispatchKey(
                    c->text == "back" ? KeypadKey::Back : KeypadKey::Menu);
                break;
            case ScriptCommand::Kind::Answer:
                host.queueAnswer(c->id, c->action, c->text);
                break;
            case ScriptCommand::Kind::Reply:
                host.scriptReply(c->action, c->text);
                break;
            case ScriptCommand::Kind::Screenshot:
                screenshots.push_back(c->text);
                break;
            case ScriptCommand::Kind::Background:
                AppLifecycle::enterBackground();
                break;
            case ScriptCommand::Kind::Foreground:
                AppLifecycle::enterForeground();
                break;
            case ScriptCommand::Kind::Clock:
                Clock::advanceMillis(c->millis);
                break;
            case ScriptCommand::Kind::Gate:
                ZRExitGate::setOnForThisRun(c->text == "on");
                break;
            default:
                touch(*c, view);
                break;
        }
    }
    return screenshots;
}

// The monkey's figures and findings; 1 when it found anything wrong.
int reportMonkey(const velmora_host::Monkey& monkey, long frames, std::chrono::steady_clock::time_point began) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("monkey: %ld events in %ld frames, %.1f s, %.0f events per second\n", monkey.events(), frames,
                seconds, seconds > 0 ? monkey.events() / seconds : 0.0);
    std::fputs(monkey.report().c_str(), stdout);
    for (const std::string& failure : monkey.failures())
        std::printf("monkey: check failed at %s\n", failure.c_str());
    std::fflush(stdout);
    return monkey.failures().empty() ? 0 : 1;
}

int runHeadless(const Options& options) {
    Script script;
    if (!options.script.empty() && !script.load(options.script)) {
        for (const std::string& e : script.errors)
            std::fprintf(stderr, "velmora: %s: %s\n", options.script.c_str(), e.c_str());
        return 2;
    }
    // A monkey's log counts its error lines: any one of them fails the run.
    velmora_host::MonkeyLogSink monkeyLog;
    if (options.monkey > 0) setLogSink(&monkeyLog);
    Clock::useManual(0);
    // The title's pictures decode and the sound device opens while the GL context is
    // made; nothing here calls SDL meanwhile. The pictures' threads start first: the
    // audio worker's loading of SDL holds the dynamic loader, which a new thread needs.
    if (options.scene != "demo") {
        velmoraWarmUp();
        AudioEngine::shared()->openInBackground();
    }
    desktop::DesktopHost host(true);
    ScopedHostChannel channel(&host);
    std::unique_ptr<RenderHost> render = RenderHost::createHeadless(options.width, options.height);
    GLView* view = render ? render->getView()
                          : GLView::createWithoutSurface(float(options.width), float(options.height));
    if (!render) logPrintf(LogPriority::Warn, "velmora", "no headless GL: frames are run but not drawn");
    start(options, view);
    if (!options.gate.empty()) ZRExitGate::setOnForThisRun(options.gate == "on");

    Director* director = Director::getInstance();
    const float dt = static_cast<float>(kStepMicros / 1e6);
    int status = 0;
    ScreenshotSeries series(options.screenshots, options.screenshotEvery, options.frames);
    RunStats stats;
    int seriesWritten = 0;
    if (series.enabled() && !series.prepare()) status = 1;
    std::unique_ptr<velmora_host::Monkey> monkey;
    if (options.monkey > 0) monkey = std::make_unique<velmora_host::Monkey>(options.seed, host, view);
    // A monkey plays until its events are spent (--frames, if given, is a cap).
    const long lastFrame = monkey && !options.framesGiven ? std::numeric_limits<long>::max() : options.frames;
    const auto began = std::chrono::steady_clock::now();
    long f = 0;
    long progress = 0;
    for (; f < lastFrame && !director->isEnded(); ++f) {
        if (monkey && monkey->events() >= options.monkey) break;
        std::vector<std::string> screenshots = play(script, f, host, view);
        if (monkey) monkey->playFrame();
        host.deliverAnswers();
        Clock::advanceMicros(kStepMicros);
        // Away in the background the game runs no frames, as on a phone; time goes on
        // (a screenshot then shows the last frame drawn).
        if (director->isAnimating()) {
            director->stepFrame(dt);
            if (render) render->present();
            if (options.stats) stats.frameDone();
        }
        if (monkey) {
            monkey->noteFrame(f + 1);
            // A long run says how far it is now and then.
            if (monkey->events() / 100000 != progress) {
                progress = monkey->events() / 100000;
                std::fprintf(stderr, "monkey: %ld events, %ld frames\n", monkey->events(), f + 1);
            }
        }
        for (const std::string& path : screenshots)
            if (!render || !render->saveScreenshot(path)) status = 1;
        if (series.wants(f + 1)) {
            if (render && render->saveScreenshot(series.pathFor(f + 1)))
                ++seriesWritten;
            else
                status = 1;
        }
    }
    if (monkey) status = std::max(status, reportMonkey(*monkey, f, began));
    if (series.enabled()) {
        logPrintf(seriesWritten > 0 ? LogPriority::Info : LogPriority::Error, "velmora",
                  "%d screenshots written to %s", seriesWritten, series.folder().c_str());
        if (seriesWritten == 0) status = 1;
    }
    logPrintf(LogPriority::Info, "velmora", "ran %llu frames",
              static_cast<unsigned long long>(director->getTotalFrames()));
    if (options.stats) std::printf("%s\n", stats.report().c_str());
    if (!options.screenshot.empty()) {
        if (render && render->saveScreenshot(options.screenshot)) {
            logPrintf(LogPriority::Info, "velmora", "screenshot written to %s", options.screenshot.c_str());
        } else {
            logPrintf(LogPriority::Error, "velmora", "no screenshot written to %s",
                      options.screenshot.c_str());
            status = 1;
        }
    }
    stop();
    render.reset();
    if (options.monkey > 0) {
        setLogSink(nullptr);
        std::printf("monkey: %ld error lines, %ld warnings\n", monkeyLog.errors(), monkeyLog.warnings());
        if (monkeyLog.errors() > 0) status = 1;
    }
    return status;
}

// The window: frames at the director's pace on the wall clock until it is closed.
int runWindow(const Options& options) {
    if (options.scene != "demo") velmoraWarmUp();  // beside the window's own start-up
    std::unique_ptr<RenderHost> render = RenderHost::createWindow("Velmora", options.width, options.height);
    if (!render) {
        logPrintf(LogPriority::Warn, "velmora", "no window could be opened: running headless");
        return runHeadless(options);
    }
    desktop::DesktopHost host(false);
    ScopedHostChannel channel(&host);
    start(options, render->getView());
    Director* director = Director::getInstance();
    const auto interval = std::chrono::microseconds(kStepMicros);
    while (!director->isEnded() && !render->isCloseRequested()) {
        auto begin = std::chrono::steady_clock::now();
        render->pollEvents();
        host.deliverAnswers();
        director->mainLoop();
        render->present();
        auto spent = std::chrono::steady_clock::now() - begin;
        if (spent < interval) std::this_thread::sleep_for(interval - spent);  // when there is no vsync
    }
    stop();
    render.reset();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!options.parse(argc, argv)) {
        for (const std::string& e : options.errors)
            std::fprintf(stderr, "velmora: %s\n", e.c_str());
        std::fputs(Options::usage(argv[0]).c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(Options::usage(argv[0]).c_str(), stdout);
        return 0;
    }
    useResourcePack(options);
    return options.headless ? runHeadless(options) : runWindow(options);
}
