// The busiest frames of the salon: the drier held over a full head of wet hair with
// bubbles on every tuft (its particles, the drying step every 0.02 s, bubbles popping,
// water drops), and the shower carried over the hair (its particles, the wetting step
// on every tuft). Each is measured with drawing into headless GL (the GPU wait left
// out) and as updates alone; reports draw calls per frame and, for the last frame,
// what ended its batches early. Drawing runs twice side by side: slots:0 batches one
// texture each (as the renderer did before its texture slots), slots:1 up to eight.
// The drier also runs with the dye page in the bar (twelve bottles, twelve pictures).
// Run with VELMORA_ASSETS_DIR naming the resource pack.
#include <benchmark/benchmark.h>

#include "bench/game/support/SalonBench.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

#include <functional>

namespace {

constexpr int kBubblesPerTuft = 8;

using salonbench::host;

platform::Director* director() {
    return platform::Director::getInstance();
}

using salonbench::frame;

Haircut* openSalon(benchmark::State& state) {
    // Sounds are registered as at start-up and recorded, not played.
    static platform::RecordingAudioEngine audio;
    static const bool sounds = (platform::AudioEngine::setShared(&audio), Common::loadEffect(), true);
    (void)sounds;
    Haircut* salon = salonbench::openSalon(state, 1);
    if (!salon) return nullptr;
    for (int i = 0; i < 60; ++i)
        frame();
    return salon;
}

platform::Point hairCentre(Haircut* salon) {
    const platform::Rect& r = *salon->getHairInfo()->hairRect;
    return salon->getFrontHairLayer()->convertToWorldSpace(platform::Point(r.getMidX(), r.getMidY()));
}

// Every tuft soaked (and lathered) again, as before the drier reaches it.
void soakAndLather(Haircut* salon, bool lather) {
    for (Hair* hair : salon->getHairs()) {
        for (int i = 0; i < 60; ++i)
            hair->changeHairToGrayOneStep();
        if (!lather) continue;
        const platform::Size size = hair->getContentSize();
        const platform::Point on =
            hair->convertToWorldSpace(platform::Point(size.width * 0.5f, size.height * 0.5f));
        platform::Touch* touch = platform::Touch::create(500, on);
        while (hair->getBubbleCount() < kBubblesPerTuft) {
            platform::Clock::advanceMillis(101);
            if (!hair->addBubble(touch)) break;
        }
    }
}

void run(benchmark::State& state, Haircut* salon, bool draw, const std::function<void(int)>& perFrame) {
    platform::RenderHost* render = host();
    if (draw) salonbench::useTextureSlots(state, 0);
    director()->setRenderer(draw ? render->getRenderer() : nullptr);
    unsigned peak = 0;
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        perFrame(n++);
        frame();
        const unsigned drawCalls = director()->getLastFrameDrawCalls();
        peak = std::max(peak, drawCalls);
        total += drawCalls;
        if (draw) {
            state.PauseTiming();
            render->present();
            state.ResumeTiming();
        }
    }
    if (draw) salonbench::reportBatchBreaks(state);
    render->getRenderer()->setTextureSlotsEnabled(true);
    director()->setRenderer(render->getRenderer());
    state.counters["drawCalls"] = n ? total / n : 0;  // mean per frame
    state.counters["drawCallsPeak"] = peak;
    state.counters["tufts"] = static_cast<double>(salon->getHairs().size());
    // Each water-drop emitter is a child of its tuft with a picture of its own: in
    // batches of one texture it parts the tufts' batch, up to two draw calls more per
    // wet tuft; with texture slots the drops join the tufts' batch.
    int emitters = 0;
    for (Hair* hair : salon->getHairs())
        if (hair->getChildByTag(Hair::kTagWaterDrops)) ++emitters;
    state.counters["waterEmitters"] = emitters;
}

