// The record a node's touch behaviour hands to its move, touch-ended and
// touch-cancelled listeners: where the finger is, how far it went since the touch
// began and since the previous move, and how long the touch has lasted. It lives
// only for the duration of the listener call; do not keep a pointer to it.
#pragma once

#include <cstdint>

namespace platform {
class Touch;
}

struct QZMoveEvent {
    // The touch in the parent's space; in WillMoveTo and Moving of a node movable
    // along an axis, the proposed node position (WillMoveTo may rewrite it).
    float x = 0;
    float y = 0;
    float offsetX = 0;  // parent-space point minus the point at touch-began
    float offsetY = 0;
    float locationOffsetX = 0;  // scene location minus the location at touch-began
    float locationOffsetY = 0;
    float maxOffsetX = 0;  // largest absolute location offset of this touch so far
    float maxOffsetY = 0;
    float deltaX = 0;  // scene location minus the previous move's location
    float deltaY = 0;
    float turnOffsetX = 0;  // scene location minus where the drag last turned
    float turnOffsetY = 0;
    int64_t duration = 0;  // ms since touch-began
    platform::Touch* touch = nullptr;
};
