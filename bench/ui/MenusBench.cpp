// The per-press and per-frame cost of the corner menus and dialogs: a popup menu
// folding a row and a column out and back, a dialog shown and closed with its
// frames of animation and mask fading, and item look-ups in a menu description.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRMenuPListInfo.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRPopupMenu.h"

using namespace platform;

namespace {

Scene* startScene() {
    Director::resetForTests();
    Clock::useManual(1000000);
    GLView* view = GLView::createWithoutSurface(768, 1024);
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
    Director::getInstance()->setOpenGLView(view);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->stepFrame(0);
    return scene;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        Clock::advanceMicros(16667);
        Director::getInstance()->stepFrame(1.0f / 60);
    }
}

// Open, 15 frames (the fold-out), close, 15 frames, for lists of `range(0)` items each.
void BM_PopupFoldOutAndBack(benchmark::State& state) {
    AutoreleasePool pool;
    Scene* scene = startScene();
    ZRPopupMenu* menu = ZRPopupMenu::create(nullptr, nullptr);
    QZSprite* main = QZSprite::create();
    main->setPosition(100, 900);
    menu->addChild(main, 10, ZRToolbar::kMainItemTag);
    const int n = static_cast<int>(state.range(0));
    std::vector<int> row, column;
    for (int i = 0; i < n; ++i) {
        row.push_back(4000 + i);
        column.push_back(5000 + i);
        menu->addChild(QZSprite::create(), 0, row.back());
        menu->addChild(QZSprite::create(), 0, column.back());
    }
    menu->setHorizontalItemTags(row.data(), n);
    menu->setVerticalItemTags(column.data(), n);
    scene->addChild(menu);
    for (auto _ : state) {
        AutoreleasePool inner;
        menu->toggleMenu();
        frames(15);
        menu->toggleMenu();
        frames(15);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    Director::resetForTests();
    Clock::useWall();
}
BENCHMARK(BM_PopupFoldOutAndBack)->Arg(3)->Arg(12);

// One pop-in, 40 frames, one close, 40 frames (the mask fades both ways inside).
void BM_DialogShowAndClose(benchmark::State& state) {
    AutoreleasePool pool;
    Scene* scene = startScene();
    QZSprite* body = QZSprite::create();
    body->setPosition(384, 512);
    ZRModalDialog* dialog = ZRModalDialog::create(body);
    scene->addChild(dialog);
    for (auto _ : state) {
        AutoreleasePool inner;
        dialog->show(ZRModalDialogAnimationPop);
        frames(40);
        dialog->close(false);
        frames(40);
    }
    Director::resetForTests();
    Clock::useWall();
}
BENCHMARK(BM_DialogShowAndClose);

// The last name of a menu of `range(0)` items: a full scan.
void BM_MenuItemIndexByName(benchmark::State& state) {
    ValueDict root;
    ValueArray items;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        ValueDict item;
        item.set("name", Value("item" + std::to_string(i)));
        item.set("count", Value(std::to_string(i)));
        items.push_back(Value(std::move(item)));
    }
    root.set("menuItems", Value(std::move(items)));
    ZRMenuPListInfo info("menus/menu.plist", std::move(root));
    const std::string last = "item" + std::to_string(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(info.getMenuItemIndexByName(last.c_str()));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MenuItemIndexByName)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
