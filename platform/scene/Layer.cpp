/*
 * Keeps a layer's sign-ups with the director's touch, keypad and accelerometer dispatchers in step
 * with its switches. Each setter stores its value and does nothing if it is unchanged; it calls a
 * dispatcher only while the layer is running. A switch set earlier waits for onEnter, and one
 * still on at the end is undone in onExit. Overrides of these two hooks must therefore call the
 * base versions.
 */
#include "platform/scene/Layer.h"

#include "platform/runtime/Director.h"

namespace platform {

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // Position names the corner while scale and rotation pivot on the middle. In a 480 by 320
    // window the anchor lies at (240, 160), and a layer at (0, 0) still starts at the window's
    // corner.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::AllAtOnce) {
        dispatcher->addStandardDelegate(this, touchPriority_);
    } else {
        dispatcher->addTargetedDelegate(this, touchPriority_, true);
    }
}

void Layer::unregisterTouch() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    // Handlers first, so that children entering after us are served before us
    // at equal priority (they are drawn on top).
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
    // Read after the children have entered, so a keypad or accelerometer switch that a child turns
    // on meanwhile is still honoured: its setter saw running_ false and only stored it.
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    if (accelerometerEnabled_) Director::getInstance()->getAccelerometer()->addDelegate(this);
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    if (accelerometerEnabled_) Director::getInstance()->getAccelerometer()->removeDelegate(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    if (touchEnabled_ && running_) {
        // The mode decides which kind of handler is added, so the old one has to go before the new
        // one is registered.
        unregisterTouch();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // Unlike a change of mode, a new priority keeps the existing registration.
    if (touchEnabled_ && running_) Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad->addDelegate(this);
    } else {
        keypad->removeDelegate(this);
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (accelerometerEnabled_ == enabled) return;
    accelerometerEnabled_ = enabled;
    if (!running_) return;
    Accelerometer* accelerometer = Director::getInstance()->getAccelerometer();
    if (enabled) {
        accelerometer->addDelegate(this);
    } else {
        accelerometer->removeDelegate(this);
    }
}

std::string Layer::describe() const {
    return "<Layer tag=" + std::to_string(tag_) + ">";
}

}  // namespace platform
