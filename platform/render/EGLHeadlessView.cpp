/*
 * Draws without a window: an EGL context is made current with no surface, and a framebuffer backed
 * by a texture takes the place of the screen. create() builds the context first and the
 * framebuffer second, because GL objects can only be made once the context is current.
 * makeCurrent() reports its outcome through gl::setContextCurrent, and the drawing and clean-up
 * methods test that flag before they touch GL. A resize replaces the framebuffer but keeps the
 * context; end() takes both down, framebuffer first.
 */
#include "platform/render/EGLHeadlessView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Image.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// For EGL headers that do not define the surfaceless platform token.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace platform {

namespace {

// The display stays initialised for the life of the process: terminating it
// would unload the driver under objects that still hold GL names.
EGLDisplay sharedDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    // One attempt per process: after a failure later calls return EGL_NO_DISPLAY at once, without
    // trying or logging again.
    static bool tried = false;
    if (tried) return display;
    tried = true;
    // The entry point belongs to an EGL extension, so it is looked up at run time; when it is
    // absent, d stays EGL_NO_DISPLAY and the next test reports it.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: no surfaceless EGL display (EGL error 0x%04x)", eglGetError());
        return display;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: eglInitialize failed (EGL error 0x%04x)", eglGetError());
        return display;
    }
    // Stored only after eglInitialize succeeded, so a display handed out by this function is ready
    // for use.
    display = d;
    return display;
}

}  // namespace

// Each failure path releases the half-built view, whose destructor calls end() and so frees
// whatever was already made. A side of exactly Image::kMaxSide is still accepted, which keeps a
// frame within what an Image can hold when readFrame copies it.
EGLHeadlessView* EGLHeadlessView::create(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > Image::kMaxSide ||
        frameHeight > Image::kMaxSide) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: frame size %dx%d rejected", frameWidth, frameHeight);
        return nullptr;
    }
    EGLHeadlessView* view = new EGLHeadlessView();
    if (!view->initContext()) {
        view->release();
        return nullptr;
    }
    view->frameSize_ = Size(float(frameWidth), float(frameHeight));
    if (!view->makeFramebuffer(frameWidth, frameHeight)) {
        view->release();
        return nullptr;
    }
    // Calls the base version by name: the override in this class would destroy the framebuffer
    // just made and build a second one of the same size.
    view->GLView::setFrameSize(float(frameWidth), float(frameHeight));
    view->autorelease();
    return view;
}

// end() does nothing when it already ran, so ending a view by hand before its last release is
// fine.
EGLHeadlessView::~EGLHeadlessView() {
    end();
}

bool EGLHeadlessView::initContext() {
    EGLDisplay display = sharedDisplay();
    if (display == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: GL ES API unavailable");
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, hence the test of the count as well as
    // of the result.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        // Surfaceless contexts may be made without a config.
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: cannot create a GL ES 2.0 context (EGL error 0x%04x)",
                           eglGetError());
        return false;
    }
    // The members are set before makeCurrent() because it reads them, and because a context that
    // cannot be made current must still be found and destroyed by end().
    display_ = display;
    context_ = context;
    config_ = config;
    return makeCurrent();
}

// Binds the context with no draw or read surface, so drawing needs a framebuffer object. On
// failure the flag is cleared too, which keeps code guarded by gl::hasCurrentContext() from
// issuing GL calls.
bool EGLHeadlessView::makeCurrent() {
    if (!context_) return false;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_))) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: eglMakeCurrent failed (EGL error 0x%04x)", eglGetError());
        gl::setContextCurrent(false);
        return false;
    }
    gl::setContextCurrent(true);
    return true;
}

