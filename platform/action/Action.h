// Actions change a node over time. `Action` is the base; `FiniteTimeAction` has a
// duration; `ActionInterval` turns frame steps into a 0…1 progress; `ActionInstant`
// does its work at once. The action manager steps the running ones every frame.
#pragma once

#include "platform/base/Ref.h"

namespace platform {

class Node;

constexpr int kActionTagInvalid = -1;

class Action : public Ref {
public:
    ~Action() override;

    // A fresh copy that can run on another target (autoreleased).
    virtual Action* clone() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();                  // the target forgets the action; it may be started again
    virtual void step(float dt);          // one frame of dt seconds
    virtual void update(float progress);  // 0…1 for interval actions

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not retained: the manager keeps the target alive
    Node* originalTarget_ = nullptr;
    int tag_ = kActionTagInvalid;
    // Bumped by every start and stop, so a composite calling into a child can tell
    // that the child's callback stopped or restarted the composite itself.
    unsigned generation_ = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // The action that undoes this one (autoreleased), or null when none exists.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

}  // namespace platform
