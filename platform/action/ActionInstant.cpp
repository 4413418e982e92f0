/*
 * Applies a single change to the target node the moment an action is stepped: visibility on, off
 * or flipped, a new position, or removal from the parent. A step of any length goes straight to
 * update(1), and the updates ignore their progress argument, so an action does the same alone or
 * as a child of a composite. Each update leaves a null target alone.
 */
#include "platform/action/ActionInstant.h"

#include "platform/action/ActionTiming.h"
#include "platform/scene/Node.h"

namespace platform {

using action_detail::autoreleased;

void ActionInstant::step(float) {
    update(1.0f);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// A toggle undoes itself, so its reverse is simply a fresh toggle.
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Point& position) {
    if (!action_detail::checkFinite(position.x, "Place::create", "x") ||
        !action_detail::checkFinite(position.y, "Place::create", "y"))
        return nullptr;
    return autoreleased(new Place(position));
}
// Builds straight from position_, which create has already found finite, so no second check is
// needed.
Place* Place::clone() const {
    return autoreleased(new Place(position_));
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    // The action manager keeps the target alive until the frame's step is over,
    // so the parent's release cannot pull the node out from under us.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace platform
