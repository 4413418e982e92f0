// Actions that do their one thing at once: show, hide, toggle visibility, place
// and remove-self. In a sequence each runs exactly once when the sequence reaches
// it; run alone it happens on the next frame step.
#pragma once

#include "platform/action/Action.h"
#include "platform/base/Geometry.h"

namespace platform {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    bool isDone() const override { return true; }
    void step(float dt) override;  // update(1)

protected:
    ActionInstant() = default;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float progress) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float progress) override;

private:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;  // another toggle
    void update(float progress) override;

private:
    ToggleVisibility() = default;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);  // null for a non-finite point
    Place* clone() const override;
    void update(float progress) override;
    const Point& getPosition() const { return position_; }

private:
    explicit Place(const Point& position) : position_(position) {}
    Point position_;
};

// Removes the target from its parent with clean-up, which stops its actions.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float progress) override;

private:
    RemoveSelf() = default;
};

}  // namespace platform
