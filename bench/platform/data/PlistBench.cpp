// Reading and writing plists of layout size, file lookup through several search
// paths, and a settings flush on the rendering thread, waiting for the disk
// (temporary file, fsync, rename) and handing the write to the writer thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "platform/data/UserDefault.h"

namespace {

using platform::PlistReader;
using platform::PlistWriter;
using platform::Value;
using platform::ValueArray;
using platform::ValueDict;

// A layout-like tree: `entries` sprites, each a dictionary of a few fields.
Value layout(int entries) {
    ValueDict sprites;
    for (int i = 0; i < entries; ++i) {
        ValueDict sprite;
        sprite.set("filename", Value("haircut/toolbar/item" + std::to_string(i) + ".png"));
        sprite.set("position", Value("{" + std::to_string(i * 3) + ", " + std::to_string(i * 7) + "}"));
        sprite.set("anchorPoint", Value("{0.5, 0.5}"));
        sprite.set("scale", Value(1.25));
        sprite.set("tag", Value(i));
        sprite.set("visible", Value(true));
        sprites.set("sprite" + std::to_string(i), Value(sprite));
    }
    ValueDict root;
    root.set("subSprite", Value(sprites));
    return Value(root);
}

void BM_ReadPlist(benchmark::State& state) {
    auto format = state.range(1) ? PlistWriter::Format::Binary : PlistWriter::Format::Xml;
    std::vector<uint8_t> bytes;
    PlistWriter::writeToBytes(layout(static_cast<int>(state.range(0))), format, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlistReader::readBytes(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetLabel(state.range(1) ? "binary" : "xml");
}
BENCHMARK(BM_ReadPlist)->Args({100, 0})->Args({100, 1})->Args({1000, 0})->Args({1000, 1});

void BM_WritePlist(benchmark::State& state) {
    auto format = state.range(1) ? PlistWriter::Format::Binary : PlistWriter::Format::Xml;
    Value tree = layout(static_cast<int>(state.range(0)));
    std::vector<uint8_t> bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlistWriter::writeToBytes(tree, format, bytes));
    state.SetLabel(state.range(1) ? "binary" : "xml");
}
BENCHMARK(BM_WritePlist)->Args({100, 0})->Args({100, 1})->Args({1000, 0})->Args({1000, 1});

struct Scratch {
    Scratch() {
        char name[] = "/tmp/velmora-bench-XXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void BM_FullPathThroughSearchPaths(benchmark::State& state) {
    Scratch dir;
    auto* fu = platform::FileUtils::getInstance();
    platform::FileUtils::resetForTests();
    fu->setResourceRoot(dir.path);
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i)
        paths.push_back("pack" + std::to_string(i));
    fu->setSearchPaths(paths);
    fu->createDirectories(dir.path + "/pack4/sound");
    fu->writeFileAtomically(dir.path + "/pack4/sound/pop.mp3", std::string("x"));
    for (auto _ : state)
        benchmark::DoNotOptimize(fu->fullPathForFilename("sound/pop.mp3"));
    platform::FileUtils::resetForTests();
}
BENCHMARK(BM_FullPathThroughSearchPaths);

// A touch on the mute button: one setting changed and flushed, timed on the
// calling (rendering) thread by the wall clock. "commit" waits for the disk as
// every flush did before the writer thread (temporary file, fsync, rename);
// "apply" is today's flush, which hands the bytes to the writer and returns.
void BM_SettingsFlush(benchmark::State& state) {
    const bool wait = state.range(0) != 0;
    Scratch dir;
    platform::UserDefault::resetForTests();
    auto* ud = platform::UserDefault::getInstance();
    ud->setFilePathForTests(dir.path + "/UserDefault.plist");
    for (int i = 0; i < 8; ++i)
        ud->setIntegerForKey("key" + std::to_string(i), i);
    ud->flushAndWait();
    int n = 0;
    for (auto _ : state) {
        ud->setIntegerForKey("isEffectMute", ++n & 1);
        benchmark::DoNotOptimize(wait ? ud->flushAndWait() : ud->flush());
    }
    ud->flushAndWait();  // after the timed loop
    state.SetLabel(wait ? "commit (before)" : "apply (after)");
    platform::UserDefault::resetForTests();
}
BENCHMARK(BM_SettingsFlush)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
