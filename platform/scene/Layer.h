// A full-screen node that can listen: touches (all fingers at once or one at a
// time, at a priority), the back and menu keys, and the accelerometer. It signs
// up with the director's dispatchers when it enters the scene with a switch on,
// and signs off when it leaves.
#pragma once

#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Node.h"

namespace platform {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TouchDelegate, public KeypadDelegate, public AccelerometerDelegate {
public:
    static Layer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // AllAtOnce: a standard handler; OneByOne: a swallowing targeted handler.
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    std::string describe() const override;

protected:
    Layer() = default;
    void unregisterTouch();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

}  // namespace platform
