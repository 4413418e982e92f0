// The cost of the one-time dialogs without drawing: a parental gate built from its
// plist layout, popped in and closed until it has left, and a survey dialog read
// from its JSON layout, popped in and answered. Pictures stay in the texture cache
// after the first round, so the figures are the layouts' own building and frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/UserDefault.h"
#include "platform/host/HostChannel.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "ui/ZRForParent.h"
#include "ui/ZRPlayerSurvey.h"

using namespace platform;

namespace {

bool havePack() {
    static const bool found = [] {
        const char* env = std::getenv("VELMORA_ASSETS_DIR");
        const std::string pack = env ? env : VELMORA_PACK_DIR;
        if (!std::filesystem::is_directory(pack)) return false;
        FileUtils::getInstance()->addSearchPath(pack, true);
        return true;
    }();
    return found;
}

// A running 768 × 1024 scene on the manual clock with recorded sound and host calls.
class Stage {
public:
    Stage() {
        Director::resetForTests();
        Clock::useManual(1000000);
        GLView* view = GLView::createWithoutSurface(768, 1024);
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        Director::getInstance()->setOpenGLView(view);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->stepFrame(0);
        AudioEngine::setShared(&audio_);
        settings_ = (std::filesystem::temp_directory_path() / "velmora-gate-bench.plist").string();
        UserDefault::resetForTests();
        UserDefault::getInstance()->setFilePathForTests(settings_);
    }
    ~Stage() {
        Director::resetForTests();
        AudioEngine::setShared(nullptr);
        UserDefault::resetForTests();
        std::filesystem::remove(settings_);
        Clock::useWall();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Clock::advanceMicros(16667);
            Director::getInstance()->stepFrame(1.0f / 60);
        }
    }
    Scene* scene = nullptr;

private:
    RecordingAudioEngine audio_;
    RecordingHostChannel host_;
    ScopedHostChannel hostScope_{&host_};
    std::string settings_;
};

// Open a gate, 40 frames of pop-in, close it, 70 frames until it has left.
void BM_GateOpenAndClose(benchmark::State& state) {
    if (!havePack()) return state.SkipWithError("no resource pack");
    AutoreleasePool pool;
    Stage stage;
    for (auto _ : state) {
        AutoreleasePool inner;
        ZRForParent::show(stage.scene, 1, nullptr, 0, nullptr, 0);
        Stage::frames(40);
        if (ZRForParent* gate = ZRForParent::current()) gate->closeMe();
        Stage::frames(70);
    }
    ZRForParent::s_isShowing = -1;
}
BENCHMARK(BM_GateOpenAndClose)->Unit(benchmark::kMillisecond);

// Read a survey's layout, 40 frames of pop-in, answer, 70 frames until it has left.
void BM_SurveyShowAndAnswer(benchmark::State& state) {
    if (!havePack()) return state.SkipWithError("no resource pack");
    AutoreleasePool pool;
    Stage stage;
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state) {
        AutoreleasePool inner;
        if (ZRPlayerSurvey* survey = ZRPlayerSurvey::showDialog(type, stage.scene, 1, nullptr)) {
            Stage::frames(40);
            survey->closeMe();
        }
        Stage::frames(70);
    }
}
BENCHMARK(BM_SurveyShowAndAnswer)
    ->Arg(ZRSurveyTypeGender)
    ->Arg(ZRSurveyTypeAgePink)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
