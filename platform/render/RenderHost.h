// What a program needs to draw: a GL view (headless EGL or an SDL window), the GL
// renderer on it, both handed to the director, and an orderly teardown that
// empties the texture, sprite-frame and program caches while the context lives.
// Also writes the last frame as a PNG (screenshots of headless runs).
#pragma once

#include <memory>
#include <string>

namespace platform {

class GLRenderer;
class GLView;

class RenderHost {
public:
    // Null with a log line when no GL is to be had; the director is left untouched then.
    static std::unique_ptr<RenderHost> createHeadless(int frameWidth, int frameHeight);
    static std::unique_ptr<RenderHost> createWindow(const std::string& title, int width, int height);
    ~RenderHost();  // detaches from the director, empties the caches, ends the view
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    GLView* getView() const { return view_; }
    GLRenderer* getRenderer() const { return renderer_.get(); }
    bool isWindow() const { return window_; }
    // The window was closed (always false headless).
    bool isCloseRequested() const;

    // Input, then present (swap or finish) — once a frame.
    void pollEvents();
    void present();
    // The frame drawn last, as a PNG at the frame size. False with a log line on failure.
    bool saveScreenshot(const std::string& path);

private:
    RenderHost() = default;
    void attach();

    GLView* view_ = nullptr;  // retained
    std::unique_ptr<GLRenderer> renderer_;
    bool window_ = false;
};

}  // namespace platform
