// Instant actions that call back into game code: a member function of a listener
// (retained while the action lives, so a listener released meanwhile is still
// there when the call comes) or a std::function. The N forms pass the target
// node, ND adds a data pointer, O passes an object kept alive with the action.
#pragma once

#include <functional>

#include "platform/action/ActionInstant.h"
#include "platform/base/Selectors.h"

namespace platform {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* listener, SEL_CallFunc selector);  // null without both
    static CallFunc* create(std::function<void()> function);        // null for an empty function
    ~CallFunc() override;

    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call: it happens at its moment either way
    void update(float progress) override;

    Ref* getListener() const { return listener_; }

protected:
    CallFunc() = default;
    // Sets up a copy of this one (listener, object and call) in `copy`.
    void copyInto(CallFunc* copy) const;

    Ref* listener_ = nullptr;  // retained
    Ref* object_ = nullptr;    // retained (the O form)
    std::function<void(Node*)> call_;
};

class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* listener, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

private:
    CallFuncN() = default;
};

class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* listener, SEL_CallFuncND selector, void* data);
    CallFuncND* clone() const override;
    CallFuncND* reverse() const override { return clone(); }

private:
    CallFuncND() = default;
};

class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* listener, SEL_CallFuncO selector, Ref* object);
    CallFuncO* clone() const override;
    CallFuncO* reverse() const override { return clone(); }
    Ref* getObject() const { return object_; }

private:
    CallFuncO() = default;
};

}  // namespace platform
