// What one salon frame costs with each pet and a full head of hair: the whole frame
// (scheduler updates with the skeleton and the glue step, then drawing into headless
// GL, the GPU wait left out), the updates alone, and the glue step alone; and a frame
// of the show scene around the salon's pet. Reports draw calls per frame; drawing
// runs with slots:0 (one texture a batch, as before the renderer's texture slots) and
// slots:1 side by side. Run with VELMORA_ASSETS_DIR naming the resource pack.
#include <benchmark/benchmark.h>

#include "bench/game/support/SalonBench.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ScreenScale.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "game/Show.h"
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

using salonbench::host;
using salonbench::kStep;
using salonbench::kStepMicros;

Haircut* openSalon(benchmark::State& state, int pet) {
    Haircut* salon = salonbench::openSalon(state, pet);
    if (!salon) return nullptr;
    platform::Director* director = platform::Director::getInstance();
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
    if (draw) salonbench::useTextureSlots(state, 1);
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
    if (draw) salonbench::reportBatchBreaks(state);
    render->getRenderer()->setTextureSlotsEnabled(true);
    director->setRenderer(render->getRenderer());
    state.counters["drawCalls"] = drawCalls;
    state.counters["tufts"] = static_cast<double>(salon->getHairs().size());
}

// Pet 1 … 4, then slots 0 or 1.
void petsAndSlots(benchmark::internal::Benchmark* b) {
    b->ArgNames({"pet", "slots"})->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);
}

void BM_SalonFrame(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_SalonFrame)->Apply(petsAndSlots);

void BM_SalonFramePetOnly(benchmark::State& state) {
    frames(state, true, true);
}
BENCHMARK(BM_SalonFramePetOnly)->Apply(petsAndSlots);

// The show scene with pet 1 on its first backdrop, idling after a second.
void BM_ShowFrame(benchmark::State& state) {
    platform::AutoreleasePool pool;
    Haircut* salon = salonbench::openSalon(state, 1);
    if (!salon) return;
    platform::Scene* show = Show::scene(salon);
    if (!show) {
        state.SkipWithError("the show scene could not be built");
        return;
    }
    platform::Director* director = platform::Director::getInstance();
    director->replaceScene(show);
    for (int i = 0; i < 60; ++i)
        salonbench::frame();
    platform::RenderHost* render = host();
    salonbench::useTextureSlots(state, 0);
    unsigned drawCalls = 0;
    for (auto _ : state) {
        salonbench::frame();
        drawCalls = director->getLastFrameDrawCalls();
        state.PauseTiming();
        render->present();
        state.ResumeTiming();
    }
    salonbench::reportBatchBreaks(state);
    render->getRenderer()->setTextureSlotsEnabled(true);
    state.counters["drawCalls"] = drawCalls;
}
BENCHMARK(BM_ShowFrame)->ArgName("slots")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
