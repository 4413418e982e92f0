// The headless GL view: Mesa's surfaceless EGL platform, an ES 2.0 context and
// an off-screen framebuffer of the frame size as the default target. Tests and
// `velmora --headless` draw through it and read frames back as images.
#pragma once

#include "platform/render/GLView.h"

namespace platform {

class Image;

class EGLHeadlessView : public GLView {
public:
    // Null with a log line when EGL, the context or the framebuffer cannot be made.
    static EGLHeadlessView* create(int frameWidth, int frameHeight);
    ~EGLHeadlessView() override;

    void setFrameSize(float width, float height) override;  // remakes the framebuffer
    bool isOpenGLReady() const override { return context_ != nullptr && framebuffer_ != 0; }
    bool makeCurrent() override;
    void swapBuffers() override;  // off-screen: waits for the frame to finish
    void end() override;          // destroys the framebuffer and the context
    void setViewPortInPoints(float x, float y, float w, float h) override;
    // Sets the box (design points through scale and viewport) and turns the test on.
    void setScissorInPoints(float x, float y, float w, float h) override;
    unsigned getDefaultFramebuffer() const override { return framebuffer_; }

    // The current frame as a new image (first row at the top); null on failure.
    Image* readFrame();

private:
    EGLHeadlessView() = default;
    bool initContext();
    bool makeFramebuffer(int width, int height);
    void destroyFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* config_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    unsigned depthStencil_ = 0;
};

// Reads w × h pixels of the bound framebuffer into a new autoreleased image, first row at the top.
Image* readPixelsToImage(int x, int y, int width, int height, bool flipToTopFirst);

}  // namespace platform
