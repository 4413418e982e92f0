// Small helpers the action classes share: how close to an end counts as the end,
// argument checks that log what was wrong, and the autorelease of a new action.
// Internal to platform/action; nothing outside the module includes it.
#pragma once

#include <cmath>

namespace platform {
namespace action_detail {

// Frame times summed in float fall a hair short of a duration (1/50 s is stored just
// below 0.02): anything this close to an end is the end. Far below any frame time.
inline double endTolerance(double duration) {
    return 1e-6 + 4e-7 * std::fabs(duration);
}

// A duration is a finite number of seconds, zero or more. Logs and answers false otherwise.
bool checkDuration(float duration, const char* who);
// A value that must be a finite number. Logs and answers false otherwise.
bool checkFinite(float value, const char* who, const char* what);
// A pointer argument that must be set. Logs and answers false otherwise.
bool checkPresent(const void* pointer, const char* who, const char* what);

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

inline float lerp(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

}  // namespace action_detail
}  // namespace platform
