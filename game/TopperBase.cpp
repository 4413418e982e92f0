// Following the tuft and the fall that ends an accessory.
#include "game/TopperBase.h"

#include <cmath>

#include "game/Hair.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "toolkit/QZActions.h"

using namespace platform;

bool TopperBase::initWithFile(const std::string& file) {
    if (!QZSprite::initWithFile(file)) return false;
    // Reached only once the picture has loaded, so a rider that failed to load never gets an
    // update().
    scheduleUpdate();
    return true;
}

Point TopperBase::placeInParentOf(const Point& pointInHair) const {
    // Without an owner the point goes through unchanged and is used as a place in the parent.
    if (!ownerHair_) return pointInHair;
    Point world = ownerHair_->convertToWorldSpace(pointInHair);
    Node* parent = getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

void TopperBase::setPositionInHair(const Point& point) {
    positionInHair_ = point;
    setPosition(placeInParentOf(point));
}

void TopperBase::setRotationInHair(float angle) {
    rotationInHair_ = angle;
    // An angle of 10 on a tuft turned by 30 turns the sprite to 40.
    setRotation(ownerHair_ ? angle + ownerHair_->getRotation() : angle);
}

void TopperBase::update(float /*dt*/) {
    if (!ownerHair_) return;
    setPosition(placeInParentOf(positionInHair_));
    setRotation(rotationInHair_ + ownerHair_->getRotation());
}

void TopperBase::willRemoveMe(bool stopFollowing) {
    // While an owner is set, update() writes the position every frame, which works against the
    // fall in removeMe().
    if (stopFollowing) unscheduleUpdate();
}

void TopperBase::removeMe(bool stopFollowing, float duration, float delay) {
    willRemoveMe(stopFollowing);
    // Must come before the range check below, which would turn −1 into an instant fall.
    if (duration == -1) duration = 0.5f;
    // Bad timings from a caller still let the rider go, just at once.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    runAction(Sequence::create(
        {DelayTime::create(delay),
         Spawn::create({FadeOut::create(duration), MoveBy::create(duration, Point(0, -800))}),
         QZActionRemove::create()}));
}

void TopperBase::copyProperties(Sprite* sprite) {
    if (!sprite) return;
    setScale(sprite->getScale());
    // The stored place and angle in the tuft stay as they were; with an owner, the next update()
    // sets position and rotation from those again.
    setRotation(sprite->getRotation());
    setAnchorPoint(sprite->getAnchorPoint());
    setPosition(sprite->getPosition());
    setColor(sprite->getColor());
}
