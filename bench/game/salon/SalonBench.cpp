// What one salon frame costs with each pet and a full head of hair: the whole frame
// (scheduler updates with the skeleton and the glue step, then drawing into headless
// GL, the GPU wait left out), the updates alone, and the glue step alone. Reports
// draw calls per frame. Run with VELMORA_ASSETS_DIR naming the resource pack.
#include <benchmark/benchmark.h>

#include "bench/game/support/SalonBench.h"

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