// `barPage` is the page the tool bar shows (−1: the one it opens on).
void drierFrames(benchmark::State& state, bool draw, int barPage = -1) {
    platform::AutoreleasePool pool;
    Haircut* salon = openSalon(state);
    if (!salon) return;
    if (barPage >= 0) {
        salon->getToolbar()->showPage(barPage, true, false);
        frame();
    }
    salon->setSelectedTool(Haircut::kToolDrier);
    const platform::Point centre = hairCentre(salon);
    platform::Touch* finger = platform::Touch::create(7, centre);
    finger->retain();
    director()->getTouchDispatcher()->dispatch(platform::TouchPhase::Began, {finger});
    // The drier dries a tuft in about half a second and pops its bubbles at once (they
    // fade for a second): soaked again every 30 frames, lathered again every 60.
    run(state, salon, draw, [&](int n) {
        if (n % 30) return;
        state.PauseTiming();
        soakAndLather(salon, n % 60 == 0);
        state.ResumeTiming();
    });
    director()->getTouchDispatcher()->dispatch(platform::TouchPhase::Ended, {finger});
    finger->release();
}

void showerFrames(benchmark::State& state, bool draw) {
    platform::AutoreleasePool pool;
    Haircut* salon = openSalon(state);
    if (!salon) return;
    salon->getToolbar()->showPage(0, true, false);
    frame();
    QZSprite* shower = salon->getToolbarPage(0)->getSubSpriteByKey("shower_001");
    if (!shower) {
        state.SkipWithError("no shower in the bar");
        return;
    }
    const platform::Size size = shower->getContentSize();
    const platform::Point start =
        shower->convertToWorldSpace(platform::Point(size.width / 2, size.height / 2));
    platform::Touch* finger = platform::Touch::create(8, start);
    finger->retain();
    platform::TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->dispatch(platform::TouchPhase::Began, {finger});
    const platform::Point centre = hairCentre(salon);
    const platform::Point outOfBar(start.x, start.y + 60);  // straight up out of the bar…
    for (int i = 0; i <= 4; ++i) {                          // …then over to the hair
        finger->moveTo(outOfBar + (centre - outOfBar) * (i / 4.0f));
        touches->dispatch(platform::TouchPhase::Moved, {finger});
        frame();
    }
    if (!salon->getToolbar()->isScrollPaused()) {
        state.SkipWithError("the shower did not leave the bar");
        return;
    }
    run(state, salon, draw, [&](int n) {
        // Back and forth over the head, 120 points either way.
        const float x = static_cast<float>((n % 48) < 24 ? (n % 24) * 10 - 120 : 120 - (n % 24) * 10);
        finger->moveTo(platform::Point(centre.x + x, centre.y + 40));
        touches->dispatch(platform::TouchPhase::Moved, {finger});
    });
    touches->dispatch(platform::TouchPhase::Ended, {finger});
    finger->release();
}

constexpr int kDyePage = 3;  // the fourth page: twelve dye bottles

void BM_DrierOverWetLatheredHair(benchmark::State& state) {
    drierFrames(state, true);
}
BENCHMARK(BM_DrierOverWetLatheredHair)->ArgName("slots")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
void BM_DrierOverWetLatheredHairDyePage(benchmark::State& state) {
    drierFrames(state, true, kDyePage);
}
BENCHMARK(BM_DrierOverWetLatheredHairDyePage)
    ->ArgName("slots")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
void BM_DrierOverWetLatheredHairUpdateOnly(benchmark::State& state) {
    drierFrames(state, false);
}
BENCHMARK(BM_DrierOverWetLatheredHairUpdateOnly)->Unit(benchmark::kMicrosecond);
void BM_ShowerOverTheHair(benchmark::State& state) {
    showerFrames(state, true);
}
BENCHMARK(BM_ShowerOverTheHair)->ArgName("slots")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
void BM_ShowerOverTheHairUpdateOnly(benchmark::State& state) {
    showerFrames(state, false);
}
BENCHMARK(BM_ShowerOverTheHairUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
