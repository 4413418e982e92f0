#include "platform/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
std::vector<Ref::DeathHook>& deathHooks() {
    static std::vector<Ref::DeathHook> hooks;
    return hooks;
}

// Never destroyed: pools (the program-wide one above all) must outlive every static
// object that may still autorelease during teardown, and staying reachable keeps
// leak checkers from taking the program-wide pool for a leak.
std::vector<AutoreleasePool*>& poolStack() {
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}
}  // namespace

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain: object already dead");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release: over-released");
    if (referenceCount_ == 0) return;
    if (--referenceCount_ == 0) {
        for (DeathHook hook : deathHooks()) hook(this);
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

void Ref::addDeathHook(DeathHook hook) {
    auto& hooks = deathHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void Ref::removeDeathHook(DeathHook hook) {
    auto& hooks = deathHooks();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects into this pool: keep going until it is empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The program-wide pool: made on first use and never destroyed, so that
        // objects autoreleased during static teardown still find a pool. It pushes
        // itself onto the stack, which keeps it reachable.
        new AutoreleasePool();
    }
    return *stack.back();
}

}  // namespace platform
