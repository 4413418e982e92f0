// Frame cost of skeletons: 20 skeletons of 30 bones (one region attachment a bone,
// every bone keyed by Bézier rotate and translate timelines) updated — animation
// state, pose, world transforms — and drawn through the batching GL renderer on
// headless EGL; plus reading the skeleton file itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "platform/skeletal/SlotTextureRegistry.h"

using namespace platform;

namespace {

// The benchmark names and the "20 skeletons" label spell these counts out, so they have to be
// changed along with them.
constexpr int kSkeletons = 20;
constexpr int kBones = 30;

// Builds the skeleton text from four lists grown side by side: bones, slots, skin and timelines.
// Names tie them together: slot "s4" sits on bone "b4" and shows the attachment "part", which the
// skin defines for each slot.
std::string skeletonJson() {
    std::string bones = R"({"name": "root"})", slots, skin, timelines;
    // The root is already in the list, so this starts at 1. Each parent is written before its
    // children: b4 hangs from b1, b29 from b26.
    for (int i = 1; i < kBones; ++i) {
        std::string name = "b" + std::to_string(i);
        std::string parent = i <= 3 ? "root" : "b" + std::to_string(i - 3);  // three limbs of a chain each
        // The rotation is (i * 7) % 40, so it stays between 0 and 39 degrees; b6 gets 42 % 40 = 2.
        bones += R"(, {"name": ")" + name + R"(", "parent": ")" + parent +
                 R"(", "length": 10, "x": 10, "rotation": )" + std::to_string(i * 7 % 40) + "}";
    }
    for (int i = 0; i < kBones; ++i) {
        std::string bone = i == 0 ? "root" : "b" + std::to_string(i);
        std::string slot = "s" + std::to_string(i);
        // The comma operators keep all three separators under the one if, so nothing precedes the
        // first entry and the JSON stays valid.
        if (i) slots += ", ", skin += ", ", timelines += ", ";
        slots += R"({"name": ")" + slot + R"(", "bone": ")" + bone + R"(", "attachment": "part"})";
        skin += "\"" + slot + R"(": {"part": {"x": 5, "width": 12, "height": 6}})";
        // The first and last keys hold the same pose, so the looped animation has no jump. The
        // line breaks inside the raw string are plain JSON white space.
        timelines += "\"" + bone + R"(": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]},
            {"time": 0.5, "angle": 20, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 0}],
            "translate": [{"time": 0}, {"time": 0.5, "x": 2, "y": 1}, {"time": 1}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" + skin +
           R"(}}, "animations": {"idle": {"bones": {)" + timelines + "}}}}";
}

// Everything the benchmarks share. The parts fail separately: without a view renderer stays null,
// and without skeleton data nodes stays empty, so each benchmark tests what it needs.
struct Rig {
    GLRenderer* renderer = nullptr;
    Texture2D* texture = nullptr;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::vector<SkeletonAnimation*> nodes;

    Rig() {
        AutoreleasePool pool;
        if (EGLHeadlessView* view = EGLHeadlessView::create(256, 256)) {
            view->retain();
            renderer = new GLRenderer(view);
        }
        Image* image = Image::create();
        image->initWithColor(16, 16, Color4B(200, 120, 40, 255));
        texture = new Texture2D();
        texture->initWithImage(image);
        // The first line of the atlas text names its page "bench-page", so the texture must be
        // registered under that name before the text is read. The entry is needed only while the
        // atlas is being built.
        _addSlotAttachmentTexture("bench-page", texture);
        // The region "part" covers 16 × 8 pixels of the 16 × 16 page, and its name must match the
        // attachment in skeletonJson.
        atlas = Atlas::createFromText("\nbench-page\npart\n  xy: 0, 0\n  size: 16, 8\n", "");
        _removeSlotAttachmentTexture("bench-page");
        SkeletonJson reader(*atlas);
        data = reader.readSkeletonData(skeletonJson());
        // With null data the loop never runs. All nodes are made from the one SkeletonData, which
        // the rig owns and must keep as long as they live.
        for (int i = 0; data && i < kSkeletons; ++i) {
            SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get());
            // The pool closes at the end of the constructor, while the nodes are used for the
            // whole run.
            node->retain();
            node->setPosition(float(20 + i * 10), float(40 + i * 5));
            // Must come before getCurrent(0), which returns the entry this call puts on track 0.
            // The time scales then run from 1.00 to 1.19.
            node->setAnimation(0, "idle", true);
            node->getCurrent(0)->timeScale = 1 + i * 0.01f;  // not all in step
            nodes.push_back(node);
        }
    }
};

Rig& rig() {
    static Rig* instance = new Rig();  // kept: the GL driver stays loaded until exit
    return *instance;
}

// Needs no renderer, so it also runs where no GL is available.
void BM_UpdateTwentySkeletons(benchmark::State& state) {
    Rig& r = rig();
    if (r.nodes.empty()) {
        state.SkipWithError("no skeleton");
        return;
    }
    for (auto _ : state) {
        for (SkeletonAnimation* node : r.nodes)
            node->update(1 / 60.f);
    }
    // 20 × 30 = 600 bones are posed in each pass.
    state.counters["bones/frame"] = kSkeletons * kBones;
}
BENCHMARK(BM_UpdateTwentySkeletons)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndDrawTwentySkeletons(benchmark::State& state) {
    Rig& r = rig();
    if (r.nodes.empty() || !r.renderer) {
        state.SkipWithError("no GL or no skeleton");
        return;
    }
    // GL calls act on the current context, so the view's context is made current before the
    // renderer is used.
    r.renderer->getView()->makeCurrent();
    r.renderer->makeCurrent();
    unsigned drawCalls = 0;
    for (auto _ : state) {
        r.renderer->beginFrame();
        for (SkeletonAnimation* node : r.nodes) {
            // Each node is posed just before it is drawn, so the frame shows this pass's pose.
            node->update(1 / 60.f);
            node->visit(r.renderer, AffineTransform::identity());
        }
        r.renderer->endFrame();
        drawCalls = r.renderer->getDrawCallCount();
    }
    state.counters["drawCalls"] = drawCalls;
}
BENCHMARK(BM_UpdateAndDrawTwentySkeletons)->Unit(benchmark::kMicrosecond);

// Drawing alone (the poses stay as they are), with an empty frame as its peer so the
// frame's own cost (clear, flush) can be told apart.
void BM_DrawTwentySkeletons(benchmark::State& state) {
    Rig& r = rig();
    if (r.nodes.empty() || !r.renderer) {
        state.SkipWithError("no GL or no skeleton");
        return;
    }
    r.renderer->getView()->makeCurrent();
    r.renderer->makeCurrent();
    // Argument 1 draws the nodes, 0 leaves the frame empty; the difference between the two times
    // is the cost of drawing.
    const bool draw = state.range(0) != 0;
    for (auto _ : state) {
        r.renderer->beginFrame();
        if (draw) {
            for (SkeletonAnimation* node : r.nodes)
                node->visit(r.renderer, AffineTransform::identity());
        }
        r.renderer->endFrame();
    }
    state.SetLabel(draw ? "20 skeletons" : "empty frame");
}
BENCHMARK(BM_DrawTwentySkeletons)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ReadThirtyBoneSkeleton(benchmark::State& state) {
    Rig& r = rig();
    std::string json = skeletonJson();
    for (auto _ : state) {
        // Reader and data are local to the pass, so freeing the data is timed along with reading
        // it.
        SkeletonJson reader(*r.atlas);
        auto data = reader.readSkeletonData(json);
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_ReadThirtyBoneSkeleton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
