// The top of the program: start-up (design resolution, the splash scene, the session
// timer, the sound registry, the bridge), going to the background and coming back.
// One instance for the whole run, made when the render surface first exists.
#pragma once

#include <cstdint>

#include "app/SessionTimer.h"

namespace platform {
class GLView;
}

class GameApplication {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr int64_t kNewSessionAfterMillis = 30000;

    // The one instance, made on the first call with the view it will draw on.
    static GameApplication* create(platform::GLView* view);
    static GameApplication* getInstance();  // null before create
    static void destroyInstance();          // the end of the run (and tests)

    // What the splash hands over to: the title scene and its pictures, unless
    // something else was installed first. Start-up does it; so may a warm-up before it.
    static void installOpeningScene();

    // The application loop's start: runs the start-up step once.
    void run();
    bool applicationDidFinishLaunching();  // always true
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    int64_t getBackgroundTime() const { return backgroundTime_; }
    SessionTimer& getSessionTimer() { return sessionTimer_; }

private:
    explicit GameApplication(platform::GLView* view);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    platform::GLView* view_ = nullptr;  // retained
    bool launched_ = false;
    int64_t backgroundTime_ = 0;
    SessionTimer sessionTimer_;
};
