// The action manager stepping 10 000 running actions: one each on 10 000 nodes,
// 100 each on 100 nodes, and 10 000 sequences whose children change every few frames.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/action/ActionEase.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionManager.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

constexpr int kActions = 10000;
constexpr float kFrame = 1.0f / 60;

// Members are destroyed in reverse order, so the pool goes last. Before that, the destructor
// removes the actions while their nodes are still alive, and only then releases the nodes.
struct Scene {
    AutoreleasePool pool;
    ActionManager manager;
    std::vector<Node*> nodes;

    ~Scene() {
        manager.removeAllActions();
        for (Node* n : nodes)
            n->release();
    }
    Node* addNode() {
        Node* n = Node::create();
        // This reference, released in the destructor, keeps the node alive when the pool is
        // drained.
        n->retain();
        nodes.push_back(n);
        return n;
    }
};

void stepping(benchmark::State& state, int targets, bool sequences) {
    Scene scene;
    // The target count has to divide kActions evenly: a remainder would be dropped here, while the
    // item count below still assumes 10 000.
    const int perTarget = kActions / targets;
    for (int t = 0; t < targets; ++t) {
        Node* n = scene.addNode();
        for (int a = 0; a < perTarget; ++a) {
            ActionInterval* action;
            if (sequences) {
                // One round lasts 0.1 + 0.1 + 0.05 = 0.25 s, or 15 frames, with a change of child
                // about every 6, 6 and 3 frames. The reversed move cancels the first, so nodes do
                // not drift away.
                MoveBy* there = MoveBy::create(0.1f, Point(10, 0));
                action = RepeatForever::create(Sequence::create(
                    {there, EaseSineInOut::create(there->reverse()), RotateBy::create(0.05f, 15)}));
            } else {
                // With 100 actions a node the durations spread from 1.000 to 1.099 s, so their
                // repeats do not all fall on one frame. With one a node, a is always 0 and all of
                // them last 1 s.
                action = RepeatForever::create(RotateBy::create(1.0f + 0.001f * a, 90));
            }
            scene.manager.addAction(action, n, false);
        }
    }
    // Drops the creation references before timing starts, so the loop measures stepping alone.
    scene.pool.drain();
    for (auto _ : state) {
        scene.manager.update(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
    state.counters["actions"] = static_cast<double>(scene.manager.numberOfRunningActions());
}

void BM_Step10000OneEachOn10000Nodes(benchmark::State& state) {
    stepping(state, kActions, false);
}
void BM_Step10000HundredEachOn100Nodes(benchmark::State& state) {
    stepping(state, 100, false);
}
void BM_Step10000SequencesOn10000Nodes(benchmark::State& state) {
    stepping(state, kActions, true);
}

// Adding and finishing: 10 000 short moves started, run to the end and removed.
void BM_Run10000ShortMovesToTheEnd(benchmark::State& state) {
    Scene scene;
    // Nodes are made once, outside the timing; the moves are created inside it and count towards
    // the result.
    for (int i = 0; i < kActions; ++i)
        scene.addNode();
    for (auto _ : state) {
        for (Node* n : scene.nodes)
            scene.manager.addAction(MoveBy::create(0.05f, Point(1, 1)), n, false);
        for (int frame = 0; frame < 3; ++frame)
            scene.manager.update(kFrame);
        // Each round autoreleases another 10 000 moves, so the pool is emptied every time, and
        // that cost is measured too.
        scene.pool.drain();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}

}  // namespace

BENCHMARK(BM_Step10000OneEachOn10000Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step10000HundredEachOn100Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step10000SequencesOn10000Nodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Run10000ShortMovesToTheEnd)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
