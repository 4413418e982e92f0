#include "app/GameApplication.h"

#include "app/ScreenScale.h"
#include "app/Splash.h"
#include "game/Common.h"
#include "game/Haircut.h"
#include "game/Welcome.h"
#include "layout/QZLayerJsonPreload.h"
#include "platform/audio/AudioEngine.h"
#include "platform/data/UserDefault.h"
#include "platform/render/GLView.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

namespace {
GameApplication* s_application = nullptr;

// Whoever notices the app leaving or coming back (the phone's activity, the desktop
// window, a headless script) reaches the one application through these.
void toBackground() {
    if (s_application) s_application->applicationDidEnterBackground();
}
void toForeground() {
    if (s_application) s_application->applicationWillEnterForeground();
}
}  // namespace

GameApplication* GameApplication::create(platform::GLView* view) {
    if (!s_application) s_application = new GameApplication(view);
    return s_application;
}

GameApplication* GameApplication::getInstance() {
    return s_application;
}

void GameApplication::destroyInstance() {
    delete s_application;
    s_application = nullptr;
}

GameApplication::GameApplication(platform::GLView* view) {
    platform::assignRetained(view_, view);
    platform::AppLifecycle::setHandlers(&toBackground, &toForeground);
}

GameApplication::~GameApplication() {
    platform::AppLifecycle::setHandlers(nullptr, nullptr);
    // Sound stops before anything it plays from goes away.
    platform::Director::getInstance()->runAudioShutdownHook();
    platform::AudioEngine::endShared();
    // The worker stops before the caches it fills go.
    QZLayerJsonPreload::destroyInstance();
    // The timer dies with this object: the scheduler must not keep it.
    platform::Director::getInstance()->getScheduler()->unscheduleAllForTarget(&sessionTimer_);
    platform::releaseAndNull(view_);
    // Quitting: whatever the settings writer still holds reaches the disk first.
    platform::UserDefault::getInstance()->flushAndWait();
}

void GameApplication::installOpeningScene() {
    // The splash hands over to the title scene unless something else was installed first.
    if (!Splash::getNextSceneFactory()) {
        Splash::setNextSceneFactory(&Welcome::scene);
        Splash::setNextScenePictures(&Welcome::openingPictures);
    }
}

void GameApplication::run() {
    if (launched_) return;
    launched_ = true;
    applicationDidFinishLaunching();
}

bool GameApplication::applicationDidFinishLaunching() {
    platform::Director* director = platform::Director::getInstance();
    if (view_) {
        director->setOpenGLView(view_);
        view_->setDesignResolutionSize(kDesignWidth, kDesignHeight, kDesignPolicy);
    } else {
        qzLog("applicationDidFinishLaunching", "no GL view");
    }
    TO_SCALE_WIDTH = director->getVisibleSize().width / kDesignWidth;
    director->setAnimationInterval(1.0 / 60);
    // Layouts and skeletons are read on the preloader's worker from here on, not on
    // the rendering thread.
    QZLayerJsonPreload::getInstance();
    installOpeningScene();
    // A pet chosen on the wheel opens a new salon for it.
    Welcome::setSalonSceneFactory([]() { return Haircut::scene(nullptr); });
    if (platform::Scene* splash = Splash::scene())
        director->runWithScene(splash);
    else
        qzLog("applicationDidFinishLaunching", "no splash scene");
    // The session callback comes 2 s later, after the bridge has been started below.
    sessionTimer_.sessionStart();
    Common::loadEffect();
    QZUtils::start();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    platform::Director* director = platform::Director::getInstance();
    director->stopAnimation();
    director->pause();
    QZUtils::pauseMusic();
    backgroundTime_ = QZUtils::millisecond();
    // The system may end a background app without a word: the settings go to disk now.
    platform::UserDefault::getInstance()->flushAndWait();
}

void GameApplication::applicationWillEnterForeground() {
    platform::Director* director = platform::Director::getInstance();
    director->resume();
    director->startAnimation();
    Common::loadEffect();
    QZUtils::resumeMusic();
    // A clock set back while away gives a negative time: the old session goes on.
    int64_t elapsed = QZUtils::millisecond() - backgroundTime_;
    if (elapsed > kNewSessionAfterMillis - 1)
        sessionTimer_.sessionResume();
    else
        qzLog("applicationWillEnterForeground",
              "session resume less than:", static_cast<int>(kNewSessionAfterMillis));
}
