/*
 * Keeps observations in one flat list and delivers a post by walking it in registration order.
 * Removals and the death hook flag entries, and sweep() erases them once depth_ is zero, so the
 * indexes of a running post stay valid.
 */
#include "platform/runtime/NotificationCenter.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"

namespace platform {

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: objects dying during program teardown still reach it.
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* observer, SEL_Notification selector, const std::string& name,
                                     Ref* object) {
    assert(observer && selector && "addObserver: null observer or selector");
    if (!observer || !selector) {
        PLATFORM_LOG_ERROR("NotificationCenter::addObserver: null observer or selector for '%s'",
                           name.c_str());
        return;
    }
    // Observer and name form the key: a second registration is dropped even if its selector or
    // object differs. Flagged entries don't count, so a callback may remove itself and register
    // again.
    if (hasObserver(observer, name)) return;
    if (!hooked_) {
        Ref::addDeathHook(&NotificationCenter::onRefDeath);
        hooked_ = true;
    }
    observers_.push_back({observer, selector, name, object, false});
}

void NotificationCenter::removeObserver(Ref* observer, const std::string& name) {
    for (Observer& o : observers_) {
        if (o.target == observer && o.name == name) o.removed = true;
    }
    if (depth_ == 0) sweep();
}

unsigned NotificationCenter::removeAllObservers(Ref* observer) {
    unsigned count = 0;
    for (Observer& o : observers_) {
        if (o.target == observer && !o.removed) {
            o.removed = true;
            ++count;
        }
    }
    if (depth_ == 0) sweep();
    return count;
}

void NotificationCenter::removeEverything() {
    for (Observer& o : observers_)
        o.removed = true;
    if (depth_ == 0) sweep();
}

bool NotificationCenter::hasObserver(Ref* observer, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const Observer& o) {
        return o.target == observer && o.name == name && !o.removed;
    });
}

void NotificationCenter::sweep() {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.removed; }),
        observers_.end());
}

void NotificationCenter::onRefDeath(Ref* dying) {
    getInstance()->forget(dying);
}

void NotificationCenter::forget(Ref* dying) {
    bool any = false;
    for (Observer& o : observers_) {
        if (!o.removed && (o.target == dying || o.object == dying)) {
            o.removed = true;
            any = true;
        }
    }
    if (any && depth_ == 0) sweep();
}

void NotificationCenter::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // The object must outlive every observer's call even if one of them drops it.
    if (object) object->retain();
    // Fixed before the first call: with 3 entries and one added by a callback, this post still
    // stops after index 2.
    size_t count = observers_.size();
    ++depth_;
    for (size_t i = 0; i < count && i < observers_.size(); ++i) {
        // A copy, since a callback that adds an observer may reallocate the vector under a
        // reference.
        const Observer o = observers_[i];
        // The flag is read when the entry's turn comes, so a removal by an earlier callback
        // already holds in this post.
        if (o.removed || o.name != name) continue;
        if (o.object && o.object != object) continue;
        (o.target->*o.selector)(object);
    }
    // A post made from a callback takes depth_ from 2 to 1 here and leaves the sweep to the outer
    // one.
    if (--depth_ == 0) sweep();
    if (object) object->release();
}

}  // namespace platform
