// The surface the game draws on: its frame size in pixels and the design
// resolution mapped onto it. With the no-border policy one uniform scale (the
// larger ratio) makes the design cover the frame; what overflows is cut off, so
// the viewport origin is the (negative) margin and the visible area is smaller
// than the design on one axis. With the full-height policy the design's whole height
// always shows: a frame narrower than the design crops its sides as no-border does,
// a wider one shows all of it between bars at the sides as show-all does.
// Backends (EGL headless, SDL window) derive from it.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

enum class ResolutionPolicy { NoBorder, ExactFit, ShowAll, FullHeight };

class GLView : public Ref {
public:
    // A view with geometry only and no drawing surface (logic tests, no GL).
    static GLView* createWithoutSurface(float frameWidth, float frameHeight);

    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // Design points to screen pixels.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The design area in screen pixels; its origin is the letterbox margin.
    const Rect& getViewPortRect() const { return viewPortRect_; }
    // The part of the design area that is on screen, in design points.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    // Design points (origin bottom left) from window pixels (origin top left).
    Point windowToDesign(float pixelX, float pixelY) const;

    // Surface operations; the geometry-only view has none.
    virtual bool isOpenGLReady() const { return false; }
    virtual bool makeCurrent() { return false; }
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    virtual void end() {}
    // glViewport/glScissor in design points, through the scale and viewport.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    // The framebuffer a frame draws into (0 = the window's own; off-screen views have an FBO).
    virtual unsigned getDefaultFramebuffer() const { return 0; }

protected:
    GLView() = default;
    void updateDesignResolution();
    bool cropsDesign() const;  // the design is cut to the frame (no bars beside it)

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    bool hasDesign_ = false;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewPortRect_;
};

}  // namespace platform
