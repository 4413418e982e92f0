/*
 * Holds a click in two forms, a function and a selector on a target, and runs whichever are set
 * when an enabled item is activated. The creators return an autoreleased item, or null when its
 * init fails. selected, unselected and setEnabled just record flags here; MenuItemSprite overrides
 * them to change its picture as well.
 */
#include "platform/render/nodes/MenuItem.h"

#include <cstdio>

namespace platform {

MenuItem* MenuItem::create() {
    return create(nullptr, nullptr);
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = new MenuItem();
    if (!item->initWithTarget(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    return initWithTarget(nullptr, nullptr);
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    // Menu's align methods compute centres, so they rely on this middle anchor.
    setAnchorPoint(Point(0.5f, 0.5f));
    target_ = target;
    selector_ = selector;
    enabled_ = true;
    selected_ = false;
    return true;
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!initWithTarget(nullptr, nullptr)) return false;
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    // callback_ is left as it is, so an item given both forms runs both on a click.
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // The click may remove the item (or its whole menu): keep it alive until we are done.
    retain();
    if (callback_) {
        Callback callback = callback_;  // the click may replace the callback while it runs
        callback(this);
    }
    // The target is read after the function has run, so a target set by that function is the one
    // called.
    if (target_ && selector_) (target_->*selector_)(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    // A 100 by 40 item at (10, 20) with a middle anchor gives a rectangle starting at (-40, 0).
    // Scale and rotation do not enter into it.
    return Rect(position_.x - contentSize_.width * anchorPoint_.x,
                position_.y - contentSize_.height * anchorPoint_.y, contentSize_.width, contentSize_.height);
}

std::string MenuItem::describe() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "<MenuItem tag=%d%s%s>", tag_, enabled_ ? "" : " disabled",
                  selected_ ? " selected" : "");
    return buffer;
}

}  // namespace platform
