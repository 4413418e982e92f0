/*
 * Checks each tilt reading from the host, keeps the latest and hands it to the registered
 * delegates through a DelegateList.
 */
#include "platform/runtime/Accelerometer.h"

#include <cassert>
#include <cmath>

#include "platform/base/Log.h"

namespace platform {

void Accelerometer::addDelegate(AccelerometerDelegate* delegate) {
    assert(delegate && "Accelerometer::addDelegate: null delegate");
    delegates_.add(delegate);
}

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate) {
    delegates_.remove(delegate);
}

void Accelerometer::removeAllDelegates() {
    delegates_.removeAll();
}

bool Accelerometer::isRegistered(const AccelerometerDelegate* delegate) const {
    return delegates_.contains(delegate);
}

void Accelerometer::update(double x, double y, double z, double timestamp) {
    // One bad component drops the whole reading, so last_ keeps the previous one.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(timestamp)) {
        PLATFORM_LOG_WARN("Accelerometer: a reading with a non-finite value; dropped");
        return;
    }
    last_ = Acceleration{x, y, z, timestamp};
    // A copy, because a delegate that calls update() would change last_ in the middle of this
    // delivery.
    const Acceleration reading = last_;
    delegates_.forEach([&](AccelerometerDelegate* d) { d->didAccelerate(reading); });
}

}  // namespace platform
