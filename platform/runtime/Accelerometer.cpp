#include "platform/runtime/Accelerometer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"

namespace platform {

namespace {
Ref* asRef(AccelerometerDelegate* delegate) {
    return dynamic_cast<Ref*>(delegate);
}
}  // namespace

Accelerometer::~Accelerometer() {
    depth_ = 0;
    removeAllDelegates();
}

void Accelerometer::addDelegate(AccelerometerDelegate* delegate) {
    assert(delegate && "Accelerometer::addDelegate: null delegate");
    if (!delegate || isRegistered(delegate)) return;
    if (Ref* ref = asRef(delegate)) ref->retain();
    delegates_.push_back({delegate, false});
}

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate) {
    for (Entry& e : delegates_) {
        if (e.delegate == delegate) e.removed = true;
    }
    if (depth_ == 0) sweep();
}

void Accelerometer::removeAllDelegates() {
    for (Entry& e : delegates_)
        e.removed = true;
    if (depth_ == 0) sweep();
}

bool Accelerometer::isRegistered(const AccelerometerDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void Accelerometer::sweep() {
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

void Accelerometer::update(double x, double y, double z, double timestamp) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(timestamp)) {
        PLATFORM_LOG_WARN("Accelerometer: a reading with a non-finite value; dropped");
        return;
    }
    last_ = Acceleration{x, y, z, timestamp};
    const Acceleration reading = last_;
    size_t count = delegates_.size();
    ++depth_;
    for (size_t i = 0; i < count && i < delegates_.size(); ++i) {
        if (!delegates_[i].removed) delegates_[i].delegate->didAccelerate(reading);
    }
    if (--depth_ == 0) sweep();
}

}  // namespace platform
