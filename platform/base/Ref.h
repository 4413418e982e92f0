// Reference counting for engine objects: retain/release and the autorelease pool.
// A create function hands out an autoreleased object; whoever keeps it retains it.
// The director drains the pool once per frame, so an object nobody retained dies
// at the end of the frame that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();              // deletes the object when the count reaches zero
    Ref* autorelease();          // one release at the next drain of the current pool
    unsigned getReferenceCount() const { return referenceCount_; }

    // Called just before the object is deleted, while it is still whole.
    // Lets weak observers (a selection group, a claim) forget it.
    using DeathHook = void (*)(Ref*);
    static void addDeathHook(DeathHook hook);
    static void removeDeathHook(DeathHook hook);

protected:
    Ref();

private:
    unsigned referenceCount_ = 1;
};

// A stack of pools; autorelease() goes to the innermost one.
class AutoreleasePool {
public:
    AutoreleasePool();   // pushes itself
    ~AutoreleasePool();  // drains and pops itself
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    void drain();  // releases every object once, in the order they were added
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // The innermost pool; a program-wide pool exists from the first call on.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
};

// Retain-on-assign helper for fields that keep an engine object alive.
template <class T>
void assignRetained(T*& field, T* value) {
    if (field == value) return;
    if (value) value->retain();
    if (field) field->release();
    field = value;
}

template <class T>
void releaseAndNull(T*& field) {
    if (field) {
        field->release();
        field = nullptr;
    }
}

}  // namespace platform
