#include "platform/runtime/Director.h"

#include <time.h>

#include <algorithm>
#include <cassert>

#include "platform/action/ActionManager.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLView.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
Director* s_director = nullptr;
}

Director* Director::getInstance() {
    if (!s_director) s_director = new Director();
    return s_director;
}

void Director::resetForTests() {
    if (!s_director) return;
    Director* d = s_director;
    // The same director and managers stay: other modules may keep pointers to
    // the scheduler or the dispatchers. Everything in them goes.
    d->purge(false);  // the view belongs to whoever made it; it ends it
    d->touchDispatcher_->cancelAllTouches();
    d->touchDispatcher_->setDispatchEvents(true);
    d->scheduler_->setTimeScale(1);
    NotificationCenter::getInstance()->removeEverything();
    releaseAndNull(d->view_);
    d->renderer_ = nullptr;
    d->animationInterval_ = 1.0 / 60;
    d->paused_ = false;
    d->animating_ = true;
    d->endPending_ = false;
    d->ended_ = false;
    d->totalFrames_ = 0;
    d->deltaTime_ = 0;
    d->lastFrameDrawCalls_ = 0;
    d->lastFrameMicros_ = -1;
    d->audioShutdownHook_ = nullptr;
    AppLifecycle::resetForTests();
    AutoreleasePool::current().drain();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      accelerometer_(std::make_unique<Accelerometer>()) {}

Director::~Director() {
    // Anything still registered may call back into the managers while it dies.
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    accelerometer_->removeAllDelegates();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    releaseAndNull(view_);
}

// ---- the surface

void Director::setOpenGLView(GLView* view) {
    assignRetained(view_, view);
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

Point Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Point();
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene: null scene");
    if (!scene) {
        PLATFORM_LOG_ERROR("Director::runWithScene: null scene");
        return;
    }
    if (runningScene_) {
        PLATFORM_LOG_WARN("Director::runWithScene: a scene is running already; replacing it");
    }
    ended_ = false;  // a new run after end()
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene: null scene");
    if (!scene) {
        PLATFORM_LOG_ERROR("Director::replaceScene: null scene");
        return;
    }
    if (scene == runningScene_) {
        PLATFORM_LOG_WARN("Director::replaceScene: %s is running already", scene->describe().c_str());
        return;
    }
    // A later request in the same frame wins over an earlier one.
    assignRetained(nextScene_, scene);
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    Scene* outgoing = runningScene_;
    // A transition tells the outgoing scene itself when its exit starts and
    // ends, provided it is the scene that transition was made to take out.
    auto* transition = dynamic_cast<TransitionScene*>(incoming);
    if (outgoing && !(transition && transition->getOutScene() == outgoing)) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    // The outgoing scene dies here unless a transition holds it.
    runningScene_ = incoming;
    nextScene_ = nullptr;
    if (outgoing) outgoing->release();
    // The incoming scene has entered already when a transition brought it in.
    if (runningScene_ && !runningScene_->isRunning()) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

// ---- the frame loop

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        PLATFORM_LOG_WARN("Director::setAnimationInterval: %f is not a positive interval; ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    lastFrameMicros_ = -1;  // the time away is not a frame step
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    lastFrameMicros_ = -1;
}

// Deferred: end() may come from a callback, a touch handler or a key handler
// with the scene on the stack, so the purge waits for the end of the frame.
void Director::end() {
    endPending_ = true;
}

void Director::purge(bool endView) {
    if (runningScene_) {
        Scene* scene = runningScene_;
        runningScene_ = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    releaseAndNull(nextScene_);
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    accelerometer_->removeAllDelegates();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    if (endView && view_) view_->end();
    endPending_ = false;
    ended_ = true;
}

namespace {
int64_t threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
}  // namespace

void Director::stepFrame(float dt) {
    if (endPending_) purge(true);
    if (ended_) return;
    if (inFrame_) {
        PLATFORM_LOG_ERROR("Director::stepFrame: called from inside a frame; ignored");
        return;
    }
    if (!(dt >= 0)) dt = 0;  // a clock set back, or garbage, is not a step
    inFrame_ = true;
    ++totalFrames_;
    deltaTime_ = dt;
    const int64_t frameStart = threadCpuMicros();

    if (nextScene_) setNextScene();
    for (size_t i = 0; i < frameStartHooks_.size(); ++i)
        frameStartHooks_[i]();
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    lastFrameDrawCalls_ = 0;
    const int64_t drawStart = threadCpuMicros();
    lastUpdateCpuMicros_ = drawStart - frameStart;
    if (renderer_ && !endPending_) {
        renderer_->beginFrame();
        if (runningScene_) runningScene_->visit(renderer_, AffineTransform::identity());
        renderer_->endFrame();
        lastFrameDrawCalls_ = renderer_->getDrawCallCount();
    }
    lastDrawCpuMicros_ = threadCpuMicros() - drawStart;
    inFrame_ = false;
    if (endPending_) purge(true);
    AutoreleasePool::current().drain();
}

void Director::mainLoop() {
    if (!animating_ || ended_) return;
    int64_t now = Clock::nowMicros();
    float dt = 0;
    if (lastFrameMicros_ >= 0 && now > lastFrameMicros_)
        dt = static_cast<float>((now - lastFrameMicros_) / 1e6);
    lastFrameMicros_ = now;
    stepFrame(dt);
}

void Director::addFrameStartHook(FrameStartHook hook) {
    if (hook && std::find(frameStartHooks_.begin(), frameStartHooks_.end(), hook) == frameStartHooks_.end())
        frameStartHooks_.push_back(hook);
}

void Director::runAudioShutdownHook() {
    std::function<void()> hook;
    hook.swap(audioShutdownHook_);
    if (hook) hook();
}

}  // namespace platform
