// What one salon frame costs with each pet and a full head of hair: the whole frame
// (scheduler updates with the skeleton and the glue step, then drawing into headless
// GL, the GPU wait left out), the updates alone, and the glue step alone. Reports
// draw calls per frame. Run with VELMORA_ASSETS_DIR naming the resource pack.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ScreenScale.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"

namespace {

constexpr int64_t kStepMicros = 16667;
constexpr float kStep = 1.0f / 60;

platform::RenderHost* host() {
    static std::unique_ptr<platform::RenderHost> render = [] {
        static platform::NullLogSink quiet;
        platform::setLogSink(&quiet);
        platform::Clock::useManual(1000000);
        auto made = platform::RenderHost::createHeadless(768, 1024);
        if (made) made->getView()->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
        return made;
    }();
    return render.get();
}

// The pet's salon running, settled for a second; null (and the benchmark skipped) without GL or pack.
Haircut* openSalon(benchmark::State& state, int pet) {
    const char* pack = std::getenv("VELMORA_ASSETS_DIR");
    if (!pack || !std::filesystem::is_directory(pack)) {
        state.SkipWithError("VELMORA_ASSETS_DIR does not name the resource pack");
        return nullptr;
    }
    if (!host()) {
        state.SkipWithError("no headless GL");
        return nullptr;
    }
    static const bool searched = (platform::FileUtils::getInstance()->addSearchPath(pack, true), true);
    (void)searched;
    TO_SCALE_WIDTH = 1;
    g_modelNo = pet;
    platform::Scene* scene = Haircut::scene(nullptr);
    if (!scene) {
        state.SkipWithError("the salon could not be built");
        return nullptr;
    }
    platform::Director* director = platform::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    Haircut* salon = static_cast<Haircut*>(scene->getChildren()[0]);
    // The pet idles, as it does between reactions.
    salon->getSkeleton()->playAnimation("Idle", true);
    for (int i = 0; i < 60; ++i) {
        platform::Clock::advanceMicros(kStepMicros);
        director->stepFrame(kStep);
    }
    return salon;
}

void frames(benchmark::State& state, bool draw, bool petOnly = false) {
    platform::AutoreleasePool pool;
    Haircut* salon = openSalon(state, static_cast<int>(state.range(0)));
    if (!salon) return;
    if (petOnly) {
        // Without the tool bar and the scene menu: what the pet itself costs.
        for (platform::Node* child : salon->getChildren())
            if (child != static_cast<platform::Node*>(salon->getBgLayer()) &&
                child != static_cast<platform::Node*>(salon->getModelLayer()))
                child->setVisible(false);
    }
    platform::Director* director = platform::Director::getInstance();
    platform::RenderHost* render = host();
    director->setRenderer(draw ? render->getRenderer() : nullptr);
    unsigned drawCalls = 0;
    for (auto _ : state) {
        platform::Clock::advanceMicros(kStepMicros);
        director->stepFrame(kStep);
        drawCalls = director->getLastFrameDrawCalls();
        if (draw) {
            state.PauseTiming();
            render->present();  // the GPU (llvmpipe here) finishes outside the timing
            state.ResumeTiming();
        }
    }
    director->setRenderer(render->getRenderer());
    state.counters["drawCalls"] = drawCalls;
    state.counters["tufts"] = static_cast<double>(salon->getHairs().size());
}

void BM_SalonFrame(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_SalonFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_SalonFramePetOnly(benchmark::State& state) {
    frames(state, true, true);
}
BENCHMARK(BM_SalonFramePetOnly)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_SalonUpdateOnly(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(BM_SalonUpdateOnly)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_SalonGlueStep(benchmark::State& state) {
    platform::AutoreleasePool pool;
    Haircut* salon = openSalon(state, static_cast<int>(state.range(0)));
    if (!salon) return;
    for (auto _ : state)
        salon->glueLayersToSkeleton();
}
BENCHMARK(BM_SalonGlueStep)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
