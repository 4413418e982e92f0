// One finger on the screen. Locations are in design points with the origin at
// the bottom left (the touch dispatcher converts from window pixels).
#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location) {
        Touch* t = new Touch(id, location);
        t->autorelease();
        return t;
    }

    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }

    // A new location for a moving finger; the old one becomes the previous location.
    void moveTo(const Point& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Touch(int id, const Point& location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

}  // namespace platform
