// What the show scene costs on headless GL with the resource pack: building it around
// a salon (one backdrop skeleton and its tap areas, the menu and the photo layer, the
// pet taken over) and giving the pet back, and changing to the next backdrop (its
// skeleton cached after the first round). Run with VELMORA_ASSETS_DIR naming the pack.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/Common.h"
#include "game/Haircut.h"
#include "game/Show.h"
#include "layout/QZLayerPList.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"

namespace {

// A salon for pet 1 on a headless 768 × 1024 surface; null when the pack or GL is missing.
Haircut* salon(benchmark::State& state) {
    static Haircut* made = []() -> Haircut* {
        const char* pack = std::getenv("VELMORA_ASSETS_DIR");
        if (!pack || !std::filesystem::is_directory(pack)) return nullptr;
        static platform::NullLogSink quiet;
        platform::setLogSink(&quiet);
        static std::unique_ptr<platform::RenderHost> host = platform::RenderHost::createHeadless(768, 1024);
        if (!host) return nullptr;
        host->getView()->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
        platform::Director::getInstance()->setOpenGLView(host->getView());
        platform::FileUtils::getInstance()->addSearchPath(pack, true);
        Common::loadEffect();
        platform::AutoreleasePool pool;
        Haircut* layer = Haircut::create();
        if (layer) layer->retain();
        return layer;
    }();
    if (!made) state.SkipWithError("no resource pack (VELMORA_ASSETS_DIR) or no headless GL");
    return made;
}

void BM_EnterShowAndHandThePetBack(benchmark::State& state) {
    Haircut* haircut = salon(state);
    if (!haircut) return;
    for (auto _ : state) {
        platform::AutoreleasePool pool;
        platform::Scene* scene = Show::scene(haircut);
        benchmark::DoNotOptimize(scene);
        haircut->restoreModelPlistLayer();
    }
}
BENCHMARK(BM_EnterShowAndHandThePetBack)->Unit(benchmark::kMillisecond);

void BM_NextBackdrop(benchmark::State& state) {
    Haircut* haircut = salon(state);
    if (!haircut) return;
    platform::AutoreleasePool pool;
    Show* show = Show::create(haircut);
    if (!show) {
        state.SkipWithError("the show scene could not be built");
        return;
    }
    show->retain();
    for (auto _ : state) {
        platform::AutoreleasePool round;
        show->changeBg();
    }
    haircut->restoreModelPlistLayer();
    show->release();
}
BENCHMARK(BM_NextBackdrop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
