/*
 * Keeps one process-wide headless renderer and opens salons on it for the benchmarks. The first
 * call to host() builds the surface and puts the clock under manual control, and later calls share
 * the result. openSalon() makes a scene the director's running one, then frame() moves it on by a
 * fixed step. The slot setting and the batch counts belong to the shared renderer, so a setting
 * lasts beyond the benchmark that made it until it is set again.
 */
#include "SalonBench.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ScreenScale.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"

namespace salonbench {

platform::RenderHost* host() {
    // Built on the first call and kept until the process ends. A failed creation is kept as well:
    // later calls return null without another try.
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

void frame() {
    // The clock moves before the director steps, so code that reads the time during the frame
    // already sees the new value.
    platform::Clock::advanceMicros(kStepMicros);
    platform::Director::getInstance()->stepFrame(kStep);
}

void useTextureSlots(benchmark::State& state, int index) {
    const bool slots = state.range(static_cast<size_t>(index)) != 0;
    if (host()) host()->getRenderer()->setTextureSlotsEnabled(slots);
    // Read back from the renderer, so the counter stays 0 if slots were asked for but the renderer
    // reports them off.
    state.counters["slots"] = slots && host() && host()->getRenderer()->isTextureSlotsEnabled();
}

void reportBatchBreaks(benchmark::State& state) {
    if (!host()) return;
    const platform::BatchBreaks& breaks = host()->getRenderer()->getBatchBreaks();
    state.counters["breakTexture"] = breaks.texture;
    state.counters["breakProgram"] = breaks.program;
    state.counters["breakBlend"] = breaks.blend;
    state.counters["breakForced"] = breaks.forced;
}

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
    // The static makes the search path go in once, although each benchmark run comes through here.
    static const bool searched = (platform::FileUtils::getInstance()->addSearchPath(pack, true), true);
    (void)searched;
    TO_SCALE_WIDTH = 1;
    // Set before the scene is built, since the pet number is handed over through this global and
    // not as an argument.
    g_modelNo = pet;
    platform::Scene* scene = Haircut::scene(nullptr);
    if (!scene) {
        state.SkipWithError("the salon could not be built");
        return nullptr;
    }
    platform::Director* director = platform::Director::getInstance();
    // The first salon starts the director; later ones take the place of the scene left by the
    // benchmark before.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    // The cast is unchecked: it relies on the salon layer being the scene's first child.
    return static_cast<Haircut*>(scene->getChildren()[0]);
}

}  // namespace salonbench
