// What the preloader's worker spends on reading: a layout of many widgets, half of
// them pictures, and an atlas of many pages and regions.
#include <benchmark/benchmark.h>

#include <string>

#include "layout/QZLayerJsonPreload.h"

namespace {

// Even indexes become Buttons with two pictures, odd ones ImageViews with one, and the index in
// the file name makes each path distinct. Ten widgets thus give 5 Buttons and 5 ImageViews naming
// 15 images, from ui/n0.png and ui/s0.png to ui/p9.png.
std::string layoutText(int widgets) {
    std::string children;
    for (int i = 0; i < widgets; ++i) {
        if (i) children += ", ";
        const std::string n = std::to_string(i);
        children += i % 2
                        ? R"({"options": {"classname": "ImageView", "fileNameData": {"path": "ui/p)" + n +
                              R"(.png"}}, "children": []})"
                        : R"({"options": {"classname": "Button", "normalData": {"path": "ui/n)" + n +
                              R"(.png"}, "pressedData": {"path": "ui/s)" + n + R"(.png"}}, "children": []})";
    }
    return R"({"widgetTree": {"options": {"classname": "Panel"}, "children": [)" + children + "]}}";
}

// Region names start again at region0 on each page and share one rectangle, so the text grows with
// pages times regions while naming just one image file a page.
std::string atlasText(int pages, int regionsPerPage) {
    std::string text;
    for (int p = 0; p < pages; ++p) {
        text += "\npage" + std::to_string(p) + ".png\nsize: 1024,1024\nformat: RGBA8888\n";
        for (int r = 0; r < regionsPerPage; ++r)
            text += "region" + std::to_string(r) + "\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n";
    }
    return text;
}

void BM_ParseLayoutText(benchmark::State& state) {
    const std::string text = layoutText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh result each time keeps one pass's images out of the next; building and
        // destroying it is part of the measured time.
        PreloadJsonResourceInfo info;
        QZLayerJsonPreload::parseJsonText(text.c_str(), text.size(), "ui/layout.json", info);
        benchmark::DoNotOptimize(info.images.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLayoutText)->Arg(10)->Arg(1000);

void BM_ParseAtlasText(benchmark::State& state) {
    // Regions stay at 200 a page, so the arguments 1 and 8 mean 200 and 1600 regions.
    const std::string text = atlasText(static_cast<int>(state.range(0)), 200);
    for (auto _ : state) {
        PreloadJsonResourceInfo info;
        QZLayerJsonPreload::parseAtlasText(text, "spine/hero.atlas", info);
        benchmark::DoNotOptimize(info.images.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAtlasText)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
