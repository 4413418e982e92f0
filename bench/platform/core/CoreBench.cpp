// Hot paths of the scene graph and the runtime: offering touches to many
// handlers, and world transforms of a deep, wide node tree.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <vector>

#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

class Handler : public TouchDelegate {
public:
    explicit Handler(bool claims) : claims_(claims) {}
    bool onTouchBegan(Touch* t) override {
        benchmark::DoNotOptimize(t->getLocation());
        return claims_;
    }
    void onTouchEnded(Touch* t) override { benchmark::DoNotOptimize(t); }
    void onTouchesBegan(const TouchSet& s) override { benchmark::DoNotOptimize(s.size()); }
    void onTouchesEnded(const TouchSet& s) override { benchmark::DoNotOptimize(s.size()); }

private:
    bool claims_;
};

// One tap (began + ended) offered to N targeted handlers that all decline:
// the worst case, every handler is asked.
void BM_TouchDispatchTargetedDecline(benchmark::State& state) {
    AutoreleasePool pool;
    TouchDispatcher dispatcher;
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)), Handler(false));
    for (size_t i = 0; i < handlers.size(); ++i)
        dispatcher.addTargetedDelegate(&handlers[i], static_cast<int>(i % 17), false);
    Touch* touch = Touch::create(1, Point(10, 10));
    TouchSet set{touch};
    for (auto _ : state) {
        dispatcher.dispatch(TouchPhase::Began, set);
        dispatcher.dispatch(TouchPhase::Ended, set);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    dispatcher.removeAllDelegates();
}
BENCHMARK(BM_TouchDispatchTargetedDecline)->Arg(1000);

// Every handler claims without swallowing: each gets began and ended.
void BM_TouchDispatchTargetedClaim(benchmark::State& state) {
    AutoreleasePool pool;
    TouchDispatcher dispatcher;
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)), Handler(true));
    for (size_t i = 0; i < handlers.size(); ++i)
        dispatcher.addTargetedDelegate(&handlers[i], static_cast<int>(i % 17), false);
    Touch* touch = Touch::create(1, Point(10, 10));
    TouchSet set{touch};
    for (auto _ : state) {
        dispatcher.dispatch(TouchPhase::Began, set);
        dispatcher.dispatch(TouchPhase::Ended, set);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    dispatcher.removeAllDelegates();
}
BENCHMARK(BM_TouchDispatchTargetedClaim)->Arg(1000);

void BM_TouchDispatchStandard(benchmark::State& state) {
    AutoreleasePool pool;
    TouchDispatcher dispatcher;
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)), Handler(false));
    for (size_t i = 0; i < handlers.size(); ++i)
        dispatcher.addStandardDelegate(&handlers[i], 0);
    TouchSet set{Touch::create(1, Point(10, 10)), Touch::create(2, Point(20, 20))};
    for (auto _ : state) {
        dispatcher.dispatch(TouchPhase::Began, set);
        dispatcher.dispatch(TouchPhase::Ended, set);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    dispatcher.removeAllDelegates();
}
BENCHMARK(BM_TouchDispatchStandard)->Arg(1000);

// 2 000 nodes, five children a node: levels 0…5, so six deep.
struct Tree {
    static constexpr int kNodes = 2000;
    static constexpr int kFanOut = 5;
    AutoreleasePool pool;
    std::vector<Node*> nodes;
    Tree() {
        for (int i = 0; i < kNodes; ++i) {
            Node* n = Node::create();
            n->setContentSize(Size(10, 10));
            n->setAnchorPoint(Point(0.5f, 0.5f));
            n->setPosition(static_cast<float>(i % 7), static_cast<float>(i % 5));
            n->setRotation(static_cast<float>(i % 13));
            n->setScale(1.0f + (i % 3) * 0.01f);
            if (i > 0) nodes[static_cast<size_t>((i - 1) / kFanOut)]->addChild(n);
            nodes.push_back(n);
        }
        nodes[0]->retain();
    }
    ~Tree() { nodes[0]->release(); }
};

