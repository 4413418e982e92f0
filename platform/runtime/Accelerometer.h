// Tilt readings for the objects that asked for them. The host (or the desktop's
// arrow keys) feeds readings in; every registered delegate receives each one.
#pragma once

#include "platform/runtime/DelegateList.h"

namespace platform {

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;  // seconds
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration& acceleration) { (void)acceleration; }
};

class Accelerometer {
public:
    Accelerometer() = default;
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    void addDelegate(AccelerometerDelegate* delegate);  // a Ref delegate is retained while registered
    void removeDelegate(AccelerometerDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const AccelerometerDelegate* delegate) const;

    void setAccelerometerInterval(float seconds) { interval_ = seconds; }
    float getAccelerometerInterval() const { return interval_; }

    // A reading from the device; delivered to every delegate.
    void update(double x, double y, double z, double timestamp);
    const Acceleration& lastReading() const { return last_; }

private:
    DelegateList<AccelerometerDelegate> delegates_;
    Acceleration last_;
    float interval_ = 1.0f / 60;
};

}  // namespace platform
