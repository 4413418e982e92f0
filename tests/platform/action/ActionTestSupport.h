// What the action tests share: a fixture with its own action manager, a node that
// counts its deaths, and a probe action that records every progress it is handed.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/action/ActionInterval.h"
#include "platform/action/ActionManager.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

namespace action_test {

// A node that tells when it dies.
class CountedNode : public platform::Node {
public:
    static CountedNode* create(int* deaths) {
        auto* node = new CountedNode(deaths);
        node->init();
        node->autorelease();
        return node;
    }
    ~CountedNode() override {
        if (deaths_) ++*deaths_;
    }

private:
    explicit CountedNode(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};

// Records the progress of every update; `onUpdate` runs inside update, `onStop` in stop.
class Probe : public platform::ActionInterval {
public:
    static Probe* create(float duration) {
        auto* probe = new Probe(duration);
        probe->autorelease();
        return probe;
    }
    Probe* clone() const override { return create(duration_); }
    void update(float progress) override {
        progress_.push_back(progress);
        if (onUpdate) onUpdate(progress);
    }
    void stop() override {
        ActionInterval::stop();
        if (onStop) onStop();
    }
    const std::vector<float>& progress() const { return progress_; }
    std::function<void(float)> onUpdate;
    std::function<void()> onStop;

private:
    explicit Probe(float duration) : ActionInterval(duration) {}
    std::vector<float> progress_;
};

class ActionTest : public ::testing::Test {
protected:
    ActionTest() {
        node = CountedNode::create(&nodeDeaths);
        node->retain();
        node->setActionManager(&manager);
    }
    ~ActionTest() override {
        manager.removeAllActions();
        pool.drain();
        node->release();
    }

    platform::Action* run(platform::Action* action, platform::Node* target = nullptr) {
        manager.addAction(action, target ? target : node, false);
        return action;
    }
    // Steps the manager `frames` times by dt.
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            manager.update(dt);
    }
    // Steps until nothing runs; answers the number of frames, or -1 past `limit`.
    int stepUntilIdle(float dt, int limit = 100000) {
        for (int frame = 1; frame <= limit; ++frame) {
            manager.update(dt);
            if (manager.numberOfRunningActions() == 0) return frame;
        }
        return -1;
    }

    platform::AutoreleasePool pool;
    platform::ActionManager manager;
    int nodeDeaths = 0;
    int deaths = 0;  // for the tests' own counted objects, which may die in the teardown
    platform::Node* node = nullptr;
};

}  // namespace action_test
