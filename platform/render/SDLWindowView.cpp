/*
 * Opens an SDL window with a GL ES 2.0 context and translates SDL events into touches, keys, tilt
 * readings and background or foreground changes for the rest of the platform. create() prepares
 * SDL, the window and the context in that order and returns a view only when all three exist;
 * end() takes the context and the window down. pollEvents() drains the queue through
 * handleEvent(), which converts positions to drawable pixels before sending them on. makeCurrent()
 * and end() update the shared context flag in gl::, which tells other drawing code whether it may
 * call GL.
 */
#include "platform/render/SDLWindowView.h"

#include <GLES2/gl2.h>

#include "platform/base/Log.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Image.h"
#include "platform/render/SdlLibrary.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"

namespace platform {

namespace {
// Every call after create() has a window, so the library is loaded.
const SdlLibrary& sdl() {
    return *SdlLibrary::load();
}

enum Phase { kBegin, kMove, kEnd, kCancel };
constexpr int kMouseFinger = 0;
constexpr int kMirrorFinger = 1;

void sendTouch(int phase, int id, float x, float y) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (!touches) return;
    switch (phase) {
        case kBegin:
            touches->handleTouchesBegin(1, &id, &x, &y);
            break;
        case kMove:
            touches->handleTouchesMove(1, &id, &x, &y);
            break;
        case kEnd:
            touches->handleTouchesEnd(1, &id, &x, &y);
            break;
        default:
            touches->handleTouchesCancel(1, &id, &x, &y);
            break;
    }
}
}  // namespace

SDLWindowView* SDLWindowView::create(const std::string& title, int width, int height, bool resizable) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        PLATFORM_LOG_ERROR("SDLWindowView: window size %dx%d rejected", width, height);
        return nullptr;
    }
    if (!SdlLibrary::load()) return nullptr;  // it said why
    if (!sdl().SDL_WasInit(SDL_INIT_VIDEO) && sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        PLATFORM_LOG_ERROR("SDLWindowView: no SDL video: %s", sdl().SDL_GetError());
        return nullptr;
    }
    // The driver hint and the attributes below are read when the window and context are made, so
    // they must be set before SDL_CreateWindow. This hint asks SDL for a real OpenGL ES driver
    // instead of an ES profile of the desktop one.
    sdl().SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches come as touches only
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl().SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl().SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl().SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    sdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                width, height, flags);
    if (!window) {
        PLATFORM_LOG_ERROR("SDLWindowView: no window: %s", sdl().SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = sdl().SDL_GL_CreateContext(window);
    if (!context) {
        PLATFORM_LOG_ERROR("SDLWindowView: no GL ES 2.0 context: %s", sdl().SDL_GetError());
        // No view owns the window yet, so it is destroyed by hand.
        sdl().SDL_DestroyWindow(window);
        return nullptr;
    }
    SDLWindowView* view = new SDLWindowView();
    view->window_ = window;
    view->context_ = context;
    view->windowId_ = sdl().SDL_GetWindowID(window);
    view->makeCurrent();
    // The swap interval belongs to the current context, hence makeCurrent() first; 1 waits for the
    // vertical retrace.
    sdl().SDL_GL_SetSwapInterval(1);
    view->updateFrameSizeFromWindow();
    view->autorelease();
    return view;
}

SDLWindowView::~SDLWindowView() {
    end();
}

bool SDLWindowView::makeCurrent() {
    if (!context_) return false;
    if (sdl().SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) !=
        0) {
        PLATFORM_LOG_ERROR("SDLWindowView: cannot make the context current: %s", sdl().SDL_GetError());
        gl::setContextCurrent(false);
        return false;
    }
    gl::setContextCurrent(true);
    return true;
}

