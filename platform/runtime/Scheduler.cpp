#include "platform/runtime/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {
// Frame steps are floats (1/60 is not exact); a timer due within this much of
// its time fires now rather than one frame late.
constexpr double kDueSlack = 1e-5;
}  // namespace

struct Scheduler::State {
    struct Timer {
        SEL_SCHEDULE selector = nullptr;
        std::function<void(float)> callback;
        std::string key;
        float interval = 0;
        unsigned repeat = kRepeatForever;
        float delay = 0;
        double elapsed = 0;     // towards the next firing (a remainder carries over)
        double sinceFired = 0;  // what the callback is told: the time since it last ran
        unsigned timesExecuted = 0;
        bool waitingForDelay = false;
        bool removed = false;
        bool fresh = false;  // scheduled during the running frame: starts on the next
    };
    // All selectors of one target share its paused state and the retain on it.
    struct Target {
        Ref* target = nullptr;
        bool paused = false;
        std::vector<std::unique_ptr<Timer>> timers;
    };
    struct Update {
        Node* target = nullptr;
        int priority = 0;
        bool paused = false;
        bool removed = false;
    };

    // Targets in the order they were first scheduled; the fresh ones wait in
    // `added` while a frame runs so that they start on the next.
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<std::unique_ptr<Target>> addedTargets;
    std::vector<std::unique_ptr<Update>> updates;  // by priority, ties in order of scheduling
    std::vector<std::unique_ptr<Update>> addedUpdates;
    bool inUpdate = false;
    // Every node pauses and resumes its target on each exit and entrance:
    // look-ups must not walk the lists.
    std::unordered_map<const Ref*, Target*> targetIndex;
    std::unordered_map<const Ref*, Update*> updateIndex;  // live updates only

    Target* findTarget(const Ref* target) const {
        auto it = targetIndex.find(target);
        return it == targetIndex.end() ? nullptr : it->second;
    }
    Update* findUpdate(const Ref* target) const {
        auto it = updateIndex.find(target);
        return it == updateIndex.end() ? nullptr : it->second;
    }
    void removeUpdate(Update* u) {
        u->removed = true;
        updateIndex.erase(u->target);
    }
    Timer* findTimer(Target* entry, SEL_SCHEDULE selector, const std::string* key) const {
        if (!entry) return nullptr;
        for (const auto& t : entry->timers) {
            if (t->removed) continue;
            if (key ? (t->selector == nullptr && t->key == *key) : (t->selector == selector)) return t.get();
        }
        return nullptr;
    }
    Target* obtainTarget(Ref* target, bool paused) {
        if (Target* existing = findTarget(target)) return existing;
        auto entry = std::make_unique<Target>();
        entry->target = target;
        entry->paused = paused;
        target->retain();
        Target* raw = entry.get();
        targetIndex[target] = raw;
        (inUpdate ? addedTargets : targets).push_back(std::move(entry));
        return raw;
    }
    void insertUpdate(std::unique_ptr<Update> update) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), update->priority,
                                    [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
        updates.insert(pos, std::move(update));
    }

    // Drops what was unscheduled and lets what was added join. Never during a frame.
    void sweep() {
        std::vector<Ref*> toRelease;
        for (auto* list : {&targets, &addedTargets})
            for (auto& t : *list)
                for (auto& x : t->timers)
                    x->fresh = false;
        for (auto& t : targets) {
            t->timers.erase(std::remove_if(t->timers.begin(), t->timers.end(),
                                           [](const std::unique_ptr<Timer>& x) { return x->removed; }),
                            t->timers.end());
        }
        for (auto& t : addedTargets) {
            t->timers.erase(std::remove_if(t->timers.begin(), t->timers.end(),
                                           [](const std::unique_ptr<Timer>& x) { return x->removed; }),
                            t->timers.end());
            targets.push_back(std::move(t));
        }
        addedTargets.clear();
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](const std::unique_ptr<Target>& t) {
                                         if (!t->timers.empty()) return false;
                                         targetIndex.erase(t->target);
                                         toRelease.push_back(t->target);
                                         return true;
                                     }),
                      targets.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(),
                                     [&](const std::unique_ptr<Update>& u) {
                                         if (!u->removed) return false;
                                         toRelease.push_back(u->target);
                                         return true;
                                     }),
                      updates.end());
        for (auto& u : addedUpdates) {
            if (u->removed) {
                toRelease.push_back(u->target);
            } else {
                insertUpdate(std::move(u));
            }
        }
        addedUpdates.clear();
        // Last: a release may destroy a target whose destructor schedules or unschedules.
        for (Ref* r : toRelease)
            r->release();
    }
};

Scheduler::Scheduler() : state_(std::make_unique<State>()) {}

