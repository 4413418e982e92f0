// The listeners of one kind of input: added once, retained while registered when
// they are engine objects, and safe to add or remove while a delivery is running
// (removals are marked and swept when the outermost delivery ends; listeners added
// during a delivery wait for the next one).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/Ref.h"

namespace platform {

template <class Delegate>
class DelegateList {
public:
    DelegateList() = default;
    ~DelegateList() {
        depth_ = 0;
        removeAll();
    }
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;

    void add(Delegate* delegate) {
        if (!delegate || contains(delegate)) return;
        // Looked up now, while the listener is surely alive: a plain listener may be
        // gone by the time the list is swept, and is then never touched again.
        Ref* ref = asRef(delegate);
        if (ref) ref->retain();
        entries_.push_back({delegate, ref, false});
    }
    void remove(Delegate* delegate) {
        for (Entry& e : entries_)
            if (e.delegate == delegate) e.removed = true;
        if (depth_ == 0) sweep();
    }
    void removeAll() {
        for (Entry& e : entries_)
            e.removed = true;
        if (depth_ == 0) sweep();
    }
    bool contains(const Delegate* delegate) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
    }

    // Calls `deliver` on every listener registered when the delivery began and not
    // removed since; answers how many were called.
    template <class Deliver>
    size_t forEach(Deliver deliver) {
        const size_t count = entries_.size();
        size_t called = 0;
        ++depth_;
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            ++called;
            deliver(entries_[i].delegate);
        }
        if (--depth_ == 0) sweep();
        return called;
    }

private:
    struct Entry {
        Delegate* delegate;
        Ref* ref;  // the same object as an engine object (retained), or null
        bool removed;
    };
    static Ref* asRef(Delegate* delegate) { return dynamic_cast<Ref*>(delegate); }
    void sweep() {
        std::vector<Ref*> toRelease;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) {
                                          if (!e.removed) return false;
                                          if (e.ref) toRelease.push_back(e.ref);
                                          return true;
                                      }),
                       entries_.end());
        for (Ref* r : toRelease)
            r->release();
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace platform
