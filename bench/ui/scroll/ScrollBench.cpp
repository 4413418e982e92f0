// Scroll strips of empty interactive layers on a geometry-only 768 × 1024 view:
// the layout of rows of 10 to 1000 items, one drag move of the finger (dispatch,
// resistance and move), and a page change that moves the lazy window over the row.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Ref.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZLayer.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace {

// Times a horizontal strip in three ways on one scene that is built once and shared. Each
// benchmark makes its strip from row() items and kWindow. The layout run repeats initWithItems on
// a strip outside the scene, while the drag and page runs add theirs, time only the loop, and
// remove it so the next run does not inherit it. The manual clock stands still and no frame is
// stepped inside a timed loop.
const Rect kWindow(100, 300, 400, 200);

Scene* runningScene() {
    static Scene* scene = [] {
        Director::resetForTests();
        Clock::useManual(1000000);
        GLView* view = GLView::createWithoutSurface(768, 1024);
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        Director::getInstance()->setOpenGLView(view);
        Scene* s = Scene::create();
        Director::getInstance()->runWithScene(s);
        Director::getInstance()->stepFrame(0);
        // The static pointer outlives the first caller's autorelease pool, so the scene needs a
        // reference of its own for later benchmarks.
        s->retain();
        return s;
    }();
    return scene;
}

QZScrollItemArray* row(int count) {
    QZScrollItemArray* items = QZScrollItemArray::create();
    for (int i = 0; i < count; ++i) {
        QZLayer* cell = QZLayer::create();
        cell->setContentSize(Size(180, 180));
        cell->setPosition(0, 310);
        items->addObject(QZScrollItem::create(cell, 200, 200));
    }
    return items;
}

void BM_Layout(benchmark::State& state) {
    AutoreleasePool pool;
    runningScene();
    QZScrollItemArray* items = row(static_cast<int>(state.range(0)));
    // Array and strip are both held across the whole loop, and every pass lays out the same items
    // again on the same strip.
    items->retain();
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->retain();
    for (auto _ : state) {
        strip->initWithItems(items, kWindow, nullptr, true, nullptr, nullptr);
        benchmark::DoNotOptimize(strip->getPageCount());
    }
    strip->release();
    items->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Layout)->Arg(10)->Arg(100)->Arg(1000);

void BM_DragMove(benchmark::State& state) {
    AutoreleasePool pool;
    Scene* scene = runningScene();
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->initWithItems(row(100), kWindow, nullptr, true, nullptr, nullptr);
    scene->addChild(strip);
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    Touch* touch = Touch::create(1, Point(300, 400));
    touch->retain();
    // The finger goes down before timing starts, so each timed move continues a touch already
    // begun.
    dispatcher->dispatch(TouchPhase::Began, {touch});
    float x = 300;
    float step = -1;
    for (auto _ : state) {
        x += step;
        // The turn comes one step past the limit: x reaches 119, step becomes 1, and the next x is
        // 120. At 481 it turns back, so x stays within the window's 100 to 500.
        if (x < 120 || x > 480) step = -step;  // back and forth inside the window
        touch->moveTo(Point(x, 400));
        dispatcher->dispatch(TouchPhase::Moved, {touch});
    }
    dispatcher->dispatch(TouchPhase::Ended, {touch});
    touch->release();
    strip->removeFromParent();
}
BENCHMARK(BM_DragMove);

void BM_PageChangeLazy(benchmark::State& state) {
    AutoreleasePool pool;
    Scene* scene = runningScene();
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->initWithItems(row(static_cast<int>(state.range(0))), kWindow, nullptr, true, nullptr, nullptr);
    scene->addChild(strip);
    int page = 0;
    const int pages = static_cast<int>(strip->getPageCount());
    for (auto _ : state) {
        // Jumps of seven pages wrap at the end: with 100 pages, 98 leads to 5. The strip must have
        // at least one page, as the count is the divisor.
        page = (page + 7) % pages;
        strip->showPage(static_cast<float>(page), true, false);
    }
    strip->removeFromParent();
}
BENCHMARK(BM_PageChangeLazy)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
