// The tuft work the salon does per touch event on every tuft of the pet: one comb
// step (with the drawing order recomputed among 60 siblings), restoring a saved
// pose (picture reloads through the texture cache), and naming the current picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/scene/Node.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTufts = 60;

// Builds one pet for a benchmark: a temporary picture folder, and 60 tufts under a single layout
// node. Members are destroyed in reverse order, so pool drains while info, whose address every
// tuft was given, still exists.
struct Pet {
    Pet() {
        static platform::NullLogSink quiet;
        platform::setLogSink(&quiet);
        std::string pattern = (fs::temp_directory_path() / "velmora-hair-bench-XXXXXX").string();
        // mkdtemp writes the unique suffix into pattern itself, so dir takes the name only after
        // the call has succeeded.
        if (mkdtemp(pattern.data())) dir = pattern;
        for (const char* kind : {"long", "long_curly", "short", "root"}) {
            fs::create_directories(dir + "/haircut/model1/hairs/" + kind);
            platform::Image* image = platform::Image::create();
            image->initWithColor(206, 66, platform::Color4B(100, 60, 30, 255));
            image->saveToPNG(dir + "/haircut/model1/hairs/" + kind + "/001.png");
        }
        platform::FileUtils::getInstance()->setSearchPaths({dir});
        info.minScale = 0.45f;
        info.maxScale = 1.25f;
        layout = platform::Node::create();
        // This reference keeps the layout alive independently of the pool; the destructor gives it
        // back.
        layout->retain();
        for (int i = 0; i < kTufts; ++i) {
            Hair* hair = Hair::create("haircut/model1/hairs/long/001.png", &info, true, i);
            // The multipliers share no factor with 400 and 300, so all 60 tufts get different
            // orders on each axis. Tuft 11 gets 20 + 407 % 400 = 27, then 15 + 583 % 300 = 298,
            // and a rotation of 770 % 360 = 50.
            hair->setDefaultZOrderX(20 + (i * 37) % 400);
            hair->setDefaultZOrderY(15 + (i * 53) % 300);
            hair->setRotation(static_cast<float>((i * 70) % 360));
            layout->addChild(hair);
            tufts.push_back(hair);
        }
    }
    ~Pet() {
        layout->release();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(dir, ignored);
    }

    std::string dir;
    HairInfo info;
    platform::AutoreleasePool pool;
    platform::Node* layout = nullptr;
    std::vector<Hair*> tufts;
};

void BM_CombStepOverThePet(benchmark::State& state) {
    Pet pet;
    float target = 0;
    for (auto _ : state) {
        // The target climbs by 10 to 350, then drops to 0, which on the circle is just another 10
        // degrees.
        target = target >= 350 ? 0 : target + 10;  // a stroke that keeps turning
        for (Hair* hair : pet.tufts)
            hair->rotateOneStep(target, 1);
        // One sort follows each pass over the tufts, inside the timing, so each item counted below
        // carries a sixtieth of it.
        pet.layout->sortAllChildren();
    }
    state.SetItemsProcessed(state.iterations() * kTufts);
}
BENCHMARK(BM_CombStepOverThePet);

void BM_RestorePoseOverThePet(benchmark::State& state) {
    Pet pet;
    // Every value is text, the numbers and the scale pair included. All tufts get this same pose
    // on every pass, so from the second pass on they are restored to the pose they already have.
    platform::ValueDict pose;
    pose.set("color", platform::Value("1"));
    pose.set("curly", platform::Value("1"));
    pose.set("rotation", platform::Value("120"));
    pose.set("scale", platform::Value("{1.1,-1}"));
    pose.set("status", platform::Value("0"));
    for (auto _ : state) {
        for (Hair* hair : pet.tufts)
            benchmark::DoNotOptimize(hair->restoreHairFromDict(pose));
    }
    state.SetItemsProcessed(state.iterations() * kTufts);
}
BENCHMARK(BM_RestorePoseOverThePet);

void BM_CurrentPictureName(benchmark::State& state) {
    Pet pet;
    Hair* hair = pet.tufts.front();
    // Set once before the loop, so that only building the name is timed.
    hair->setCurlStyle(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(hair->getCurrentStatusHairFileName(true));
}
BENCHMARK(BM_CurrentPictureName);

}  // namespace

BENCHMARK_MAIN();
