// The longest frame while the salon's four pet skeletons preload: each iteration
// empties the caches, asks the preloader for the four skeletons of the pack and
// steps drawn frames (headless GL) until all four have answered, timing every
// frame on the wall clock and on the rendering thread's own CPU clock (which a
// busy machine's preemption does not inflate). Run with VELMORA_ASSETS_DIR naming the pack.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "layout/QZLayerJsonPreload.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "skeleton/QZSkeletonDataCache.h"

namespace {

using Micros = std::chrono::duration<double, std::micro>;

double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

bool setUpPack(benchmark::State& state) {
    const char* pack = std::getenv("VELMORA_ASSETS_DIR");
    if (!pack || !std::filesystem::is_directory(pack)) {
        state.SkipWithError("VELMORA_ASSETS_DIR does not name the resource pack");
        return false;
    }
    static const bool ready = [pack] {
        static platform::NullLogSink quiet;
        platform::setLogSink(&quiet);
        platform::Clock::useManual(0);
        platform::FileUtils::getInstance()->addSearchPath(pack, true);
        return true;
    }();
    return ready;
}

// Headless GL, made on first use and kept: texture uploads are real.
platform::RenderHost* glHost(benchmark::State& state) {
    static std::unique_ptr<platform::RenderHost> host = platform::RenderHost::createHeadless(768, 1024);
    if (!host) state.SkipWithError("no headless GL");
    return host.get();
}

// Steps frames until the four skeletons have answered, over state's iterations.
void preloadSalonSkeletons(benchmark::State& state, platform::RenderHost* host) {
    platform::Director* director = platform::Director::getInstance();
    double longest = 0, sumOfLongest = 0, sumOfLongestCpu = 0, frames = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QZSkeletonDataCache::destroyInstance();
        platform::TextureCache::getInstance()->removeAllTextures();
        state.ResumeTiming();
        int answered = 0;
        for (int model = 1; model <= 4; ++model) {
            const std::string folder = "haircut/model" + std::to_string(model) + "/";
            QZLayerJsonPreload::getInstance()->asyncPreloadSpine(
                folder + "skeleton.json", folder + "skeleton.atlas", nullptr,
                [&](const std::string&, void*) { ++answered; });
        }
        double iterationLongest = 0, iterationLongestCpu = 0;
        for (int f = 0; f < 3000 && answered < 4; ++f) {
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = threadCpuMicros();
            platform::Clock::advanceMicros(16667);
            director->stepFrame(1.0f / 60);
            if (host) host->present();
            const double spent = Micros(std::chrono::steady_clock::now() - begin).count();
            iterationLongest = std::max(iterationLongest, spent);
            iterationLongestCpu = std::max(iterationLongestCpu, threadCpuMicros() - cpuBegin);
            total += spent;
            ++frames;
            // The worker and the decoder get the rest of the frame, as on a device.
            std::this_thread::sleep_for(std::chrono::microseconds(1000));
        }
        if (answered < 4) state.SkipWithError("the skeletons did not all answer");
        longest = std::max(longest, iterationLongest);
        sumOfLongest += iterationLongest;
        sumOfLongestCpu += iterationLongestCpu;
    }
    // The longest frame of a preload, averaged over the preloads, and the worst of them all.
    state.counters["longest_frame_us"] = benchmark::Counter(sumOfLongest, benchmark::Counter::kAvgIterations);
    state.counters["longest_frame_cpu_us"] =
        benchmark::Counter(sumOfLongestCpu, benchmark::Counter::kAvgIterations);
    state.counters["worst_frame_us"] = longest;
    state.counters["mean_frame_us"] = frames > 0 ? total / frames : 0;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    QZLayerJsonPreload::destroyInstance();
    QZSkeletonDataCache::destroyInstance();
}

// Without GL first: the frames then carry only the preloader's own work (no upload).
void BM_LongestFrameWhileSalonSkeletonsPreloadWithoutGL(benchmark::State& state) {
    if (!setUpPack(state)) return;
    static platform::GLView* view = [] {
        platform::GLView* v = platform::GLView::createWithoutSurface(768, 1024);
        v->retain();
        return v;
    }();
    platform::Director::getInstance()->setOpenGLView(view);
    preloadSalonSkeletons(state, nullptr);
}
BENCHMARK(BM_LongestFrameWhileSalonSkeletonsPreloadWithoutGL)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LongestFrameWhileSalonSkeletonsPreload(benchmark::State& state) {
    if (!setUpPack(state)) return;
    platform::RenderHost* host = glHost(state);
    if (!host) return;
    preloadSalonSkeletons(state, host);
}
BENCHMARK(BM_LongestFrameWhileSalonSkeletonsPreload)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
