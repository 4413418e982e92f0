// The browser's GL view: a WebGL 1 context (GL ES 2.0) on the page's canvas. The
// frame is the canvas's CSS size times the device pixel ratio, followed when the
// page resizes. Input arrives through the page's events: each touch is a finger
// with an id of its own, the mouse is finger 0, Escape/Backspace is the back key,
// F1 the menu key; a hidden tab is the app in the background.
#pragma once

#include <map>
#include <string>

#include "platform/render/GLView.h"

namespace platform {

class Image;

class WebCanvasView : public GLView {
public:
    // `canvas` is a CSS selector ("#canvas"). Null with a log line when no WebGL context is made.
    static WebCanvasView* create(const std::string& canvas);
    ~WebCanvasView() override;

    bool isOpenGLReady() const override { return context_ != 0; }
    bool makeCurrent() override;
    void swapBuffers() override {}  // the browser presents when the frame callback returns
    void pollEvents() override;     // follows the canvas's size
    void end() override;
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;

    // The last drawn frame as a new image, first row at the top.
    Image* readFrame();

    // Called by the page's event handlers (kept public for them only).
    void touch(int phase, long identifier, float cssX, float cssY);
    void mouse(int phase, float cssX, float cssY);
    bool key(const std::string& code, bool down);
    void visibility(bool hidden);

private:
    WebCanvasView() = default;
    void followCanvasSize();
    float pixelsPerCssX() const;
    float pixelsPerCssY() const;

    std::string canvas_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    double cssWidth_ = 0, cssHeight_ = 0;
    bool mouseDown_ = false;
    std::map<long, int> fingerIds_;  // the browser's touch identifier → our touch id
    int nextFingerId_ = 10;
};

}  // namespace platform