Scheduler::~Scheduler() {
    unscheduleAll();
    state_->inUpdate = false;
    state_->sweep();
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                                 float delay, bool paused) {
    assert(selector && target && "scheduleSelector: null selector or target");
    if (!selector || !target) {
        PLATFORM_LOG_ERROR("Scheduler::scheduleSelector: null selector or target");
        return;
    }
    State::Target* entry = state_->obtainTarget(target, paused);
    if (State::Timer* existing = state_->findTimer(entry, selector, nullptr)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<State::Timer>();
    timer->selector = selector;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->waitingForDelay = timer->delay > 0;
    timer->fresh = state_->inUpdate;
    entry->timers.push_back(std::move(timer));
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    assert(callback && target && "schedule: null callback or target");
    if (!callback || !target) {
        PLATFORM_LOG_ERROR("Scheduler::schedule: null callback or target for key '%s'", key.c_str());
        return;
    }
    State::Target* entry = state_->obtainTarget(target, paused);
    if (State::Timer* existing = state_->findTimer(entry, nullptr, &key)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<State::Timer>();
    timer->callback = std::move(callback);
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->waitingForDelay = timer->delay > 0;
    timer->fresh = state_->inUpdate;
    entry->timers.push_back(std::move(timer));
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (!selector || !target) return;
    if (State::Timer* t = state_->findTimer(state_->findTarget(target), selector, nullptr)) t->removed = true;
    if (!state_->inUpdate) state_->sweep();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return selector && target && state_->findTimer(state_->findTarget(target), selector, nullptr);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (!target) return;
    if (State::Timer* t = state_->findTimer(state_->findTarget(target), nullptr, &key)) t->removed = true;
    if (!state_->inUpdate) state_->sweep();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return target && state_->findTimer(state_->findTarget(target), nullptr, &key);
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    assert(target && "scheduleUpdateForTarget: null target");
    if (!target) return;
    if (state_->findUpdate(target)) return;  // already updated every frame; priority stays
    auto update = std::make_unique<State::Update>();
    update->target = target;
    update->priority = priority;
    // Selectors and update share a target's paused state.
    State::Target* entry = state_->findTarget(target);
    update->paused = entry ? entry->paused : paused;
    target->retain();
    state_->updateIndex[target] = update.get();
    if (state_->inUpdate) {
        state_->addedUpdates.push_back(std::move(update));
    } else {
        state_->insertUpdate(std::move(update));
    }
}

void Scheduler::unscheduleUpdateForTarget(Node* target) {
    if (!target) return;
    if (State::Update* u = state_->findUpdate(target)) state_->removeUpdate(u);
    if (!state_->inUpdate) state_->sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target) return;
    if (State::Target* entry = state_->findTarget(target)) {
        for (auto& t : entry->timers)
            t->removed = true;
    }
    if (State::Update* u = state_->findUpdate(target)) state_->removeUpdate(u);
    if (!state_->inUpdate) state_->sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&state_->targets, &state_->addedTargets})
        for (auto& entry : *list)
            for (auto& t : entry->timers)
                t->removed = true;
    for (auto* list : {&state_->updates, &state_->addedUpdates})
        for (auto& u : *list)
            u->removed = true;
    state_->updateIndex.clear();
    if (!state_->inUpdate) state_->sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    if (State::Target* entry = state_->findTarget(target)) entry->paused = true;
    if (State::Update* u = state_->findUpdate(target)) u->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (!target) return;
    if (State::Target* entry = state_->findTarget(target)) entry->paused = false;
    if (State::Update* u = state_->findUpdate(target)) u->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    if (!target) return false;
    if (State::Target* entry = state_->findTarget(target)) return entry->paused;
    if (State::Update* u = state_->findUpdate(target)) return u->paused;
    return false;
}

void Scheduler::update(float dt) {
    if (state_->inUpdate) {
        PLATFORM_LOG_ERROR("Scheduler::update: called from inside a scheduled callback; ignored");
        return;
    }
    dt *= timeScale_;
    state_->inUpdate = true;

    // Indexes, not iterators: callbacks may add (to the side lists) or mark removals.
    for (size_t i = 0; i < state_->updates.size(); ++i) {
        State::Update* u = state_->updates[i].get();
        if (!u->removed && !u->paused) u->target->update(dt);
    }

    for (size_t i = 0; i < state_->targets.size(); ++i) {
        State::Target* entry = state_->targets[i].get();
        for (size_t j = 0; j < entry->timers.size(); ++j) {
            if (entry->paused) break;  // a callback may pause its own target
            State::Timer* t = entry->timers[j].get();
            if (t->removed || t->fresh) continue;
            t->elapsed += dt;
            t->sinceFired += dt;
            double due = t->waitingForDelay ? t->delay : t->interval;
            if (t->elapsed + kDueSlack < due) continue;
            // The carried remainder was already part of the last firing's time: the
            // callback hears the real time since it last ran, so its sums stay true.
            float passed = static_cast<float>(t->sinceFired);
            t->sinceFired = 0;
            t->elapsed -= due;
            // One firing a frame: a long frame does not replay the missed ones.
            if (t->elapsed < 0 || t->elapsed >= t->interval) t->elapsed = 0;
            t->waitingForDelay = false;
            ++t->timesExecuted;
            // Marked before the call, so the last call may schedule the selector anew.
            if (t->repeat != kRepeatForever && t->timesExecuted > t->repeat) t->removed = true;
            if (t->selector) {
                (entry->target->*(t->selector))(passed);
            } else {
                // The callback may unschedule itself; keep it alive for the call.
                std::function<void(float)> callback = t->callback;
                callback(passed);
            }
        }
    }

    state_->inUpdate = false;
    state_->sweep();
}

}  // namespace platform
