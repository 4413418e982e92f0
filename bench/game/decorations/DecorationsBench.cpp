// What decorating costs on the real pack and headless GL: painting the sticker texture
// again (every sticker, then the face mask) as happens at each pick-up and drop, for 1
// to 32 stickers; and deciding where a dropped accessory lands (front tufts, head,
// body, back tufts) for a place on the head and for one beside the pet. Run with
// VELMORA_ASSETS_DIR naming the resource pack.
#include <benchmark/benchmark.h>

#include "bench/game/support/SalonBench.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ScreenScale.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "layout/QZLayerPList.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "ui/QZScrollLayer.h"

namespace {

using salonbench::frame;
using salonbench::host;

Haircut* openSalon(benchmark::State& state) {
    Haircut* salon = salonbench::openSalon(state, 1);
    if (salon) frame();
    return salon;
}

// Drops copies of a sticker icon across the face, as the finger would let them go.
void putStickers(Haircut* salon, int count) {
    QZLayerPList* page = salon->getToolbarPage(6);
    QZSprite* icon = page ? page->getSubSpriteByKey("paster_003") : nullptr;
    const platform::Rect* face = salon->getHairInfo()->faceRect;
    if (!icon || !face) return;
    for (int i = 0; i < count; ++i) {
        const platform::Point onFace(face->getMinX() + face->size.width * ((i % 8) + 0.5f) / 8,
                                     face->getMinY() + face->size.height * ((i / 8 % 4) + 0.5f) / 4);
        const platform::Point world = salon->getFrontRiderLayer()->convertToWorldSpace(onFace);
        icon->setPosition(icon->getParent()->convertToNodeSpace(world));
        salon->getToolbar()->pauseScroll();
        salon->onToolPasterTouchEnded(icon, nullptr);
    }
}

void BM_RedrawFacePaster(benchmark::State& state) {
    platform::AutoreleasePool pool;
    Haircut* salon = openSalon(state);
    if (!salon) return;
    putStickers(salon, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        salon->redrawFacePaster(nullptr);
        state.PauseTiming();
        host()->present();  // the GPU (llvmpipe here) finishes outside the timing
        state.ResumeTiming();
    }
    state.counters["stickers"] = static_cast<double>(salon->getFacePasters().size());
}
BENCHMARK(BM_RedrawFacePaster)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMicrosecond);

// checkTopper for one accessory, at the top of the head (placed there after trying every
// front tuft) or beside the pet (every tuft, the head and the body tried; it falls).
void checkTopperAt(benchmark::State& state, bool onHead) {
    platform::AutoreleasePool pool;
    Haircut* salon = openSalon(state);
    if (!salon) return;
    const platform::Rect* hair = salon->getHairInfo()->hairRect;
    const platform::Point place =
        onHead ? platform::Point(hair->getMidX(), hair->getMaxY() - 4) : platform::Point(-400, 0);
    Topper* accessory = Topper::create("haircut/toolbar/page9/crown.png", nullptr);
    if (!accessory) {
        state.SkipWithError("no accessory picture");
        return;
    }
    accessory->setIsOnlyBindHead(false);
    salon->getFrontRiderLayer()->addChild(accessory);
    for (auto _ : state) {
        state.PauseTiming();
        if (accessory->getParent() != salon->getFrontRiderLayer()) {
            accessory->removeFromParentAndCleanup(false);
            salon->getFrontRiderLayer()->addChild(accessory);
        }
        accessory->stopAllActions();
        accessory->setPosition(place);
        state.ResumeTiming();
        benchmark::DoNotOptimize(salon->checkTopper(salon->getFrontRiderLayer(), accessory, true));
    }
    state.counters["tufts"] = static_cast<double>(salon->getHairs().size());
}

void BM_CheckTopperOnHead(benchmark::State& state) {
    checkTopperAt(state, true);
}
BENCHMARK(BM_CheckTopperOnHead)->Unit(benchmark::kMicrosecond);

void BM_CheckTopperBesideThePet(benchmark::State& state) {
    checkTopperAt(state, false);
}
BENCHMARK(BM_CheckTopperBesideThePet)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
