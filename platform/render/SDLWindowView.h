// The desktop GL view: an SDL2 window with a GL ES 2.0 context. pollEvents()
// turns the window's input into the director's: the mouse is one finger (with
// Ctrl or Alt held a second, mirrored finger joins for pinch and twist), touch
// screens pass through, Escape/Backspace is the back key, F1 the menu key, the
// arrow keys tilt the accelerometer; closing the window ends the director;
// minimised or unfocused, the app is in the background until restored or focused.
#pragma once

#include <map>
#include <string>

#include "platform/render/GLView.h"

namespace platform {

class Image;

class SDLWindowView : public GLView {
public:
    // Null with a log line when SDL video, the window or the context cannot be made.
    static SDLWindowView* create(const std::string& title, int width, int height, bool resizable = true);
    ~SDLWindowView() override;

    bool isOpenGLReady() const override { return context_ != nullptr; }
    bool makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    void end() override;  // closes the window
    void setViewPortInPoints(float x, float y, float w, float h) override;
    // Sets the box (design points through scale and viewport) and turns the test on.
    void setScissorInPoints(float x, float y, float w, float h) override;

    bool isCloseRequested() const { return closeRequested_; }
    uint32_t getWindowId() const { return windowId_; }
    // The last drawn frame (before swapBuffers) as a new image, first row at the top.
    Image* readFrame();

    // One SDL event as pollEvents() handles it (tests feed synthetic ones).
    void handleEvent(const void* sdlEvent);

private:
    SDLWindowView() = default;
    void updateFrameSizeFromWindow();
    void mouseFingers(int phase, float x, float y, bool mirrored);
    void sendTilt();

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    uint32_t windowId_ = 0;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    bool mirroredDown_ = false;
    bool arrows_[4] = {};  // left, right, up, down held
    int tiltX_ = 0, tiltY_ = 0;
    std::map<int64_t, int> fingerIds_;  // SDL finger id → our touch id
    int nextFingerId_ = 10;
};

}  // namespace platform
