// What the director needs of the drawing back end for one frame. The GL renderer
// implements it (and much more); the director runs without one when there is no
// GL view, so the scene logic can be tested with no drawing at all.
#pragma once

namespace platform {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;  // binds the default target, clears, resets the draw-call count
    virtual void endFrame() = 0;    // flushes pending batches
    virtual unsigned getDrawCallCount() const = 0;  // draw calls since beginFrame
};

}  // namespace platform
