#include "platform/runtime/KeypadDispatcher.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Ref.h"

namespace platform {

namespace {
Ref* asRef(KeypadDelegate* delegate) {
    return dynamic_cast<Ref*>(delegate);
}
}  // namespace

KeypadDispatcher::~KeypadDispatcher() {
    depth_ = 0;
    removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    assert(delegate && "KeypadDispatcher::addDelegate: null delegate");
    if (!delegate || isRegistered(delegate)) return;
    if (Ref* ref = asRef(delegate)) ref->retain();
    delegates_.push_back({delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& e : delegates_) {
        if (e.delegate == delegate && !e.removed) e.removed = true;
    }
    if (depth_ == 0) sweep();
}

void KeypadDispatcher::removeAllDelegates() {
    for (Entry& e : delegates_)
        e.removed = true;
    if (depth_ == 0) sweep();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void KeypadDispatcher::sweep() {
    std::vector<Ref*> toRelease;
    delegates_.erase(std::remove_if(delegates_.begin(), delegates_.end(),
                                    [&](const Entry& e) {
                                        if (!e.removed) return false;
                                        if (Ref* ref = asRef(e.delegate)) toRelease.push_back(ref);
                                        return true;
                                    }),
                     delegates_.end());
    for (Ref* r : toRelease)
        r->release();
}

bool KeypadDispatcher::dispatchKey(KeypadKey key) {
    // Delegates added during the delivery wait for the next key.
    size_t count = delegates_.size();
    bool delivered = false;
    ++depth_;
    for (size_t i = 0; i < count && i < delegates_.size(); ++i) {
        if (delegates_[i].removed) continue;
        KeypadDelegate* d = delegates_[i].delegate;
        delivered = true;
        if (key == KeypadKey::Back) {
            d->keyBackClicked();
        } else {
            d->keyMenuClicked();
        }
    }
    if (--depth_ == 0) sweep();
    return delivered;
}

}  // namespace platform
