// What the title scene costs: building it (four skeletons, the toolbar and the
// information dialog from the pack; the texture cache warm after the first build)
// and finding the cabin under a tap. Run with VELMORA_ASSETS_DIR naming the pack.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "game/Welcome.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"

namespace {

// The environment is checked on each call, so that each benchmark is skipped with its own message,
// while the set-up behind the static runs only once per process.
bool setUpPack(benchmark::State& state) {
    const char* pack = std::getenv("VELMORA_ASSETS_DIR");
    if (!pack || !std::filesystem::is_directory(pack)) {
        state.SkipWithError("VELMORA_ASSETS_DIR does not name the resource pack");
        return false;
    }
    static const bool ready = [pack] {
        static platform::NullLogSink quiet;
        platform::setLogSink(&quiet);
        platform::FileUtils::getInstance()->addSearchPath(pack, true);
        // A view without a surface is enough here, because these benchmarks build and query the
        // scene but draw no frame.
        platform::GLView* view = platform::GLView::createWithoutSurface(768, 1024);
        view->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
        platform::Director::getInstance()->setOpenGLView(view);
        return true;
    }();
    return ready;
}

void BM_BuildTitleScene(benchmark::State& state) {
    if (!setUpPack(state)) return;
    for (auto _ : state) {
        // The pool closes inside the timed loop, so releasing what a build left in it counts
        // towards the time, and scenes don't pile up over the iterations.
        platform::AutoreleasePool pool;
        platform::Scene* scene = Welcome::scene();
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_BuildTitleScene)->Unit(benchmark::kMillisecond);

void BM_FindTappedCabin(benchmark::State& state) {
    if (!setUpPack(state)) return;
    platform::AutoreleasePool pool;
    Welcome* welcome = Welcome::create();
    if (!welcome) {
        state.SkipWithError("the title scene could not be built");
        return;
    }
    // Holds a reference of its own for the whole measurement, paired with the release after the
    // loop.
    welcome->retain();
    // Halfway across the design width: 768 / 2 = 384.
    const platform::Point tap(384, 774);
    for (auto _ : state) {
        int found = 0;
        // Cabins are tried from 1 up and the loop stops at the first hit, so the time depends on
        // which cabin holds the tap. With no hit all four are tried and found stays 0.
        for (int cabin = 1; cabin <= 4 && !found; ++cabin) {
            platform::Rect area;
            // The area is tested only after getCabinRect has returned true.
            if (welcome->getCabinRect(cabin, area) && area.containsPoint(tap)) found = cabin;
        }
        benchmark::DoNotOptimize(found);
    }
    welcome->release();
}
BENCHMARK(BM_FindTappedCabin);

}  // namespace
BENCHMARK_MAIN();
