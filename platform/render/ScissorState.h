// The scissor box, for clipping layers: enable a box (screen pixels, or design
// points mapped through the view's scale and viewport), disable it, and save or
// restore it around a subtree. Every change flushes the renderer's pending quads
// first, so nothing queued before the change is clipped by the new box.
#pragma once

#include "platform/base/Geometry.h"

namespace platform {

class ScissorState {
public:
    // Pixels of the current target; each value truncated to an integer.
    static void enable(const Rect& pixels);
    // Design points → frame pixels: x × scaleX + viewport x, and so on.
    static void enableInPoints(const Rect& points);
    static Rect pointsToPixels(const Rect& points);
    static void disable();
    static bool isEnabled();
    static Rect getBox();  // the last box set, in pixels

    // A stack of saved states (enabled flag and box).
    static void push();
    static void pop();  // a pop without a push is logged and ignored
};

// Saves the scissor state and restores it when it goes out of scope.
class ScopedScissorState {
public:
    ScopedScissorState() { ScissorState::push(); }
    ~ScopedScissorState() { ScissorState::pop(); }
    ScopedScissorState(const ScopedScissorState&) = delete;
    ScopedScissorState& operator=(const ScopedScissorState&) = delete;
};

}  // namespace platform
