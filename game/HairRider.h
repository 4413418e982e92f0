// What a hair tuft needs from the objects that ride on it (accessories, bubbles):
// their node, their binding to the tuft and their way of leaving. The riders live in
// a rider layer, not inside the tuft; the tuft keeps a retained list of them and
// they keep an unretained pointer back to their tuft.
#pragma once

#include "platform/base/Geometry.h"

namespace platform {
class Node;
}
class Hair;

class HairRider {
public:
    virtual ~HairRider() = default;

    virtual platform::Node* riderNode() = 0;    // the rider's own node, never null
    virtual void setOwnerHair(Hair* hair) = 0;  // null unbinds
    virtual Hair* getOwnerHair() const = 0;
    // The stored place itself: the tuft scales or tests its x (along the tuft) in place.
    virtual platform::Point& getPositionInHair() = 0;
    virtual void setPositionInHair(const platform::Point& point) = 0;  // in the tuft's unscaled space
    virtual void setRotationInHair(float angle) = 0;                   // relative to the tuft
    // Leaves the pet with the rider's own animation; duration −1 = the rider's default.
    virtual void removeMe(bool stopFollowing, float duration, float delay) = 0;
    virtual bool isBubble() const { return false; }
};
