/*
 * Forwards scissor changes and queries to the current GLRenderer, and keeps a stack of earlier
 * states so that a nested clip can put back the one around it. Design points are turned into
 * pixels on the way in; the stack holds pixels only, so a restored box is not scaled twice. With
 * no current renderer a change does nothing, and the queries answer false and a default Rect.
 */
#include "platform/render/ScissorState.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"

namespace platform {

namespace {
struct Saved {
    bool enabled;
    Rect box;
};
std::vector<Saved>& stack() {
    static std::vector<Saved> s;
    return s;
}
}  // namespace

void ScissorState::enable(const Rect& pixels) {
    GLRenderer* r = GLRenderer::current();
    if (!r) return;
    r->enableScissor(static_cast<int>(pixels.origin.x), static_cast<int>(pixels.origin.y),
                     static_cast<int>(pixels.size.width), static_cast<int>(pixels.size.height));
}

// The origin takes scale and viewport offset, the size only the scale: with scale 2 and viewport x
// 30, x 10 and width 100 become 50 and 200.
Rect ScissorState::pointsToPixels(const Rect& points) {
    GLView* view = nullptr;
    if (GLRenderer* r = GLRenderer::current()) view = r->getView();
    if (!view) view = Director::getInstance()->getOpenGLView();
    if (!view) return points;
    const Rect& vp = view->getViewPortRect();
    return Rect(points.origin.x * view->getScaleX() + vp.origin.x,
                points.origin.y * view->getScaleY() + vp.origin.y, points.size.width * view->getScaleX(),
                points.size.height * view->getScaleY());
}

void ScissorState::enableInPoints(const Rect& points) {
    enable(pointsToPixels(points));
}

void ScissorState::disable() {
    if (GLRenderer* r = GLRenderer::current()) r->disableScissor();
}

bool ScissorState::isEnabled() {
    GLRenderer* r = GLRenderer::current();
    return r && r->isScissorEnabled();
}

Rect ScissorState::getBox() {
    GLRenderer* r = GLRenderer::current();
    return r ? r->getScissorBox() : Rect();
}

void ScissorState::push() {
    stack().push_back(Saved{isEnabled(), getBox()});
}

void ScissorState::pop() {
    if (stack().empty()) {
        PLATFORM_LOG_ERROR("ScissorState: pop without push");
        return;
    }
    // Copied out first, because pop_back() ends the life of the element.
    Saved s = stack().back();
    stack().pop_back();
    if (s.enabled)
        enable(s.box);
    else
        disable();
}

}  // namespace platform
