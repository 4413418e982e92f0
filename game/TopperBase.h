// A rider: a small interactive sprite that sits on one hair tuft and follows it.
// It keeps its place and rotation in the tuft's own space and re-applies them every
// frame, so it moves with the tuft when the tuft turns, stretches or swings. Riders
// live in a rider layer of the salon, not inside the tuft; the tuft is not retained.
#pragma once

#include <string>

#include "game/HairRider.h"
#include "toolkit/QZSprite.h"

namespace platform {
class Sprite;
}

class TopperBase : public QZSprite, public HairRider {
public:
    // Shows the picture and starts following; false (and nothing scheduled) without it.
    using QZSprite::initWithFile;
    bool initWithFile(const std::string& file) override;

    // Follows the owner tuft: place and rotation taken from the tuft's current pose.
    void update(float dt) override;

    // ---- HairRider
    platform::Node* riderNode() override { return this; }
    void setOwnerHair(Hair* hair) override { ownerHair_ = hair; }
    Hair* getOwnerHair() const override { return ownerHair_; }
    platform::Point& getPositionInHair() override { return positionInHair_; }
    // Stores the place and moves the sprite to it (through world space into its parent).
    void setPositionInHair(const platform::Point& point) override;
    // Stores the angle; the sprite turns to it plus the owner's rotation.
    void setRotationInHair(float angle) override;
    float getRotationInHair() const { return rotationInHair_; }
    // Waits `delay`, then falls 800 points while fading over `duration` (−1: 0.5 s),
    // then leaves its parent. stopFollowing stops the per-frame following at once.
    void removeMe(bool stopFollowing, float duration, float delay) override;

    void willRemoveMe(bool stopFollowing);
    // Takes over scale, rotation, anchor, position and colour of another sprite.
    void copyProperties(platform::Sprite* sprite);

protected:
    explicit TopperBase(Hair* ownerHair) : ownerHair_(ownerHair) {}
    ~TopperBase() override = default;

    // The place of a tuft point in this sprite's parent (world space without a parent).
    platform::Point placeInParentOf(const platform::Point& pointInHair) const;

    Hair* ownerHair_;  // not retained; the tuft unbinds its riders when it goes
    platform::Point positionInHair_;
    float rotationInHair_ = 0;
};
