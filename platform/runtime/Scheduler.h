// Runs timed work on the rendering thread: per-frame updates of nodes (by priority,
// lower first) and selectors with an interval, a repeat count and a delay.
// Scheduling and unscheduling from inside a callback is safe; work scheduled
// during a frame first runs on the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Selectors.h"

namespace platform {

class Node;
class Ref;

constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A selector on a target: every `interval` seconds (0 = every frame), run
    // repeat + 1 times (kRepeatForever for ever), first after `delay`.
    // Scheduling an already scheduled selector only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        scheduleSelector(selector, target, interval, kRepeatForever, 0, paused);
    }
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // The same for a function under a key (platform code and tests).
    void schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;

    // Node::update(dt) every frame.
    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    void unscheduleUpdateForTarget(Node* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Scales every dt handed out (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // One frame: updates with negative priority, then zero, then positive, then selectors.
    void update(float dt);

private:
    struct State;
    std::unique_ptr<State> state_;
    float timeScale_ = 1.0f;
};

}  // namespace platform
