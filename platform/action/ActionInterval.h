// Actions that last a while, and the ones that compose them: the interval base
// (frame steps become a 0…1 progress that is exactly 1 at the end), delay,
// sequence, spawn, repeat, repeat-forever and speed. Composites carry the time
// left over when a child ends mid-frame into what comes next.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/action/Action.h"

namespace platform {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;  // negative or NaN steps count as 0

    // Seconds stepped since the start; may pass the duration by the last step's overshoot.
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) { duration_ = duration; }

private:
    double elapsed_ = 0;
    bool done_ = false;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

private:
    using ActionInterval::ActionInterval;
};

// Runs its actions one after another. Instant actions inside run exactly once,
// however large the frame step. The timeline is laid out from the actions'
// durations when the sequence starts; an action that picks a new duration as it
// starts (a random delay) gets the one it had then.
class Sequence : public ActionInterval {
public:
    // Null when any action is null. An empty list makes a sequence that does nothing.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;  // null when one of the actions has no reverse
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    void layOut();
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> starts_;              // start time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;  // null when one of the actions has no reverse
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row; a run ending mid-frame hands the rest of
// the frame to the next run.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    FiniteTimeAction* getInnerAction() const { return inner_; }
    unsigned getTimes() const { return times_; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* inner_;  // retained
    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

// Runs an interval action again and again; never done. The overshoot of each run
// goes into the next one.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return inner_; }

private:
    explicit RepeatForever(ActionInterval* action);
    ActionInterval* inner_;  // retained
};

// Steps an interval action faster or slower (a speed of 2 runs it in half the time).
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);  // null for a negative or NaN speed
    ~Speed() override;

    Speed* clone() const override;
    Speed* reverse() const;  // null when the inner action has no reverse
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed);  // ignored unless a finite number ≥ 0
    ActionInterval* getInnerAction() const { return inner_; }

private:
    Speed(ActionInterval* action, float speed);
    ActionInterval* inner_;  // retained
    float speed_;
};

}  // namespace platform
