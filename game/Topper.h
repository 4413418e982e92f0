// A hair accessory the player places on the pet: a rider that can be dragged,
// pinched and twisted, that lifts above the finger when touched, and whose binding
// to its tuft follows the finger while it is held. Some accessories may only sit on
// the head; the salon decides where they go when the finger lets go.
#pragma once

#include <string>

#include "game/TopperBase.h"

namespace platform {
class ValueDict;
}

class Topper : public TopperBase {
public:
    // Autoreleased; null (with a log line) when the picture cannot be shown.
    static Topper* create(const std::string& file, Hair* hair);

    // The picture, then the accessory's touch behaviour; onlyBindHead becomes false.
    using TopperBase::initWithFile;
    bool initWithFile(const std::string& file) override;
    // While held, the binding follows the finger; then the tuft is followed as usual.
    void update(float dt) override;

    void doEventTouchAble(platform::Touch* touch) override;  // the standard event, then a lift
    void doEventMoving(QZMoveEvent* event) override;

    void setIsOnlyBindHead(bool value) { onlyBindHead_ = value; }
    bool isOnlyBindHead() const { return onlyBindHead_; }

    // The accessory's pose entry as text: "onlyHead", "position", "scale", "rotation", "file".
    void debug_saveToDict(platform::ValueDict& dict) const;

    static constexpr int kTouchPriority = -125;
    static constexpr float kLiftHeight = 50;
    static constexpr float kLiftDuration = 0.1f;

protected:
    explicit Topper(Hair* hair) : TopperBase(hair) {}
    ~Topper() override = default;

    bool onlyBindHead_ = false;
};
