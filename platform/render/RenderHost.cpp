/*
 * Builds a view, makes its GL context current, puts a renderer on it and registers both with the
 * director; destruction keeps the context alive until the caches and the renderer are gone. For
 * each frame the caller runs pollEvents() and then present(), which pass straight to the view. The
 * build target picks the window type: the page's canvas under Emscripten, an SDL window elsewhere.
 */
#include "platform/render/RenderHost.h"

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#ifdef __EMSCRIPTEN__
#include "platform/render/web/WebCanvasView.h"
#else
#include "platform/render/SDLWindowView.h"
#endif
#include "platform/render/ShaderCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/runtime/Director.h"

namespace platform {

std::unique_ptr<RenderHost> RenderHost::createHeadless(int frameWidth, int frameHeight) {
#ifdef __EMSCRIPTEN__
    // A page has no off-screen EGL: its one surface is the canvas.
    PLATFORM_LOG_ERROR("RenderHost: no headless GL in a browser (%dx%d asked)", frameWidth, frameHeight);
    return nullptr;
#else
    EGLHeadlessView* view = EGLHeadlessView::create(frameWidth, frameHeight);
    if (!view) return nullptr;
    std::unique_ptr<RenderHost> host(new RenderHost());
    host->view_ = view;
    view->retain();
    host->attach();
    return host;
#endif
}

namespace {
#ifdef __EMSCRIPTEN__
// In a browser the window is the page's canvas; the page decides its size.
using WindowView = WebCanvasView;
WebCanvasView* createWindowView(const std::string&, int, int) { return WebCanvasView::create("#canvas"); }
#else
using WindowView = SDLWindowView;
SDLWindowView* createWindowView(const std::string& title, int width, int height) {
    return SDLWindowView::create(title, width, height, true);
}
#endif
}  // namespace

std::unique_ptr<RenderHost> RenderHost::createWindow(const std::string& title, int width, int height) {
    WindowView* view = createWindowView(title, width, height);
    if (!view) return nullptr;
    std::unique_ptr<RenderHost> host(new RenderHost());
    host->view_ = view;
    host->window_ = true;
    // The SDL view comes back autoreleased, so this reference keeps it alive once the pool drains;
    // the destructor gives it back.
    view->retain();
    host->attach();
    return host;
}

void RenderHost::attach() {
    // Comes first so that GL calls made while the renderer is built have a context.
    view_->makeCurrent();
    renderer_.reset(new GLRenderer(view_));
    Director::getInstance()->setOpenGLView(view_);
    Director::getInstance()->setRenderer(renderer_.get());
}

RenderHost::~RenderHost() {
    Director* director = Director::getInstance();
    // Another host may have registered its own renderer since; that one must stay in place.
    if (director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    // GL deletes names in the current context, which may by now be a different one.
    if (view_) view_->makeCurrent();
    // GL names go while their context is still there.
    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    ShaderCache::destroyInstance();
    renderer_.reset();
    if (view_) {
        view_->end();
        releaseAndNull(view_);
    }
}

bool RenderHost::isCloseRequested() const {
#ifdef __EMSCRIPTEN__
    return false;  // a tab closes without asking the game
#else
    // A headless view fails the cast and so answers false.
    auto* window = dynamic_cast<SDLWindowView*>(view_);
    return window && window->isCloseRequested();
#endif
}

void RenderHost::pollEvents() {
    if (view_) view_->pollEvents();
}

void RenderHost::present() {
    if (view_) view_->swapBuffers();
}

bool RenderHost::saveScreenshot(const std::string& path) {
    // The frame read from an SDL window is autoreleased; this local pool drops it on return, so
    // repeated screenshots do not pile up pixel buffers.
    AutoreleasePool pool;
    Image* frame = nullptr;
#ifndef __EMSCRIPTEN__
    if (auto* headless = dynamic_cast<EGLHeadlessView*>(view_))
        frame = headless->readFrame();
    else
#endif
    if (auto* window = dynamic_cast<WindowView*>(view_))
        frame = window->readFrame();
    if (!frame) {
        PLATFORM_LOG_ERROR("RenderHost: no frame to save as '%s'", path.c_str());
        return false;
    }
    // The frame is opaque: RGB is what is on screen.
    return frame->saveToPNG(path, -1, false);
}

}  // namespace platform
