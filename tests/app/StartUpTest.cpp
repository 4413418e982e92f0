/*
 * Runs the application's start-up from the surface-created entry point and checks the director,
 * the recorded host calls and the recorded audio calls afterwards. The first surface with pixels
 * builds the view and the application; a later one takes the restore path instead. Tests move time
 * forward with runFor to reach the splash's fade and the launch timer at two seconds. The splash's
 * next-scene factory is set through a static call, so the test that installs its own puts null
 * back.
 */
#include "game/Welcome.h"
#include "platform/render/GLView.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"
#include "tests/app/AppFixture.h"

namespace {

using Call = platform::RecordingHostChannel::Call;
using Kind = platform::RecordingHostChannel::Kind;

// Frame and design size have the same shape here: 2048 / 1024 gives a scale of 2, and 1536 / 2
// shows exactly the 768 design points, hence a corner scale of 1.
TEST_F(AppTest, FirstSurfaceStartsTheApplication) {
    velmoraRenderSurfaceCreated(1536, 2048);
    platform::Director* director = platform::Director::getInstance();
    platform::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), platform::Size(1536, 2048));
    EXPECT_EQ(view->getDesignResolutionSize(), platform::Size(768, 1024));
    EXPECT_EQ(view->getResolutionPolicy(), platform::ResolutionPolicy::FullHeight);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(TO_SCALE_WIDTH, 1.0f);
    ASSERT_NE(GameApplication::getInstance(), nullptr);
    EXPECT_TRUE(QZUtils::isStarted());
    EXPECT_EQ(QZUtils::s_effectVector, Common::soundFiles());
    // Compares the whole list, so one extra host call during start-up fails the test as surely as
    // a missing one.
    EXPECT_EQ(host_.calls(), (std::vector<Call>{{Kind::Void, 14, 0, ""}}))
        << "surface ready, nothing else yet";
}

// With the height fitted, the visible width is the frame width divided by height / 1024, and the
// scale is that width over 768, capped at 1. For 1080x2400 this is 1080 / 2.34375 = 460.8 points,
// so 0.6.
TEST_F(AppTest, VisibleWidthGivesTheCornerScale) {
    const struct {
        int width, height;
        float scale;
    } screens[] = {
        {1536, 2048, 1.0f},                              // exactly 3:4
        {2048, 1024, 1.0f},                              // wider: all of it between bars
        {1080, 2400, 1080.0f / (768 * 2400.0f / 1024)},  // narrower: less than 768 points visible
    };
    for (const auto& s : screens) {
        // A surface that arrives while the application exists is a restore, so every size needs a
        // start-up of its own.
        endProcess();
        freshProcess();
        velmoraRenderSurfaceCreated(s.width, s.height);
        EXPECT_NEAR(TO_SCALE_WIDTH, s.scale, 1e-5) << s.width << "x" << s.height;
    }
}

TEST_F(AppTest, SurfaceWithoutPixelsIsIgnored) {
    platform::ScopedLogCapture log;
    // One bad side at a time, zero and negative, with the other side valid.
    for (auto size : {std::pair<int, int>{0, 1024}, {768, -1}})
        velmoraRenderSurfaceCreated(size.first, size.second);
    EXPECT_EQ(GameApplication::getInstance(), nullptr);
    EXPECT_EQ(platform::Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(host_.count(), 0u);
    EXPECT_EQ(log->countContaining("surface without pixels"), 2u);
    velmoraRenderSurfaceCreated(768, 1024);  // a real one later still starts the game
    EXPECT_NE(GameApplication::getInstance(), nullptr);
}

// Kept to compare addresses later; it holds no reference to the scene.
platform::Scene* s_builtNext = nullptr;
platform::Scene* buildNext() {
    s_builtNext = platform::Scene::create();
    return s_builtNext;
}

TEST_F(AppTest, SplashFadesToTheTitleSceneAtOnce) {
    Splash::setNextSceneFactory(nullptr);  // what the start-up installs
    velmoraRenderSurfaceCreated(1536, 2048);
    platform::Director* director = platform::Director::getInstance();
    // One frame is enough for the splash to ask for the fade and far too short to finish it, so
    // the transition is still the director's next scene.
    runFor(1.0 / 60);
    ASSERT_NE(director->getRunningScene(), nullptr);
    auto* fade = dynamic_cast<platform::TransitionFade*>(director->getNextScene());
    ASSERT_NE(fade, nullptr) << "the fade is asked for in the splash's first frame";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    platform::Scene* title = fade->getInScene();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Welcome*>(title->getChildren()[0]), nullptr);
    // One second outlasts the half-second fade, after which the title scene itself must be
    // running, no longer wrapped in the transition.
    runFor(1.0);
    EXPECT_EQ(director->getRunningScene(), title);
}

