/*
 * Supplies the default behaviour of an action, in which start and stop only move the target
 * pointers and the generation counter, plus the argument checks shared by create functions, which
 * log and return false on bad input.
 */
#include "platform/action/Action.h"

#include <cmath>

#include "platform/action/ActionTiming.h"
#include "platform/base/Log.h"

namespace platform {

Action::~Action() = default;

bool Action::isDone() const {
    // Done at once by default; an action that lasts must override this.
    return true;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
    ++generation_;
}

void Action::stop() {
    // originalTarget_ is left set, so it still names the node after a stop.
    target_ = nullptr;
    ++generation_;
}

void Action::step(float) {}

void Action::update(float) {}

namespace action_detail {

bool checkDuration(float duration, const char* who) {
    // Zero is accepted; infinity would pass the comparison alone, hence isfinite.
    if (std::isfinite(duration) && duration >= 0) return true;
    PLATFORM_LOG_ERROR("%s: duration %f is not a time in seconds", who, static_cast<double>(duration));
    return false;
}

bool checkFinite(float value, const char* who, const char* what) {
    if (std::isfinite(value)) return true;
    PLATFORM_LOG_ERROR("%s: %s %f is not a finite number", who, what, static_cast<double>(value));
    return false;
}

bool checkPresent(const void* pointer, const char* who, const char* what) {
    if (pointer) return true;
    PLATFORM_LOG_ERROR("%s: no %s given", who, what);
    return false;
}

}  // namespace action_detail
}  // namespace platform
