// The accessory: its touch set-up, re-binding while held, and its pose entry.
#include "game/Topper.h"

#include <cstdio>

#include "game/Hair.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/render/Texture2D.h"

using namespace platform;

Topper* Topper::create(const std::string& file, Hair* hair) {
    Topper* topper = new Topper(hair);
    if (!topper->initWithFile(file)) {
        PLATFORM_LOG_ERROR("Topper: no accessory picture '%s'", file.c_str());
        delete topper;
        return nullptr;
    }
    topper->autorelease();
    return topper;
}

bool Topper::initWithFile(const std::string& file) {
    onlyBindHead_ = false;
    if (!TopperBase::initWithFile(file)) return false;
    noClickMoveEffect();
    if (Texture2D* texture = getTexture()) texture->setAntiAliasTexParameters();
    moveAble = true;
    multiTouchScale = true;
    pinchMinScale = 0.5f;
    pinchMaxScale = 1.5f;
    multiTouchRotate = true;
    setRelativeMove(true);
    setNewTouchPriority(kTouchPriority);
    swallowsTouches = true;
    setInvisibleTouchAble(true);
    return true;
}

void Topper::update(float dt) {
    if (ownerHair_ && getIsTouching()) {
        // The finger moves the sprite; the binding is taken back from where it now is.
        Node* parent = getParent();
        Point world = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
        setPositionInHair(ownerHair_->convertToNodeSpace(world));
        setRotationInHair(getRotation() - ownerHair_->getRotation());
    }
    TopperBase::update(dt);
}

void Topper::doEventTouchAble(Touch* touch) {
    QZSprite::doEventTouchAble(touch);
    // Lifted so that the child sees it above the finger.
    runAction(MoveBy::create(kLiftDuration, Point(0, kLiftHeight)));
}

void Topper::doEventMoving(QZMoveEvent* event) {
    QZSprite::doEventMoving(event);
}

void Topper::debug_saveToDict(ValueDict& dict) const {
    // Numbers in a fixed format of bounded length; only the file name is outside text.
    char text[128];
    dict.set("onlyHead", Value(onlyBindHead_ ? "1" : "0"));
    std::snprintf(text, sizeof text, "{%f,%f}", getPosition().x, getPosition().y);
    dict.set("position", Value(text));
    std::snprintf(text, sizeof text, "%f", getScale());
    dict.set("scale", Value(text));
    std::snprintf(text, sizeof text, "%f", getRotation());
    dict.set("rotation", Value(text));
    dict.set("file", Value(getSpriteFileName()));
}