// Gives the view a colour texture plus one packed depth and stencil buffer, and leaves the new
// framebuffer bound. If the driver finds the set incomplete, everything made here is deleted again
// and the names return to 0, so isOpenGLReady() answers false.
bool EGLHeadlessView::makeFramebuffer(int width, int height) {
    if (!makeCurrent()) return false;
    glGenTextures(1, &colorTexture_);
    gl::bindTexture2D(colorTexture_);
    // The texture has a single level, and the default minifying filter expects mipmaps. Clamping
    // is what core ES 2.0 demands for sides that are not powers of two, such as 960 x 640.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    // ES 2.0 has no combined attachment point, so the same renderbuffer is attached twice, once
    // for depth and once for stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: off-screen framebuffer %dx%d incomplete (0x%04x)", width, height,
                           status);
        destroyFramebuffer();
        return false;
    }
    glViewport(0, 0, width, height);
    // Storage allocated from a null pointer has undefined contents; the clear makes a frame read
    // before any drawing opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// Unbinds before deleting, then zeroes the names so that a repeated call has nothing left to
// delete. Without a current context it leaves the names as they are.
void EGLHeadlessView::destroyFramebuffer() {
    if (!context_ || !gl::hasCurrentContext()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    gl::deleteTexture(colorTexture_);
    framebuffer_ = depthStencil_ = colorTexture_ = 0;
}

// Sizes are rounded to whole pixels before the range check: 799.6 becomes 800, while 0.4 becomes 0
// and is rejected. A rejected size leaves the framebuffer and the stored frame size untouched. The
// old picture does not survive an accepted resize.
void EGLHeadlessView::setFrameSize(float width, float height) {
    int w = static_cast<int>(std::lround(width));
    int h = static_cast<int>(std::lround(height));
    if (w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: frame size %gx%g rejected", width, height);
        return;
    }
    if (context_) {
        destroyFramebuffer();
        makeFramebuffer(w, h);
    }
    GLView::setFrameSize(float(w), float(h));
}

void EGLHeadlessView::swapBuffers() {
    if (gl::hasCurrentContext()) glFinish();
}

// The context is made current first so that the deletes reach the objects it owns. It is then
// unbound before being destroyed, since EGL puts off destroying a context that is still current.
// The null context_ turns later calls into no-ops.
void EGLHeadlessView::end() {
    if (!context_) return;
    if (makeCurrent()) destroyFramebuffer();
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
    gl::setContextCurrent(false);
    context_ = nullptr;
}

// Design points are scaled and shifted by the viewport origin: with a scale of 2 and an origin of
// 10, x = 5 gives pixel 20 and w = 100 gives 200 pixels. Fractions are cut off. The flush comes
// first because queued quads were meant for the old viewport.
void EGLHeadlessView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!gl::hasCurrentContext()) return;
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    glViewport(static_cast<GLint>(x * scaleX_ + viewPortRect_.origin.x),
               static_cast<GLint>(y * scaleY_ + viewPortRect_.origin.y), static_cast<GLsizei>(w * scaleX_),
               static_cast<GLsizei>(h * scaleY_));
}

void EGLHeadlessView::setScissorInPoints(float x, float y, float w, float h) {
    // Through the renderer, so queued quads are drawn first and the state is known.
    GLRenderer* r = GLRenderer::current();
    if (!r || !gl::hasCurrentContext()) return;
    r->enableScissor(static_cast<int>(x * scaleX_ + viewPortRect_.origin.x),
                     static_cast<int>(y * scaleY_ + viewPortRect_.origin.y), static_cast<int>(w * scaleX_),
                     static_cast<int>(h * scaleY_));
}

Image* EGLHeadlessView::readFrame() {
    if (!isOpenGLReady() || !makeCurrent()) {
        PLATFORM_LOG_ERROR("EGLHeadlessView: no frame to read");
        return nullptr;
    }
    // Another framebuffer, such as a render texture's, may be bound at this moment; it is put back
    // after the read so that drawing can go on where it was.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Image* image = readPixelsToImage(0, 0, static_cast<int>(frameSize_.width),
                                     static_cast<int>(frameSize_.height), true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

}  // namespace platform
