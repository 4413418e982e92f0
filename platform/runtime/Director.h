// The director runs the show: it holds the running scene and the one waiting to
// replace it, the GL view's geometry, and the managers every node shares
// (scheduler, actions, touch, keypad, accelerometer). stepFrame() is one frame;
// mainLoop() is the same with the time step read from the platform clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

class Accelerometer;
class ActionManager;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();
    // Tears everything down (scene, scheduled work, actions, handlers, view,
    // notifications) and leaves the director as at program start; the
    // managers keep their addresses.
    static void resetForTests();

    // ---- the surface
    void setOpenGLView(GLView* view);  // retained
    GLView* getOpenGLView() const { return view_; }
    Size getWinSize() const;  // the design size; zero without a view
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }  // not owned; null = no drawing
    Renderer* getRenderer() const { return renderer_; }

    // ---- scenes; the change happens at the start of the next frame
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);  // a TransitionScene plays before the new scene runs
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }  // waiting for the next frame, or null

    // ---- the frame loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void pause();  // actions and scheduled work stop; frames are still drawn
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();  // mainLoop() does nothing until startAnimation()
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Ends the run: at the end of the current frame (or the next one when called
    // between frames) the scene is purged and no frame runs after that.
    void end();
    bool isEnded() const { return ended_; }

    void stepFrame(float dt);
    void mainLoop();
    uint64_t getTotalFrames() const { return totalFrames_; }
    unsigned getLastFrameDrawCalls() const { return lastFrameDrawCalls_; }  // 0 without a renderer
    // Main-thread CPU time of the last frame's update (scene change, actions,
    // scheduler) and of its drawing, in microseconds.
    int64_t getLastUpdateCpuMicros() const { return lastUpdateCpuMicros_; }
    int64_t getLastDrawCpuMicros() const { return lastDrawCpuMicros_; }
    float getDeltaTime() const { return deltaTime_; }

    // ---- shared managers, owned by the director
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    Accelerometer* getAccelerometer() const { return accelerometer_.get(); }

    // The application teardown calls this first, so sound stops before anything
    // it plays from is destroyed. The hook runs at most once.
    void setAudioShutdownHook(std::function<void()> hook) { audioShutdownHook_ = std::move(hook); }
    void runAudioShutdownHook();

    // Work handed over from other threads is taken in at the start of every frame
    // (paused or not), before actions and scheduled work run. Program wiring, so the
    // hooks outlive resetForTests; adding the same hook twice keeps one.
    using FrameStartHook = void (*)();
    void addFrameStartHook(FrameStartHook hook);

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setNextScene();
    void purge(bool endView);

    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained
    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool animating_ = true;
    bool endPending_ = false;
    bool ended_ = false;
    bool inFrame_ = false;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
    unsigned lastFrameDrawCalls_ = 0;
    int64_t lastUpdateCpuMicros_ = 0;
    int64_t lastDrawCpuMicros_ = 0;
    int64_t lastFrameMicros_ = -1;  // -1: the next mainLoop step is zero

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<Accelerometer> accelerometer_;
    std::function<void()> audioShutdownHook_;
    std::vector<FrameStartHook> frameStartHooks_;
};

}  // namespace platform
