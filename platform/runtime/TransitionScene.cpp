#include "platform/runtime/TransitionScene.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Log.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/TouchDispatcher.h"

namespace platform {

namespace {
const char* const kTransitionKey = "transition";
TransitionFade::OverlayDrawer s_overlayDrawer = nullptr;
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
    TransitionScene* t = new TransitionScene();
    if (!t->initWithDuration(duration, inScene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene) {
        PLATFORM_LOG_ERROR("TransitionScene: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    if (inScene == running) {
        PLATFORM_LOG_ERROR("TransitionScene: the incoming scene is the running one");
        return false;
    }
    if (inScene->isRunning()) {
        PLATFORM_LOG_ERROR("TransitionScene: the incoming scene is on stage already");
        return false;
    }
    if (dynamic_cast<TransitionScene*>(inScene)) {
        PLATFORM_LOG_ERROR("TransitionScene: the incoming scene is a transition itself");
        return false;
    }
    duration_ = (duration > 0) ? duration : 0;
    assignRetained(inScene_, inScene);
    // With nothing running yet, an empty scene stands in for the outgoing one.
    assignRetained(outScene_, running ? running : Scene::create());
    return true;
}

TransitionScene::~TransitionScene() {
    releaseAndNull(inScene_);
    releaseAndNull(outScene_);
}

float TransitionScene::getProgress() const {
    // Frame steps are floats: within a hair of the end counts as the end.
    if (duration_ <= 0 || elapsed_ + 1e-5f >= duration_) return 1;
    return std::min(1.0f, elapsed_ / duration_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    elapsed_ = 0;
    updateTransition(0);
    getScheduler()->schedule(
        [this](float dt) {
            if (finished_) return;
            elapsed_ += dt;
            float progress = getProgress();
            updateTransition(progress);
            if (progress >= 1) finish();
        },
        this, 0, kRepeatForever, 0, false, kTransitionKey);
}

void TransitionScene::updateTransition(float) {}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    getScheduler()->unschedule(kTransitionKey, this);
    inScene_->setVisible(true);
    outScene_->setVisible(true);
    // Only the transition on screen hands over; one that is itself being
    // replaced must not take the stage back.
    Director* director = Director::getInstance();
    if (director->getRunningScene() == this) director->replaceScene(inScene_);
}

void TransitionScene::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    // Replaced mid-way (by another transition, say): the timeline stops here.
    getScheduler()->unschedule(kTransitionKey, this);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->setDispatchEvents(true);
    outScene_->onExit();
    if (director->getNextScene() == inScene_) {
        inScene_->onEnterTransitionDidFinish();
    } else {
        // Cut short by another scene change: the incoming scene never runs, so
        // it leaves too instead of staying half entered.
        PLATFORM_LOG_DEBUG("TransitionScene: interrupted before %s took over", inScene_->describe().c_str());
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The outgoing scene's actions and timers go with it.
    outScene_->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    Scene::visit(renderer, parentToWorld);
    if (inSceneOnTop_) {
        outScene_->visit(renderer, parentToWorld);
        inScene_->visit(renderer, parentToWorld);
    } else {
        inScene_->visit(renderer, parentToWorld);
        outScene_->visit(renderer, parentToWorld);
    }
}

std::string TransitionScene::describe() const {
    return "<TransitionScene duration=" + std::to_string(duration_) + ">";
}

// ---- fade

TransitionFade* TransitionFade::create(float duration, Scene* inScene) {
    return create(duration, inScene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* inScene, const Color3B& color) {
    TransitionFade* t = new TransitionFade();
    if (!t->initWithDuration(duration, inScene, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* inScene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, inScene)) return false;
    fadeColor_ = color;
    return true;
}

void TransitionFade::setOverlayDrawer(OverlayDrawer drawer) {
    s_overlayDrawer = drawer;
}

void TransitionFade::updateTransition(float progress) {
    // Up to the colour over the first half, back down over the second; the
    // scenes swap at the midpoint, hidden under the full overlay.
    if (progress < 0.5f) {
        fadeAlpha_ = progress * 2;
        outScene_->setVisible(true);
        inScene_->setVisible(false);
    } else {
        fadeAlpha_ = std::max(0.0f, 2 - progress * 2);
        outScene_->setVisible(false);
        inScene_->setVisible(true);
    }
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    TransitionScene::visit(renderer, parentToWorld);
    if (renderer && !finished_) drawFade(renderer, fadeAlpha_);
}

void TransitionFade::drawFade(Renderer* renderer, float alpha) {
    if (s_overlayDrawer) s_overlayDrawer(renderer, fadeColor_, alpha);
}

}  // namespace platform
