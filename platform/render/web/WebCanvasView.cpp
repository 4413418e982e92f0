/*
 * Puts the renderer on a page's canvas and turns browser events into engine input. create() makes
 * the WebGL context, takes on the canvas's size and registers handlers that carry the view as
 * their user pointer. touch(), mouse(), key() and visibility() filter what those handlers report
 * and pass it to the Director's dispatchers or to AppLifecycle. Positions arrive in CSS pixels and
 * are scaled to frame pixels by the sizes followCanvasSize() keeps up to date. end() removes the
 * handlers before the context goes, so they are not left holding a dead view.
 */
#include "platform/render/web/WebCanvasView.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Image.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"

namespace platform {

namespace {
enum Phase { kBegin, kMove, kEnd, kCancel };
// Touch ids count up from 10 (nextFingerId_), so a finger on the screen cannot collide with the
// mouse.
constexpr int kMouseFinger = 0;

// Sends one finger at a time, so the addresses of the parameters serve as arrays of length 1.
// Input is dropped while there is no dispatcher.
void sendTouch(int phase, int id, float x, float y) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (!touches) return;
    switch (phase) {
        case kBegin: touches->handleTouchesBegin(1, &id, &x, &y); break;
        case kMove: touches->handleTouchesMove(1, &id, &x, &y); break;
        case kEnd: touches->handleTouchesEnd(1, &id, &x, &y); break;
        default: touches->handleTouchesCancel(1, &id, &x, &y); break;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* view = static_cast<WebCanvasView*>(user);
    int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kBegin
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove
                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kEnd
                                                     : kCancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change; passing those on at a touchend would
        // lift fingers that are still down.
        if (t.isChanged) view->touch(phase, t.identifier, float(t.targetX), float(t.targetY));
    }
    return EM_TRUE;  // no page scrolling, no mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // Only the main button counts. A move reports button 0 whether or not a button is held, so
    // moves get through here and mouse() drops those without a press.
    if (e->button != 0) return EM_FALSE;
    int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kBegin : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMove : kEnd;
    static_cast<WebCanvasView*>(user)->mouse(phase, float(e->targetX), float(e->targetY));
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // A held key counts as one press.
    if (e->repeat) return EM_FALSE;
    return static_cast<WebCanvasView*>(user)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebCanvasView*>(user)->visibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    // A finger (or the mouse button) held while the page loses focus never lifts.
    if (TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher()) touches->cancelAllTouches();
    return EM_FALSE;
}

// The page's events for `view`, or none when it is null (the handlers go with it).
void listen(const char* target, WebCanvasView* view) {
    // Setting a null callback removes the handler, so the same list serves both ways: an event
    // added here is also taken off by end().
    const bool on = view != nullptr;
    emscripten_set_touchstart_callback(target, view, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchmove_callback(target, view, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchend_callback(target, view, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(target, view, EM_TRUE, on ? onTouch : nullptr);
    emscripten_set_mousedown_callback(target, view, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_mousemove_callback(target, view, EM_TRUE, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(target, view, EM_TRUE, on ? onMouse : nullptr);
    // Keys are taken from the window, because a canvas receives them only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, view, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, view, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_visibilitychange_callback(view, EM_TRUE, on ? onVisibility : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, view, EM_TRUE, on ? onBlur : nullptr);
}
}  // namespace

// The view is autoreleased: a caller that wants to keep it must retain it.
WebCanvasView* WebCanvasView::create(const std::string& canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // An opaque canvas: alpha left in the frame does not let the page show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots and photos read the last frame
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    // Failure is zero or a negative result code, which the log line shows.
    if (context <= 0) {
        PLATFORM_LOG_ERROR("WebCanvasView: no WebGL context on '%s' (%d)", canvas.c_str(), int(context));
        return nullptr;
    }
    WebCanvasView* view = new WebCanvasView();
    view->canvas_ = canvas;
    view->context_ = int(context);
    view->makeCurrent();
    view->followCanvasSize();
    // The handlers go on last, once the context and the CSS-to-frame scale are in place.
    listen(view->canvas_.c_str(), view);
    view->autorelease();
    return view;
}

WebCanvasView::~WebCanvasView() { end(); }

bool WebCanvasView::makeCurrent() {
    if (!context_) return false;
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        PLATFORM_LOG_ERROR("WebCanvasView: cannot make the WebGL context current");
        // The gl flag is kept in step with the browser, because the viewport and scissor calls ask
        // it before they touch GL.
        gl::setContextCurrent(false);
        return false;
    }
    gl::setContextCurrent(true);
    return true;
}

// May be called more than once: the first call zeroes context_ and later ones, the destructor's
// included, return at once.
void WebCanvasView::end() {
    if (!context_) return;
    listen(canvas_.c_str(), nullptr);
    emscripten_webgl_make_context_current(0);
    emscripten_webgl_destroy_context(context_);
    gl::setContextCurrent(false);
    context_ = 0;
}

// Makes the drawing buffer match the canvas on screen: 300 × 150 CSS pixels at a device ratio of 2
// give a 600 × 300 frame. A canvas without a size, such as one not displayed, leaves the last
// frame size as it was.
void WebCanvasView::followCanvasSize() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (cssW <= 0 || cssH <= 0) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::min(int(std::lround(cssW * ratio)), Image::kMaxSide);
    const int h = std::min(int(std::lround(cssH * ratio)), Image::kMaxSide);
    // Stored before the early return, because the scale can change while the frame does not: going
    // from 300 CSS pixels at ratio 2 to 600 at ratio 1 keeps a 600-pixel frame but halves
    // pixelsPerCssX().
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    // Setting a canvas's size clears it even when the value is the same, so an unchanged size must
    // not get that far.
    if (w == int(frameSize_.width) && h == int(frameSize_.height)) return;
    emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
    setFrameSize(float(w), float(h));
}

void WebCanvasView::pollEvents() { followCanvasSize(); }

// Measured from the real frame rather than the device ratio, since either side may have been cut
// to Image::kMaxSide on its own. It is 1 until a size is known.
float WebCanvasView::pixelsPerCssX() const { return cssWidth_ > 0 ? float(frameSize_.width / cssWidth_) : 1.0f; }
float WebCanvasView::pixelsPerCssY() const { return cssHeight_ > 0 ? float(frameSize_.height / cssHeight_) : 1.0f; }

// Gives each contact a fresh id, as browsers may reuse identifiers: 0 and 1 become 10 and 11, and
// if 0 lifts and lands again it is 12.
void WebCanvasView::touch(int phase, long identifier, float cssX, float cssY) {
    auto it = fingerIds_.find(identifier);
    if (it == fingerIds_.end()) {
        if (phase != kBegin) return;  // a finger we never saw land
        it = fingerIds_.emplace(identifier, nextFingerId_++).first;
    }
    // Copied out first, as erasing the entry invalidates the iterator.
    const int id = it->second;
    if (phase == kEnd || phase == kCancel) fingerIds_.erase(it);
    sendTouch(phase, id, cssX * pixelsPerCssX(), cssY * pixelsPerCssY());
}

// A drag runs from press to release: moves and releases without a press are dropped, and so is a
// second press during a drag.
void WebCanvasView::mouse(int phase, float cssX, float cssY) {
    if (phase == kBegin) {
        if (mouseDown_) return;
        mouseDown_ = true;
    } else if (!mouseDown_) {
        return;
    }
    if (phase == kEnd) mouseDown_ = false;
    sendTouch(phase, kMouseFinger, cssX * pixelsPerCssX(), cssY * pixelsPerCssY());
}

// Acts on the key going down, but claims both down and up, so the browser's own action is held
// back for either.
bool WebCanvasView::key(const std::string& code, bool down) {
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    const bool back = code == "Escape" || code == "Backspace" || code == "BrowserBack";
    const bool menu = code == "F1" || code == "ContextMenu";
    if (!back && !menu) return false;
    if (down && keypad) keypad->dispatchKey(back ? KeypadKey::Back : KeypadKey::Menu);
    return true;  // Backspace would otherwise leave the page in some browsers
}

void WebCanvasView::visibility(bool hidden) {
    if (hidden) {
        // Touches are cancelled before the background handler runs, so it does not find a finger
        // still held. Clearing mouseDown_ keeps a later release from arriving as the end of a
        // cancelled touch.
        if (TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher()) touches->cancelAllTouches();
        mouseDown_ = false;
        AppLifecycle::enterBackground();
    } else {
        AppLifecycle::enterForeground();
    }
}

void WebCanvasView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!gl::hasCurrentContext()) return;
    // What is already queued has to be drawn with the old viewport, so the flush comes before the
    // change.
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    // Points are scaled, then shifted by the view port's origin: x 5 at scale 2 with origin 10 is
    // pixel 20. Width and height are only scaled.
    glViewport(static_cast<GLint>(x * scaleX_ + viewPortRect_.origin.x),
               static_cast<GLint>(y * scaleY_ + viewPortRect_.origin.y), static_cast<GLsizei>(w * scaleX_),
               static_cast<GLsizei>(h * scaleY_));
}

void WebCanvasView::setScissorInPoints(float x, float y, float w, float h) {
    GLRenderer* r = GLRenderer::current();
    if (!r || !gl::hasCurrentContext()) return;
    r->enableScissor(static_cast<int>(x * scaleX_ + viewPortRect_.origin.x),
                     static_cast<int>(y * scaleY_ + viewPortRect_.origin.y), static_cast<int>(w * scaleX_),
                     static_cast<int>(h * scaleY_));
}

Image* WebCanvasView::readFrame() {
    if (!context_ || !makeCurrent()) {
        PLATFORM_LOG_ERROR("WebCanvasView: no frame to read");
        return nullptr;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Framebuffer 0 is the canvas itself. The earlier binding is put back afterwards, so a call
    // made while drawing off screen does not redirect that drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image* image = readPixelsToImage(0, 0, int(frameSize_.width), int(frameSize_.height), true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

}  // namespace platform
