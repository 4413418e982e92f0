// Reading JSON UI layout text with the layouts' own reader and, as the peers, with
// RapidJSON's DOM and nlohmann's json (each builds a full tree and frees it) — a
// layout of 10 and of 200 nodes and a 10 MB document; then building a whole layer
// from a layout file (reading, parsing, nodes, registrations and one timeline).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#if VELMORA_BENCH_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/QZLayerJson.h"
#include "layout/ZRJson.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"

namespace {

// A panel with `count` picture buttons laid out in a grid, and a timeline moving each.
std::string layoutText(int count) {
    std::string widgets;
    std::string animated;
    for (int i = 0; i < count; ++i) {
        const std::string name = "button" + std::to_string(i);
        if (i) {
            widgets += ",\n";
            animated += ",\n";
        }
        widgets +=
            "{\"classname\": \"Button\", \"options\": {\"classname\": \"Button\", \"name\": \"" + name +
            "\", \"x\": " + std::to_string((i % 10) * 60 - 270) +
            ".5, \"y\": " + std::to_string((i / 10) * 60) +
            ", \"scaleX\": 1, \"scaleY\": 1, \"anchorPointX\": 0.5, \"anchorPointY\": 0.5, \"ZOrder\": " +
            std::to_string(i % 3) +
            ", \"visible\": true, \"normalData\": {\"path\": \"ui/key.png\"}, \"text\": \"\\u00e9t\\u00e9 " +
            std::to_string(i) + "\", \"fontSize\": 20}, \"children\": []}";
        animated += "{\"name\": \"" + name +
                    "\", \"ActionTag\": 1, \"actionframelist\": [{\"frameid\": 0, \"positionx\": 0, "
                    "\"positiony\": 0, "
                    "\"tweenType\": 5}, {\"frameid\": 10, \"positionx\": 12.25, \"positiony\": -3e1, "
                    "\"opacity\": 128}]}";
    }
    return "{\"textures\": [], \"texturesPng\": [], \"widgetTree\": {\"classname\": \"Panel\", \"options\": "
           "{\"classname\": \"Panel\", \"name\": \"root\", \"width\": 600, \"height\": 800}, \"children\": "
           "[\n" +
           widgets +
           "]}, \"animation\": {\"actionlist\": [{\"name\": \"all\", \"unittime\": 0.1, \"actionnodelist\": "
           "[\n" +
           animated + "]}]}}";
}

// The document of a run: a layout of `range` nodes, or for 0 a document of about
// 10 MB (layouts side by side in one array).
std::string documentText(int64_t range) {
    if (range > 0) return layoutText(static_cast<int>(range));
    const std::string one = layoutText(200);
    std::string text = "[";
    while (text.size() < (10u << 20)) {
        if (text.size() > 1) text += ",\n";
        text += one;
    }
    return text + "]";
}

void BM_ZrReader(benchmark::State& state) {
    const std::string text = documentText(state.range(0));
    for (auto _ : state) {
        zr::Json* root = zr::Json_create(text.c_str(), text.size());
        benchmark::DoNotOptimize(root);
        zr::Json_dispose(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ZrReader)->Arg(10)->Arg(200)->Arg(0);

void BM_RapidJsonDom(benchmark::State& state) {
    const std::string text = documentText(state.range(0));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonDom)->Arg(10)->Arg(200)->Arg(0);

#if VELMORA_BENCH_NLOHMANN
void BM_NlohmannJson(benchmark::State& state) {
    const std::string text = documentText(state.range(0));
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(document.is_discarded());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannJson)->Arg(10)->Arg(200)->Arg(0);
#endif

// Case-blind key look-ups as the layer makes them: every option of every widget.
void BM_ZrLookups(benchmark::State& state) {
    const std::string text = layoutText(200);
    zr::Json* root = zr::Json_create(text.c_str(), text.size());
    zr::Json* children = zr::Json_getItem(zr::Json_getItem(root, "widgetTree"), "children");
    for (auto _ : state) {
        float sum = 0;
        for (zr::Json* child = children->child; child; child = child->next) {
            zr::Json* options = zr::Json_getItem(child, "options");
            sum += zr::Json_getFloat(options, "x", 0) + zr::Json_getFloat(options, "y", 0) +
                   zr::Json_getFloat(options, "scaleX", 1) +
                   static_cast<float>(zr::Json_getInt(options, "ZOrder", 0)) +
                   (zr::Json_getBool(options, "visible", true) ? 1.0f : 0.0f);
        }
        benchmark::DoNotOptimize(sum);
    }
    zr::Json_dispose(root);
}
BENCHMARK(BM_ZrLookups);

void BM_BuildLayer(benchmark::State& state) {
    static platform::NullLogSink quiet;  // the picture is missing on purpose: no GL here
    platform::setLogSink(&quiet);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velmora-json-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "ui");
    std::ofstream(dir / "ui" / "bench.json") << layoutText(static_cast<int>(state.range(0)));
    platform::FileUtils::getInstance()->setSearchPaths({dir.string()});
    for (auto _ : state) {
        platform::AutoreleasePool pool;
        QZLayerJson* layer = QZLayerJson::create("ui/bench.json");
        benchmark::DoNotOptimize(layer);
    }
    platform::FileUtils::resetForTests();
    fs::remove_all(dir);
    platform::setLogSink(nullptr);
}
BENCHMARK(BM_BuildLayer)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