// Each node's world transform from scratch (walking up to the root), with the
// local transforms cached.
void BM_NodeToWorldCached(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) {
        for (Node* n : tree.nodes)
            benchmark::DoNotOptimize(n->nodeToWorldTransform());
    }
    state.SetItemsProcessed(state.iterations() * Tree::kNodes);
}
BENCHMARK(BM_NodeToWorldCached);

// The same after every node moved (every local transform is recomputed once).
void BM_NodeToWorldAllDirty(benchmark::State& state) {
    Tree tree;
    float x = 0;
    for (auto _ : state) {
        x += 0.5f;
        for (Node* n : tree.nodes)
            n->setPositionX(x);
        for (Node* n : tree.nodes)
            benchmark::DoNotOptimize(n->nodeToWorldTransform());
    }
    state.SetItemsProcessed(state.iterations() * Tree::kNodes);
}
BENCHMARK(BM_NodeToWorldAllDirty);

// A visit carries the parent's world transform down: one concatenation a node.
void BM_VisitTreeNoRenderer(benchmark::State& state) {
    Tree tree;
    for (auto _ : state)
        tree.nodes[0]->visit(nullptr, AffineTransform::identity());
    state.SetItemsProcessed(state.iterations() * Tree::kNodes);
}
BENCHMARK(BM_VisitTreeNoRenderer);

// 10⁵ children, one of them reordered, then the children sorted again before the
// next draw; beside it the full sort of the same list the children used to get.
void BM_ResortAfterOneReorder(benchmark::State& state) {
    AutoreleasePool pool;
    Node* root = Node::create();
    std::vector<Node*> kids;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        kids.push_back(Node::create());
        root->addChild(kids.back(), i % 100);
    }
    root->sortAllChildren();
    size_t next = 0;
    for (auto _ : state) {
        next += 7919;
        root->reorderChild(kids[next % kids.size()], static_cast<int>(next % 100));
        root->sortAllChildren();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResortAfterOneReorder)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FullSortOfTheSameChildren(benchmark::State& state) {
    AutoreleasePool pool;
    Node* root = Node::create();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        root->addChild(Node::create(), i % 100);
    root->sortAllChildren();
    std::vector<Node*> list = root->getChildren();
    auto before = [](const Node* a, const Node* b) {
        if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    };
    for (auto _ : state) {
        std::swap(list[list.size() / 3], list[list.size() / 2]);
        std::sort(list.begin(), list.end(), before);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FullSortOfTheSameChildren)->Arg(100000)->Unit(benchmark::kMicrosecond);

class Ticker : public Node {
public:
    static Ticker* create() {
        Ticker* t = new Ticker();
        t->autorelease();
        return t;
    }
    void update(float dt) override { sum_ += dt; }
    void tick(float dt) { sum_ += dt; }

private:
    float sum_ = 0;
};

// One frame of a scheduler holding N per-frame updates and N interval selectors.
void BM_SchedulerFrame(benchmark::State& state) {
    AutoreleasePool pool;
    Scheduler scheduler;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Ticker* t = Ticker::create();
        scheduler.scheduleUpdateForTarget(t, static_cast<int>(i % 3) - 1, false);
        scheduler.scheduleSelector(schedule_selector(Ticker::tick), t, (i % 4) * 0.05f, false);
    }
    for (auto _ : state)
        scheduler.update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    scheduler.unscheduleAll();
}
BENCHMARK(BM_SchedulerFrame)->Arg(1000);

// A scene of N scheduled nodes leaving and entering the stage (each node
// pauses, then resumes, its scheduled work and actions).
void BM_ExitAndEnterScheduledTree(benchmark::State& state) {
    AutoreleasePool pool;
    Scheduler scheduler;
    Node* root = Node::create();
    root->retain();
    root->setScheduler(&scheduler);
    for (int64_t i = 0; i < state.range(0); ++i) {
        Ticker* t = Ticker::create();
        t->setScheduler(&scheduler);
        root->addChild(t);
        t->scheduleUpdate();
        t->schedule(schedule_selector(Ticker::tick), 0.1f);
    }
    root->onEnter();
    for (auto _ : state) {
        root->onExit();
        root->onEnter();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    root->onExit();
    root->cleanup();
    root->release();
}
BENCHMARK(BM_ExitAndEnterScheduledTree)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
