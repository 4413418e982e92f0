// The host's own drawing surface, as a phone gives it: the host's GL surface view
// makes a context current on its GL thread, calls the game there and swaps the
// buffers itself. The game draws into framebuffer 0 of that context; the view only
// knows the surface size and that a context is there.
#pragma once

#include "platform/render/GLView.h"

namespace platform {

class HostSurfaceView : public GLView {
public:
    static HostSurfaceView* create(float frameWidth, float frameHeight);  // autoreleased

    // The host made (or made anew) its context current on the calling thread.
    void contextReady();

    bool isOpenGLReady() const override { return ready_; }
    bool makeCurrent() override;  // the host's context is current already: nothing to switch
    void swapBuffers() override {}  // the host swaps
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;

private:
    HostSurfaceView() = default;
    bool ready_ = false;
};

}  // namespace platform