void SDLWindowView::swapBuffers() {
    if (window_) sdl().SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void SDLWindowView::end() {
    // Makes a second call do nothing: the owner may call end(), and the destructor calls it again.
    if (!window_) return;
    if (context_) {
        sdl().SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        sdl().SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        gl::setContextCurrent(false);
    }
    sdl().SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    window_ = nullptr;
    context_ = nullptr;
}

void SDLWindowView::updateFrameSizeFromWindow() {
    int w = 0, h = 0;
    sdl().SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    // A zero size is ignored, so the last usable frame size stays.
    if (w > 0 && h > 0) setFrameSize(float(w), float(h));
}

void SDLWindowView::pollEvents() {
    SDL_Event event;
    while (sdl().SDL_PollEvent(&event))
        handleEvent(&event);
}

// On an 800 × 600 frame a press at (100, 50) with mirrored set puts the second finger at (700,
// 550), so one mouse can pinch or rotate.
void SDLWindowView::mouseFingers(int phase, float x, float y, bool mirrored) {
    sendTouch(phase, kMouseFinger, x, y);
    if (mirrored) {
        // The second finger mirrors the first through the middle of the frame.
        sendTouch(phase, kMirrorFinger, frameSize_.width - x, frameSize_.height - y);
    }
}

void SDLWindowView::sendTilt() {
    Accelerometer* accelerometer = Director::getInstance()->getAccelerometer();
    if (!accelerometer) return;
    // With no arrow held the reading is (0, 0, -1); a held arrow moves its axis by 0.5. SDL counts
    // milliseconds, and the division gives seconds.
    accelerometer->update(0.5 * tiltX_, 0.5 * tiltY_, -1.0, sdl().SDL_GetTicks() / 1000.0);
}

void SDLWindowView::handleEvent(const void* raw) {
    if (!raw || !window_) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // Window pixels to drawable pixels (they differ on high-density screens).
    int ww = 1, wh = 1;
    sdl().SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    // With a window 800 wide and a frame of 1600, sx is 2 and a click at 100 lands at 200. A zero
    // window side falls back to a factor of 1.
    const float sx = ww > 0 ? frameSize_.width / ww : 1, sy = wh > 0 ? frameSize_.height / wh : 1;
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            Director::getInstance()->end();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId_) break;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateFrameSizeFromWindow();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                Director::getInstance()->end();
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release may never reach an unfocused window, so open touches are cancelled
                // now. Clearing the flags makes a late button-up be ignored instead of ending a
                // touch that is already cancelled.
                if (TouchDispatcher* t = Director::getInstance()->getTouchDispatcher()) t->cancelAllTouches();
                mouseDown_ = mirroredDown_ = false;
            }
            // A minimised or unfocused window is an app in the background, as a phone's
            // paused activity: one absence however many of these arrive.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                AppLifecycle::enterBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                AppLifecycle::enterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches, which would count
            // a finger twice. A press while one is held is ignored too, so begins and ends stay
            // paired.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                break;
            mouseDown_ = true;
            // Read once at the press and kept until release: letting go of Ctrl or Alt during a
            // drag must not leave the second finger without an end.
            mirroredDown_ = (sdl().SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0;
            mouseFingers(kBegin, e.button.x * sx, e.button.y * sy, mirroredDown_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseFingers(kMove, e.motion.x * sx, e.motion.y * sy, mirroredDown_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseFingers(kEnd, e.button.x * sx, e.button.y * sy, mirroredDown_);
            mouseDown_ = mirroredDown_ = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids are arbitrary 64-bit values, so each landing finger gets a number
            // from nextFingerId_ and keeps it until it lifts.
            auto it = fingerIds_.find(e.tfinger.fingerId);
            if (it == fingerIds_.end()) {
                if (e.type != SDL_FINGERDOWN) break;  // a finger we never saw land
                it = fingerIds_.emplace(e.tfinger.fingerId, nextFingerId_++).first;
            }
            int id = it->second;
            // Finger positions come as fractions of the window, 0 to 1: 0.25 on a frame 800 wide
            // is 200. The mouse factors sx and sy do not apply.
            float x = e.tfinger.x * frameSize_.width, y = e.tfinger.y * frameSize_.height;
            int phase = e.type == SDL_FINGERDOWN ? kBegin : e.type == SDL_FINGERMOTION ? kMove : kEnd;
            sendTouch(phase, id, x, y);
            if (phase == kEnd) fingerIds_.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            if (down && !e.key.repeat) {
                KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
                if (keypad && (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK))
                    keypad->dispatchKey(KeypadKey::Back);
                if (keypad && (key == SDLK_F1 || key == SDLK_MENU)) keypad->dispatchKey(KeypadKey::Menu);
            }
            // Arrow keys held tilt the device; each change is one reading.
            bool* arrow = key == SDLK_LEFT    ? &arrows_[0]
                          : key == SDLK_RIGHT ? &arrows_[1]
                          : key == SDLK_UP    ? &arrows_[2]
                          : key == SDLK_DOWN  ? &arrows_[3]
                                              : nullptr;
            if (arrow && *arrow != down) {
                *arrow = down;
                // Opposite arrows cancel out: right alone gives 1, left alone -1, both 0. Up is
                // positive on the y axis.
                tiltX_ = (arrows_[1] ? 1 : 0) - (arrows_[0] ? 1 : 0);
                tiltY_ = (arrows_[2] ? 1 : 0) - (arrows_[3] ? 1 : 0);
                sendTilt();
            }
            break;
        }
        default:
            break;
    }
}

void SDLWindowView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!gl::hasCurrentContext()) return;
    // Quads batched so far belong to the old viewport, so they are flushed before it changes.
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    // Points are scaled to pixels and shifted by the viewport origin: with scale 2 and origin (0,
    // 40), the point (10, 10) becomes (20, 60), while a width of 100 becomes 200 with no shift.
    glViewport(static_cast<GLint>(x * scaleX_ + viewPortRect_.origin.x),
               static_cast<GLint>(y * scaleY_ + viewPortRect_.origin.y), static_cast<GLsizei>(w * scaleX_),
               static_cast<GLsizei>(h * scaleY_));
}

void SDLWindowView::setScissorInPoints(float x, float y, float w, float h) {
    GLRenderer* r = GLRenderer::current();
    if (!r || !gl::hasCurrentContext()) return;
    r->enableScissor(static_cast<int>(x * scaleX_ + viewPortRect_.origin.x),
                     static_cast<int>(y * scaleY_ + viewPortRect_.origin.y), static_cast<int>(w * scaleX_),
                     static_cast<int>(h * scaleY_));
}

Image* SDLWindowView::readFrame() {
    if (!context_ || !makeCurrent()) {
        PLATFORM_LOG_ERROR("SDLWindowView: no frame to read");
        return nullptr;
    }
    // A render texture may be bound at this moment, while the window's picture is framebuffer 0.
    // The old binding is put back even when the read fails.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL returns rows from the bottom up; the last argument flips them to the top-first order
    // Image keeps.
    Image* image = readPixelsToImage(0, 0, static_cast<int>(frameSize_.width),
                                     static_cast<int>(frameSize_.height), true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

}  // namespace platform
