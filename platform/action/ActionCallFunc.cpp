/*
 * Turns a member function or a std::function into a call made when the action is updated. Each
 * create stores one callable taking a Node*, so a single update serves all variants and the stored
 * callable decides what to pass on. The selector lambdas capture raw pointers, and listener_ and
 * object_ hold the references that keep those pointers valid, so the three fields must be copied
 * together.
 */
#include "platform/action/ActionCallFunc.h"

#include "platform/action/ActionTiming.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

using action_detail::autoreleased;

namespace {

bool checkListener(const Ref* listener, bool hasSelector, const char* who) {
    // When both are missing, the log names the listener.
    if (listener && hasSelector) return true;
    PLATFORM_LOG_ERROR("%s: %s", who, listener ? "no selector given" : "no listener given");
    return false;
}

}  // namespace

CallFunc::~CallFunc() {
    releaseAndNull(listener_);
    releaseAndNull(object_);
}

void CallFunc::copyInto(CallFunc* copy) const {
    // The copied lambda points at the same listener and object, so the copy takes its own
    // references and can outlive the original.
    assignRetained(copy->listener_, listener_);
    assignRetained(copy->object_, object_);
    copy->call_ = call_;
}

CallFunc* CallFunc::create(Ref* listener, SEL_CallFunc selector) {
    if (!checkListener(listener, selector != nullptr, "CallFunc::create")) return nullptr;
    auto* action = new CallFunc();
    assignRetained(action->listener_, listener);
    action->call_ = [listener, selector](Node*) { (listener->*selector)(); };
    return autoreleased(action);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        PLATFORM_LOG_ERROR("CallFunc::create: empty function");
        return nullptr;
    }
    auto* action = new CallFunc();
    // The wrapper drops the node so that a function without parameters fits call_.
    action->call_ = [f = std::move(function)](Node*) { f(); };
    return autoreleased(action);
}

CallFunc* CallFunc::clone() const {
    auto* copy = new CallFunc();
    copyInto(copy);
    return autoreleased(copy);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    if (!call_) return;
    // Held for the call: the callback may stop this action and drop its last owner.
    retain();
    // target_ is null before a start and after a stop, and a callback that takes the node then
    // receives null.
    call_(target_);
    // This may destroy the action, so no member may be touched after it.
    release();
}

CallFuncN* CallFuncN::create(Ref* listener, SEL_CallFuncN selector) {
    if (!checkListener(listener, selector != nullptr, "CallFuncN::create")) return nullptr;
    auto* action = new CallFuncN();
    assignRetained(action->listener_, listener);
    action->call_ = [listener, selector](Node* node) { (listener->*selector)(node); };
    return autoreleased(action);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    if (!function) {
        PLATFORM_LOG_ERROR("CallFuncN::create: empty function");
        return nullptr;
    }
    auto* action = new CallFuncN();
    // The signature already matches call_, so no wrapper is needed. listener_ stays null: whatever
    // the function captures must keep itself alive.
    action->call_ = std::move(function);
    return autoreleased(action);
}

CallFuncN* CallFuncN::clone() const {
    // Built as a CallFuncN so that the copy keeps the type of the original.
    auto* copy = new CallFuncN();
    copyInto(copy);
    return autoreleased(copy);
}

CallFuncND* CallFuncND::create(Ref* listener, SEL_CallFuncND selector, void* data) {
    if (!checkListener(listener, selector != nullptr, "CallFuncND::create")) return nullptr;
    auto* action = new CallFuncND();
    assignRetained(action->listener_, listener);
    // data is captured as a bare pointer and shared with clones, so it must stay valid until the
    // last of them has run.
    action->call_ = [listener, selector, data](Node* node) { (listener->*selector)(node, data); };
    return autoreleased(action);
}

CallFuncND* CallFuncND::clone() const {
    auto* copy = new CallFuncND();
    copyInto(copy);
    return autoreleased(copy);
}

CallFuncO* CallFuncO::create(Ref* listener, SEL_CallFuncO selector, Ref* object) {
    if (!checkListener(listener, selector != nullptr, "CallFuncO::create")) return nullptr;
    auto* action = new CallFuncO();
    assignRetained(action->listener_, listener);
    // object is not checked: null is accepted and reaches the callback as null.
    assignRetained(action->object_, object);
    action->call_ = [listener, selector, object](Node*) { (listener->*selector)(object); };
    return autoreleased(action);
}

CallFuncO* CallFuncO::clone() const {
    auto* copy = new CallFuncO();
    copyInto(copy);
    return autoreleased(copy);
}

}  // namespace platform
