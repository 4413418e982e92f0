/*
 * Connects a context owned by the host to the state cache and turns design-space viewport and
 * scissor boxes into pixels. Until contextReady() has been called, makeCurrent() reports failure
 * and leaves the cache untouched.
 */
#include "platform/render/HostSurfaceView.h"

#include <GLES2/gl2.h>

#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"

namespace platform {

HostSurfaceView* HostSurfaceView::create(float frameWidth, float frameHeight) {
    auto* view = new HostSurfaceView();
    view->setFrameSize(frameWidth, frameHeight);
    view->autorelease();
    return view;
}

void HostSurfaceView::contextReady() {
    ready_ = true;
    // Also clears the cached bindings, which a newly made context does not share.
    gl::setContextCurrent(true);
}

bool HostSurfaceView::makeCurrent() {
    if (ready_) gl::setContextCurrent(true);
    return ready_;
}

void HostSurfaceView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!gl::hasCurrentContext()) return;
    // Quads still pending were queued for the old viewport, so they must be drawn before it
    // changes.
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    glViewport(static_cast<GLint>(x * scaleX_ + viewPortRect_.origin.x),
               static_cast<GLint>(y * scaleY_ + viewPortRect_.origin.y), static_cast<GLsizei>(w * scaleX_),
               static_cast<GLsizei>(h * scaleY_));
}

void HostSurfaceView::setScissorInPoints(float x, float y, float w, float h) {
    GLRenderer* r = GLRenderer::current();
    if (!r || !gl::hasCurrentContext()) return;
    // Goes through the renderer so that pending quads are flushed before the box changes. The
    // casts drop fractions toward zero.
    r->enableScissor(static_cast<int>(x * scaleX_ + viewPortRect_.origin.x),
                     static_cast<int>(y * scaleY_ + viewPortRect_.origin.y), static_cast<int>(w * scaleX_),
                     static_cast<int>(h * scaleY_));
}

}  // namespace platform