TEST_F(AppTest, SplashUsesTheInstalledNextScene) {
    Splash::setNextSceneFactory(&buildNext);
    velmoraRenderSurfaceCreated(1536, 2048);
    runFor(1.0);
    Splash::setNextSceneFactory(nullptr);
    EXPECT_EQ(platform::Director::getInstance()->getRunningScene(), s_builtNext);
}

int s_restores = 0;
void countRestore() {
    ++s_restores;
}

class ForegroundObserver : public platform::Ref {
public:
    ForegroundObserver() = default;
    void onForeground(platform::Ref*) { ++seen; }
    int seen = 0;
};

TEST_F(AppTest, LaterSurfacesRestoreInsteadOfStartingAgain) {
    velmoraRenderSurfaceCreated(1536, 2048);
    GameApplication* app = GameApplication::getInstance();
    // The counter is a global, so it starts from zero here whatever ran before.
    s_restores = 0;
    setSurfaceRestorer(&countRestore);
    ForegroundObserver observer;
    platform::NotificationCenter::getInstance()->addObserver(
        &observer, notification_selector(ForegroundObserver::onForeground), kComeToForegroundNotification,
        nullptr);
    // Drops the preloads of the first start-up; the count further down then covers the second
    // surface alone.
    audio_.clear();

    velmoraRenderSurfaceCreated(1536, 2048);
    EXPECT_EQ(GameApplication::getInstance(), app);
    EXPECT_EQ(s_restores, 1);
    EXPECT_EQ(observer.seen, 1);
    EXPECT_EQ(audio_.count("preloadEffect"), 0u) << "no second start-up";
    EXPECT_EQ(hostCalls(14), 2u) << "every surface ends with action 14";
    // The observer lives on the stack and must be unregistered before it goes out of scope. The
    // checks above are EXPECTs, so a failed one still reaches this line.
    platform::NotificationCenter::getInstance()->removeObserver(&observer, kComeToForegroundNotification);
}

// The clock stands at 1.9 s, then 2.1 s, then 7.1 s. Three calls, 21, 22 and 41, arrive in that
// order between the first two stops, and none follow up to the third.
TEST_F(AppTest, SessionStartAsksTheHostTwoSecondsAfterLaunch) {
    velmoraRenderSurfaceCreated(1536, 2048);
    runFor(1.9);
    EXPECT_EQ(host_.count(), 1u) << "only action 14 so far";
    runFor(0.2);
    std::vector<Call> calls = host_.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], (Call{Kind::Void, 21, 0, ",1,VELMORA2026KID"}));
    EXPECT_EQ(calls[2].action, 22);
    EXPECT_EQ(calls[2].argument,
              ",If you like this game please rate it to keep free updates coming. Thanks!,"
              "market://details?id=com.velmora.salon,0");
    EXPECT_EQ(calls[3], (Call{Kind::Void, 41, 0, "a3f9c1e07b2d684"}));
    runFor(5);
    EXPECT_EQ(host_.count(), 4u) << "once only";
}

TEST_F(AppTest, FirstRunAfterInstallIsClearedTwoSecondsInAndStaysCleared) {
    auto stored = [] {
        // The default is true, so a key that was not written reads as true, and a false can come
        // only from a stored value.
        return platform::UserDefault::getInstance()->getBoolForKey("isFirstRunAfterInstall", true);
    };
    velmoraRenderSurfaceCreated(1536, 2048);
    EXPECT_TRUE(stored());
    runFor(2.1);
    EXPECT_FALSE(stored());
    relaunch();
    EXPECT_FALSE(stored()) << "kept in the settings file";
    // The second launch passes its own two-second mark too, and must not turn the setting back on.
    runFor(2.1);
    EXPECT_FALSE(stored());
}

TEST_F(AppTest, DestroyingTheApplicationEndsTheAudioFirst) {
    velmoraRenderSurfaceCreated(1536, 2048);
    audio_.clear();
    GameApplication::destroyInstance();
    EXPECT_EQ(audio_.count("end"), 1u);
    EXPECT_EQ(GameApplication::getInstance(), nullptr);
    // Three seconds is past the launch timer's two, and action 21 is the first call that timer
    // leads to, so its absence shows the timer went with the application.
    runFor(3);  // the destroyed timer is no longer scheduled
    EXPECT_EQ(hostCalls(21), 0u);
}

}  // namespace
