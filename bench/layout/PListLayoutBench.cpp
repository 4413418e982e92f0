// Plist layouts of n entries: reading the file alone (XML and binary), building a
// lazy layer from the dictionary read, the whole create from a file, and looking
// an entry up by key (a scan of the slots).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/QZLayerPList.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "platform/render/Image.h"

namespace {

using platform::PlistWriter;
using platform::Value;
using platform::ValueDict;

// A scratch folder with the placeholder picture, found through the search paths.
const std::string& resourceDir() {
    // Made on the first call and shared by all benchmarks in the process. Callers that need only
    // the search path and the picture call this and drop the result.
    static std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-layout-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directories(pattern + "/base");
        platform::Image image;
        image.initWithColor(2, 2, platform::Color4B(0, 0, 0, 0));
        image.saveToPNG(pattern + "/base/none.png");
        // Replaces the whole list of search paths, so lookups through them go to the scratch
        // folder only.
        platform::FileUtils::getInstance()->setSearchPaths({pattern});
        platform::setStderrLogLevel(platform::LogPriority::Error);
        return pattern;
    }();
    return dir;
}

// Builds a root dictionary with n entries under "subSprite". All leaf values are strings, numbers
// and points included, so a layer has to parse them.
ValueDict layoutOf(int n) {
    ValueDict entries;
    for (int i = 0; i < n; ++i) {
        ValueDict entry;
        entry.set("filename", "pic/" + std::to_string(i) + ".png");
        // Indexes run against the key numbers: with n = 10, entry0 gets index 9 and entry9 gets
        // index 0.
        entry.set("index", std::to_string(n - 1 - i));
        // Gives each entry a different point: entry 3 is at {9,6}.
        entry.set("position", "{" + std::to_string(i * 3) + "," + std::to_string(i * 2) + "}");
        entry.set("newAnchorPoint", "{0,0}");
        entry.set("scale", "1.25");
        entries.set("entry" + std::to_string(i), Value(entry));
    }
    ValueDict root;
    root.set("position", "{384,512}");
    root.set("subSprite", Value(entries));
    return root;
}

std::string writeLayout(int n, PlistWriter::Format format) {
    std::string path = resourceDir() + "/layout" + std::to_string(n) +
                       (format == PlistWriter::Format::Xml ? ".plist" : ".bplist");
    if (!PlistWriter::writeToFile(Value(layoutOf(n)), path, format)) std::abort();
    return path;
}

// The file is written before the loop, so only reading is timed. The dictionary is new in each
// iteration, which puts freeing its entries into the time too.
void BM_ReadFile(benchmark::State& state, PlistWriter::Format format) {
    std::string path = writeLayout(static_cast<int>(state.range(0)), format);
    for (auto _ : state) {
        ValueDict root;
        benchmark::DoNotOptimize(platform::PlistReader::readDictionary(path, root));
    }
    // Counts entries and not files, so that the rates for different n can be compared: 50 reads of
    // a 100-entry file make 5000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ReadXml(benchmark::State& state) {
    BM_ReadFile(state, PlistWriter::Format::Xml);
}
void BM_ReadBinary(benchmark::State& state) {
    BM_ReadFile(state, PlistWriter::Format::Binary);
}

void BM_BuildLazyLayer(benchmark::State& state) {
    // Called for its side effects: the search path and the placeholder picture must be there
    // before a layer is built.
    resourceDir();
    // Built once outside the loop, which keeps the cost of making the dictionary out of the
    // layer's time.
    ValueDict root = layoutOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::AutoreleasePool pool;
        benchmark::DoNotOptimize(QZLayerPList::createFromDict(root, true));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CreateFromFile(benchmark::State& state, PlistWriter::Format format) {
    std::string path = writeLayout(static_cast<int>(state.range(0)), format);
    for (auto _ : state) {
        // One pool per iteration, so a layer is let go before the next is created and memory
        // doesn't grow with the iteration count.
        platform::AutoreleasePool pool;
        benchmark::DoNotOptimize(QZLayerPList::create(path, true));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_CreateFromXml(benchmark::State& state) {
    BM_CreateFromFile(state, PlistWriter::Format::Xml);
}
void BM_CreateFromBinary(benchmark::State& state) {
    BM_CreateFromFile(state, PlistWriter::Format::Binary);
}

void BM_LookupByKey(benchmark::State& state) {
    resourceDir();
    int n = static_cast<int>(state.range(0));
    // Must outlive the loop: the layer is not retained here, so the pool is what keeps it alive
    // during the lookups.
    platform::AutoreleasePool pool;
    QZLayerPList* layer = QZLayerPList::createFromDict(layoutOf(n), true);
    if (!layer) std::abort();
    // The keys are made beforehand so that string building is not timed.
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("entry" + std::to_string(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer->getSubNodeByKey(keys[next]));
        // Goes round all keys in turn, so the result averages over near and far slots and not one
        // lucky position. The modulo needs at least one key; the smallest size registered is 10.
        next = (next + 1) % keys.size();
    }
}

}  // namespace

// Sizes grow tenfold, which shows whether a cost rises in step with the number of entries.
BENCHMARK(BM_ReadXml)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ReadBinary)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_BuildLazyLayer)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_CreateFromXml)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_CreateFromBinary)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_LookupByKey)->Arg(10)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
