// A user event fired by an animation's event timeline: its kind (EventData) and the
// values of this occurrence, which a key may set apart from the kind's defaults.
#pragma once

#include <string>

namespace platform {

struct EventData;

struct Event {
    const EventData* data = nullptr;
    float time = 0;  // animation time of the key
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

}  // namespace platform
