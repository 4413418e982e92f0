// The director's frame: scene changes (plain and through a fade, including one
// cut short), pause, end, the clock-driven main loop, the window geometry; and
// the small dispatchers it owns (keypad, accelerometer, notifications).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLView.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"
#include "tests/support/DesignView.h"

using namespace platform;

namespace {

// Steps the Director singleton one frame at a time and compares a shared text log with an expected
// list. Scenes append to g_log from their lifecycle hooks and their destructor, so both the order
// of the hooks and the moment the last reference goes can be read from it. The fixture installs a
// design view before a test and resets the director afterwards; a scene change asked for in
// between takes effect when frames() steps the next frame. The tests at the end use no director:
// they build a keypad and an accelerometer on the stack, or share the NotificationCenter
// singleton, which they empty before leaving because it outlives their local observers.
constexpr float kStep = 1.0f / 60;
// Scenes and key listeners write here without clearing it. A test clears it after its setup frames
// when it wants to compare the later entries alone.
std::vector<std::string> g_log;

// Each hook logs before it calls the base class, so anything the base sets off in turn appears
// after the hook's own entry.
class RecordingScene : public Scene {
public:
    // The new scene's single reference is handed to the autorelease pool. Unless something retains
    // the scene, the next drain destroys it, so a test has to pass it on before it steps a frame.
    static RecordingScene* create(const std::string& name) {
        RecordingScene* s = new RecordingScene(name);
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        g_log.push_back(name_ + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_log.push_back(name_ + ".enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_log.push_back(name_ + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_log.push_back(name_ + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        g_log.push_back(name_ + ".cleanup");
        Scene::cleanup();
    }
    // Counts the call and leaves the base out, so drawing a scene here needs nothing from the
    // renderer.
    void draw(Renderer*, const AffineTransform&) override { ++draws; }
    void tick(float) { g_log.push_back(name_ + ".tick"); }
    // This entry shows when the last reference was dropped, and so whether a scene outlived the
    // one that followed it.
    ~RecordingScene() override { g_log.push_back(name_ + ".dead"); }
    int draws = 0;

private:
    explicit RecordingScene(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

class CountingRenderer : public Renderer {
public:
    void beginFrame() override { ++begun; }
    void endFrame() override { ++ended; }
    // Derived from the frames begun and not reset between them: after three frames it gives 6, a
    // value that cannot be mistaken for the frame count itself.
    unsigned getDrawCallCount() const override { return static_cast<unsigned>(begun) * 2; }
    int begun = 0;
    int ended = 0;
};

// Records the overlay's opacity each frame it is drawn.
class RecordingFade : public TransitionFade {
public:
    // A refused init is deleted directly, because the object has not reached the pool yet;
    // autoreleasing it first would free it twice.
    static RecordingFade* create(float duration, Scene* in) {
        RecordingFade* t = new RecordingFade();
        if (!t->initWithDuration(duration, in)) {
            delete t;
            return nullptr;
        }
        t->autorelease();
        return t;
    }
    // Borrowed, and null when nothing is to be recorded. The vector must live as long as the fade
    // can still be drawn.
    std::vector<float>* alphas = nullptr;

protected:
    // Records first and then forwards, so the real overlay drawing is exercised as well.
    void drawFade(Renderer* renderer, float alpha) override {
        if (alphas) alphas->push_back(alpha);
        TransitionFade::drawFade(renderer, alpha);
    }
};

using Log = std::vector<std::string>;

class DirectorTest : public ::testing::Test {
protected:
    // The view has to be installed for each test, since a reset leaves the director without one.
    // The geometry tests rely on its 768x1024 design size.
    void SetUp() override {
        g_log.clear();
        director_ = Director::getInstance();
        testsupport::useDesignView();
    }
    // The log is cleared last because draining the pool and resetting the director can both
    // destroy scenes, which add entries of their own. The wall clock is restored here for the test
    // that switches to a manual one.
    void TearDown() override {
        pool_.drain();
        Director::resetForTests();
        Clock::useWall();
        g_log.clear();
    }
    // The step is passed in directly, so no clock has to be set: 30 calls make half a second of
    // scene time.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director_->stepFrame(kStep);
    }
    // Takes the objects that a test body autoreleases. Stepping a frame drains the pool too, so a
    // pointer kept across frames() needs another owner.
    AutoreleasePool pool_;
    Director* director_ = nullptr;
};

TEST_F(DirectorTest, SceneGeometryFollowsTheDesignSize) {
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(768, 1024));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getAnchorPoint(), Point(0.5f, 0.5f));
    // With the anchor ignored for positioning, the centre anchor does not shift the scene: its own
    // origin stays at the world origin.
    EXPECT_EQ(scene->convertToWorldSpace(Point()), Point());

    // A square window: the design's width fits, the height is cropped.
    director_->getOpenGLView()->setFrameSize(1024, 1024);
    EXPECT_EQ(director_->getWinSize(), Size(768, 1024));
    // The scale is 1024/768, so 1024 pixels of height show 768 design points. The 256 points that
    // do not fit are split evenly, which puts the visible origin 128 up.
    EXPECT_EQ(director_->getVisibleSize(), Size(768, 768));
    EXPECT_EQ(director_->getVisibleOrigin(), Point(0, 128));
}

TEST_F(DirectorTest, FullHeightCropsTheSidesOfTallFramesAndPutsBarsBesideWideOnes) {
    const struct {
        float frameWidth, frameHeight;
        Size visible;
        Point origin;
        // The scale is the frame height over 1024. For 1080x2400 that is 2.34375, so 1080/2.34375
        // = 460.8 points are visible, the origin is (768 - 460.8)/2 = 153.6, and the viewport
        // starts at (1080 - 1800)/2 = -360. For 1920x1080 the design is 810 pixels wide, which
        // leaves (1920 - 810)/2 = 555 on the left.
        float scale, marginX;  // pixels a design point takes; the viewport's left edge
    } cases[] = {
        {768, 1024, Size(768, 1024), Point(0, 0), 1, 0},                     // the design itself
        {1536, 2048, Size(768, 1024), Point(0, 0), 2, 0},                    // the same shape
        {1080, 2400, Size(460.8f, 1024), Point(153.6f, 0), 2.34375f, -360},  // tall: the sides cut
        {1024, 1024, Size(768, 1024), Point(0, 0), 1, 128},                  // square: bars
        {1920, 1080, Size(768, 1024), Point(0, 0), 1.0546875f, 555},         // landscape: bars
    };
    GLView* view = director_->getOpenGLView();
    // Replaces the policy that the fixture's view came with. It is set once, and each setFrameSize
    // below must recompute the geometry from it.
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::FullHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        view->setFrameSize(c.frameWidth, c.frameHeight);
        EXPECT_EQ(director_->getWinSize(), Size(768, 1024));
        EXPECT_NEAR(director_->getVisibleSize().width, c.visible.width, 1e-3f);
        EXPECT_NEAR(director_->getVisibleSize().height, c.visible.height, 1e-3f);
        EXPECT_NEAR(director_->getVisibleOrigin().x, c.origin.x, 1e-3f);
        EXPECT_NEAR(director_->getVisibleOrigin().y, c.origin.y, 1e-3f);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_NEAR(view->getViewPortRect().origin.x, c.marginX, 1e-3f);
        // The visible area's corners are the window's corners (or the bars' inner edges).
        const Point lowLeft = view->windowToDesign(std::max(0.0f, c.marginX), c.frameHeight);
        // A negative margin lies outside the window, so the probe is clamped to pixel 0: with
        // -360, 360/2.34375 gives 153.6 design points. The window's y runs downwards, which is why
        // frameHeight maps to design y 0.
        EXPECT_NEAR(lowLeft.x, c.origin.x, 1e-3f);
        EXPECT_NEAR(lowLeft.y, 0, 1e-3f);
    }
}

TEST_F(DirectorTest, ReplacingAScenePlainlyRunsTheHooksInOrderAtTheNextFrame) {
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    // runWithScene only queues the scene. Code that asks for the running scene straight after it
    // still gets the old answer, here null.
    EXPECT_EQ(director_->getRunningScene(), nullptr);  // at the next frame
    frames(1);
    EXPECT_EQ(director_->getRunningScene(), a);
    EXPECT_EQ(g_log, (Log{"a.enter", "a.enterDone"}));

    g_log.clear();
    director_->replaceScene(RecordingScene::create("b"));
    frames(1);
    // The outgoing scene is cleaned up and destroyed before the new one enters. The two never
    // overlap in a plain replacement, and the pointer a dangles from here on.
    EXPECT_EQ(g_log, (Log{"a.exitStart", "a.exit", "a.cleanup", "a.dead", "b.enter", "b.enterDone"}));
}

TEST_F(DirectorTest, FadeTransitionHookOrderAndOverlay) {
    CountingRenderer renderer;
    // The fade is drawn only when a renderer is set, so the draw counts and alphas below depend on
    // this call.
    director_->setRenderer(&renderer);
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    RecordingScene* b = RecordingScene::create("b");
    std::vector<float> alphas;
    RecordingFade* fade = RecordingFade::create(0.5f, b);
    ASSERT_NE(fade, nullptr);
    fade->alphas = &alphas;
    EXPECT_EQ(fade->getFadeColor(), Color3B::black());
    director_->replaceScene(fade);
    g_log.clear();

    frames(1);  // the transition starts
    // Only the opening halves of the two changes have run: a knows that it is leaving and b has
    // entered. a.exit and b.enterDone wait for the end of the fade.
    EXPECT_EQ(g_log, (Log{"a.exitStart", "b.enter"}));
    // Touches are off while two scenes are on stage, and must come back on however the transition
    // ends.
    EXPECT_FALSE(director_->getTouchDispatcher()->isDispatchEvents());
    int aDrawsBefore = a->draws;

    frames(29);  // 30 steps of 1/60 s: the fade is over at the end of this frame
    // 30 steps of 1/60 s use up the 0.5 s, yet the fade is still the running scene: the change it
    // asks for is applied at the start of the next frame, like any other.
    EXPECT_EQ(g_log, (Log{"a.exitStart", "b.enter"}));
    EXPECT_EQ(director_->getRunningScene(), fade);
    EXPECT_GT(a->draws, aDrawsBefore);  // the outgoing scene shows in the first half
    EXPECT_GT(b->draws, 0);             // the incoming one in the second

    frames(1);  // the director takes the incoming scene
    // Unlike in a plain replacement, a lives until b has fully entered, because both had to be
    // there to be drawn. Its cleanup and destruction come last.
    EXPECT_EQ(g_log, (Log{"a.exitStart", "b.enter", "a.exit", "b.enterDone", "a.cleanup", "a.dead"}));
    EXPECT_EQ(director_->getRunningScene(), b);
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(director_->getTouchDispatcher()->isDispatchEvents());

    // The overlay rises to opaque halfway and falls back.
    ASSERT_GE(alphas.size(), 29u);
    // The size check above must be fatal: on an empty vector peak would be end() and could not be
    // read. Both sorted ranges accept equal neighbours, and the tolerance on the peak allows for
    // sampling once a frame.
    auto peak = std::max_element(alphas.begin(), alphas.end());
    EXPECT_NEAR(*peak, 1.0f, 0.05f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), peak));
    EXPECT_TRUE(std::is_sorted(peak, alphas.end(), std::greater<float>()));
    // Begin and end must pair up across the change of scene as well.
    EXPECT_EQ(renderer.begun, renderer.ended);
}

// With no scene running there is nothing to take out, so only a's hooks appear. A zero duration
// still costs two frames: a enters in the first and becomes the running scene in the second.
TEST_F(DirectorTest, FadeAsTheFirstSceneAndWithZeroDuration) {
    RecordingScene* a = RecordingScene::create("a");
    director_->replaceScene(TransitionFade::create(0, a));
    frames(1);
    EXPECT_EQ(g_log, (Log{"a.enter"}));
    frames(1);
    EXPECT_EQ(director_->getRunningScene(), a);
    EXPECT_EQ(g_log, (Log{"a.enter", "a.enterDone"}));
}

TEST_F(DirectorTest, TransitionCutShortLetsBothScenesLeave) {
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    director_->replaceScene(TransitionFade::create(1.0f, RecordingScene::create("b")));
    // Five frames of a sixty-frame fade: both scenes are on stage and b has entered without being
    // told that its entry finished.
    frames(5);
    g_log.clear();
    director_->replaceScene(RecordingScene::create("c"));
    frames(1);
    // a was told that its exit began when the fade started, so only a.exit is left for it. b gets
    // the full exit pair although it never received b.enterDone, so a scene must not count on that
    // hook having run before it leaves.
    EXPECT_EQ(g_log, (Log{"a.exit", "b.exitStart", "b.exit", "b.cleanup", "a.cleanup", "b.dead", "a.dead",
                          "c.enter", "c.enterDone"}));
    EXPECT_TRUE(director_->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, FadeStartedDuringAFadeWinsAndTheFirstOneStops) {
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    RecordingScene* b = RecordingScene::create("b");
    director_->replaceScene(TransitionFade::create(0.5f, b));
    frames(10);
    // b is entering already: it cannot be the target of a second transition.
    {
        ScopedLogCapture log;
        // The refusal gives back null and logs one line, and the fade in progress carries on.
        EXPECT_EQ(TransitionFade::create(0.5f, b), nullptr);
        EXPECT_EQ(log->count(), 1u);
    }
    RecordingScene* c = RecordingScene::create("c");
    // The outgoing scene here is the first fade itself, with a and b inside it.
    director_->replaceScene(TransitionFade::create(0.5f, c));
    g_log.clear();
    frames(60);  // long enough for both fades to have ended
    EXPECT_EQ(director_->getRunningScene(), c);
    // c enters while a and b are both still alive, and the two leave with the fade that holds
    // them. b never gets b.enterDone, and the first fade, whose time also runs out within these
    // frames, does not bring b back as the running scene.
    EXPECT_EQ(g_log, (Log{"c.enter", "a.exit", "b.exitStart", "b.exit", "b.cleanup", "c.enterDone",
                          "a.cleanup", "b.dead", "a.dead"}));
    EXPECT_TRUE(director_->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, StaleTransitionStillTakesTheRunningSceneOut) {
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    // Made while a runs, used only after another scene replaced a.
    RecordingScene* c = RecordingScene::create("c");
    TransitionFade* stale = TransitionFade::create(0.2f, c);
    // The next frame drains the pool, which would destroy the unused transition without this extra
    // reference.
    stale->retain();
    director_->replaceScene(RecordingScene::create("b"));
    frames(1);
    g_log.clear();
    director_->replaceScene(stale);
    stale->release();
    // The fade needs 12 frames for its 0.2 s, so 20 leave room for it to start and for the final
    // change of scene.
    frames(20);
    EXPECT_EQ(director_->getRunningScene(), c);
    // The outgoing scene is the one running when the transition starts, not the one that ran when
    // it was created. Taking the earlier one would leave b on stage with no exit.
    EXPECT_EQ(g_log.front(), "b.exitStart");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "b.dead"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "c.enterDone"), g_log.end());
}

TEST_F(DirectorTest, BadTransitionsAreRefused) {
    ScopedLogCapture log;
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(0.5f, a), nullptr);  // already running
    Scene* b = Scene::create();
    // The inner fade is created normally; the outer one is refused because its target is itself a
    // transition. Four create calls therefore give three log lines.
    EXPECT_EQ(TransitionFade::create(0.5f, TransitionFade::create(0.5f, b)), nullptr);
    EXPECT_EQ(log->count(), 3u);
}

TEST_F(DirectorTest, PauseStopsScheduledWorkButFramesGoOn) {
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    a->schedule(schedule_selector(RecordingScene::tick));
    g_log.clear();
    director_->pause();
    frames(3);
    EXPECT_TRUE(g_log.empty());
    // One frame before the pause and three during it: paused frames are still counted.
    EXPECT_EQ(director_->getTotalFrames(), 4u);
    director_->resume();
    frames(1);
    // A single tick, so the three paused frames are not made up for after resuming.
    EXPECT_EQ(g_log, (Log{"a.tick"}));
}

TEST_F(DirectorTest, EndFromACallbackFinishesTheFrameThenPurges) {
    struct Ender : Ref {
        void fire(float) { Director::getInstance()->end(); }
    };
    Ender* ender = new Ender();
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    // Registered before a's tick, so end() is called first within the frame. The selector overload
    // taking a target, an interval and a paused flag is used, with interval 0 meaning each frame.
    director_->getScheduler()->scheduleSelector(static_cast<SEL_SCHEDULE>(&Ender::fire), ender, 0, false);
    a->schedule(schedule_selector(RecordingScene::tick));
    g_log.clear();
    frames(1);
    // a.tick comes after the call to end() and before the exit hooks: the rest of the frame runs
    // normally and the purge waits until it is over. Purging at once would destroy targets that
    // the scheduler is still walking through.
    EXPECT_EQ(g_log, (Log{"a.tick", "a.exitStart", "a.exit", "a.cleanup", "a.dead"}));
    EXPECT_TRUE(director_->isEnded());
    EXPECT_EQ(director_->getRunningScene(), nullptr);
    EXPECT_EQ(ender->getReferenceCount(), 1u);  // its timer went with the purge
    uint64_t total = director_->getTotalFrames();
    frames(3);
    // Once ended, further steps do nothing, not even count.
    EXPECT_EQ(director_->getTotalFrames(), total);
    ender->release();
}

TEST_F(DirectorTest, MainLoopReadsTheClockAndSkipsTimeAway) {
    // Time now moves only through the advance calls, which makes each delta predictable.
    Clock::useManual(1000);
    director_->runWithScene(Scene::create());
    director_->mainLoop();
    EXPECT_EQ(director_->getDeltaTime(), 0.0f);  // the first frame has no step
    Clock::advanceMicros(16667);
    director_->mainLoop();
    EXPECT_NEAR(director_->getDeltaTime(), 0.016667f, 1e-6f);

    // While stopped, mainLoop returns without counting a frame, although the clock has moved on by
    // five seconds.
    director_->stopAnimation();
    uint64_t total = director_->getTotalFrames();
    Clock::advanceMillis(5000);
    director_->mainLoop();
    EXPECT_EQ(director_->getTotalFrames(), total);
    // Restarting makes the next frame a first one again, with a step of zero. Otherwise actions
    // and timers would jump by the five seconds away.
    director_->startAnimation();
    director_->mainLoop();
    EXPECT_EQ(director_->getDeltaTime(), 0.0f);  // the time away is not one long frame

    Clock::advanceMillis(-100);  // a clock set back
    director_->mainLoop();
    // A negative step is reported as zero, so scheduled work never runs backwards.
    EXPECT_EQ(director_->getDeltaTime(), 0.0f);
}

TEST_F(DirectorTest, RendererFramesWrapTheRunningScene) {
    CountingRenderer renderer;
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(2);
    EXPECT_EQ(a->draws, 0);  // no renderer, no drawing
    director_->setRenderer(&renderer);
    frames(3);
    // The two frames stepped before the renderer was set do not count.
    EXPECT_EQ(renderer.begun, 3);
    EXPECT_EQ(renderer.ended, 3);
    EXPECT_EQ(a->draws, 3);
    // Three frames begun, times two in CountingRenderer, gives 6.
    EXPECT_EQ(director_->getLastFrameDrawCalls(), 6u);  // what the renderer counted in the last frame
}

TEST_F(DirectorTest, FrameDrainsTheAutoreleasePool) {
    director_->runWithScene(Scene::create());
    frames(1);
    struct Probe : Ref {
        // Points at a local of the test, so the probe has to die before the test returns.
        bool* dead;
        explicit Probe(bool* d) : dead(d) {}
        ~Probe() override { *dead = true; }
    };
    bool dead = false;
    (new Probe(&dead))->autorelease();
    frames(1);
    // The pool held the probe's only reference, so its destruction proves that the frame drained
    // the pool.
    EXPECT_TRUE(dead);
}

TEST_F(DirectorTest, ResetEmptiesTheManagersButKeepsTheirAddresses) {
    RecordingScene* a = RecordingScene::create("a");
    director_->runWithScene(a);
    frames(1);
    a->schedule(schedule_selector(RecordingScene::tick));
    struct Plain : TouchDelegate {
    } plain;
    // The delegate is a local object, so the dispatcher must have let go of it by the time the
    // test returns.
    director_->getTouchDispatcher()->addTargetedDelegate(&plain, 0, false);
    director_->pause();
    Scheduler* scheduler = director_->getScheduler();
    TouchDispatcher* touches = director_->getTouchDispatcher();

    // Called with a scene running, a timer scheduled, a delegate registered and the director
    // paused, so that each kind of state has something to lose. TearDown resets again, so a reset
    // must also work on an empty director.
    Director::resetForTests();
    EXPECT_EQ(Director::getInstance(), director_);
    // Code that keeps a manager's pointer across a reset depends on the address staying the same;
    // only the contents go.
    EXPECT_EQ(director_->getScheduler(), scheduler);
    EXPECT_EQ(director_->getTouchDispatcher(), touches);
    EXPECT_FALSE(touches->isRegistered(&plain));
    EXPECT_EQ(director_->getRunningScene(), nullptr);
    EXPECT_EQ(director_->getOpenGLView(), nullptr);
    EXPECT_FALSE(director_->isPaused());
    EXPECT_EQ(director_->getTotalFrames(), 0u);
    // A reset takes the running scene out through the usual exit hooks and does not simply drop
    // it.
    EXPECT_EQ(g_log, (Log{"a.enter", "a.enterDone", "a.exitStart", "a.exit", "a.cleanup", "a.dead"}));
}

TEST_F(DirectorTest, AudioShutdownHookRunsOnce) {
    int calls = 0;
    director_->setAudioShutdownHook([&] { ++calls; });
    director_->runAudioShutdownHook();
    director_->runAudioShutdownHook();
    // The first run uses the hook up, so the second finds nothing to call. The lambda refers to a
    // local of this test.
    EXPECT_EQ(calls, 1);
}

// ---- the small dispatchers

struct KeyListener : KeypadDelegate, AccelerometerDelegate {
    void keyBackClicked() override { g_log.push_back(name + ".back"); }
    void keyMenuClicked() override { g_log.push_back(name + ".menu"); }
    void didAccelerate(const Acceleration& a) override {
        // The cast cuts towards zero, so x = 0.5 is logged as tilt5.
        g_log.push_back(name + ".tilt" + std::to_string(static_cast<int>(a.x * 10)));
        last = a;
    }
    std::string name;
    // Holds a copy of the last reading, so that it can be compared after delivery.
    Acceleration last;
    std::function<void()> then;
};

TEST(KeypadAndAccelerometer, DeliverToEveryoneRegisteredAndToleratesRemovalDuringDelivery) {
    g_log.clear();
    KeypadDispatcher keypad;
    Accelerometer accel;
    KeyListener a, b;
    a.name = "a";
    b.name = "b";
    // The result tells whether anyone was there to receive the key; with no delegate it is false.
    EXPECT_FALSE(keypad.dispatchKey(KeypadKey::Back));
    keypad.addDelegate(&a);
    keypad.addDelegate(&b);
    keypad.addDelegate(&a);  // once only
    EXPECT_TRUE(keypad.dispatchKey(KeypadKey::Back));
    keypad.dispatchKey(KeypadKey::Menu);
    EXPECT_EQ(g_log, (Log{"a.back", "b.back", "a.menu", "b.menu"}));
    keypad.removeDelegate(&a);
    g_log.clear();
    keypad.dispatchKey(KeypadKey::Back);
    EXPECT_EQ(g_log, (Log{"b.back"}));

    accel.addDelegate(&a);
    accel.addDelegate(&b);
    g_log.clear();
    accel.update(0.5, -0.2, -1, 12.5);
    EXPECT_EQ(g_log, (Log{"a.tilt5", "b.tilt5"}));
    // Compared exactly, not nearly: the reading reaches the listener without being rounded or
    // filtered.
    EXPECT_EQ(b.last.y, -0.2);
    EXPECT_EQ(b.last.timestamp, 12.5);

    // A broken reading from the device is dropped with a log line.
    ScopedLogCapture log;
    g_log.clear();
    accel.update(std::nan(""), 0, 0, 13);
    accel.update(0, 0, HUGE_VAL, 13);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(log->count(), 2u);
    // A dropped reading does not touch the stored one either: the timestamp is still 12.5, not 13.
    EXPECT_EQ(accel.lastReading().timestamp, 12.5);
}

TEST(KeypadAndAccelerometer, RemovingTheNextListenerDuringAKeySkipsIt) {
    g_log.clear();
    KeypadDispatcher keypad;
    struct Remover : KeypadDelegate {
        KeypadDispatcher* keypad;
        KeypadDelegate* victim;
        void keyBackClicked() override {
            g_log.push_back("remover.back");
            // The victim was registered second and is still waiting for this same key, so the
            // dispatcher has to check that a delegate is still registered just before calling it.
            keypad->removeDelegate(victim);
            // Leaves the list while its own callback is running, so the loop that called it must
            // cope with its current entry vanishing.
            keypad->removeDelegate(this);
        }
    } remover;
    KeyListener victim;
    victim.name = "victim";
    remover.keypad = &keypad;
    remover.victim = &victim;
    keypad.addDelegate(&remover);
    keypad.addDelegate(&victim);
    keypad.dispatchKey(KeypadKey::Back);
    EXPECT_EQ(g_log, (Log{"remover.back"}));
    EXPECT_FALSE(keypad.isRegistered(&victim));
    // Both delegates are gone, so the key goes unhandled.
    EXPECT_FALSE(keypad.dispatchKey(KeypadKey::Back));
}

class Observer : public Ref {
public:
    void onEvent(Ref* object) {
        // Stored without a reference, for comparing addresses only.
        received.push_back(object);
        // Runs inside the delivery, which lets a test change the registrations halfway through a
        // post.
        if (then) then();
    }
    std::vector<Ref*> received;
    std::function<void()> then;
};

TEST(NotificationCenterTest, PostsReachObserversByNameAndObject) {
    AutoreleasePool pool;
    NotificationCenter* center = NotificationCenter::getInstance();
    Observer any, filtered, other;
    Scene* payload = Scene::create();
    Scene* otherPayload = Scene::create();
    // A null object in a registration means no filter: this observer hears each "evt", whatever
    // object is posted with it.
    center->addObserver(&any, static_cast<SEL_Notification>(&Observer::onEvent), "evt", nullptr);
    center->addObserver(&filtered, static_cast<SEL_Notification>(&Observer::onEvent), "evt", payload);
    center->addObserver(&other, static_cast<SEL_Notification>(&Observer::onEvent), "other", nullptr);
    center->postNotification("evt", payload);
    center->postNotification("evt", otherPayload);
    center->postNotification("evt");
    // The post without an object still reaches the unfiltered observer, as null, but not the one
    // filtering on payload.
    EXPECT_EQ(any.received, (std::vector<Ref*>{payload, otherPayload, nullptr}));
    EXPECT_EQ(filtered.received, (std::vector<Ref*>{payload}));
    EXPECT_TRUE(other.received.empty());

    // An observer that removes another (and itself) while a post is delivered.
    any.then = [&] {
        center->removeObserver(&filtered, "evt");
        center->removeAllObservers(&any);
    };
    center->postNotification("evt", payload);
    // The count stays at the one delivery from before: filtered was registered after any, so it
    // was removed before its turn in this post came.
    EXPECT_EQ(filtered.received.size(), 1u);
    EXPECT_FALSE(center->hasObserver(&any, "evt"));
    // The result is the number of registrations removed, here the one for "other".
    EXPECT_EQ(center->removeAllObservers(&other), 1u);
    // The center outlives the test, whereas the observers are locals, so no registration may be
    // left behind.
    center->removeEverything();
}

TEST(NotificationCenterTest, ObserversAndFilterObjectsThatDieAreForgotten) {
    AutoreleasePool pool;
    NotificationCenter* center = NotificationCenter::getInstance();
    Observer* doomed = new Observer();
    Observer survivor;
    Scene* filter = Scene::create();
    // Keeps the filter alive until the release below; after that the pool holds the last
    // reference, and the drain destroys it.
    filter->retain();
    center->addObserver(doomed, static_cast<SEL_Notification>(&Observer::onEvent), "evt", nullptr);
    center->addObserver(&survivor, static_cast<SEL_Notification>(&Observer::onEvent), "evt", filter);
    doomed->release();  // without removing itself
    filter->release();
    pool.drain();
    center->postNotification("evt");  // would call into freed memory
    // The survivor is alive, yet its registration went with its filter. Filters are matched by
    // address, so a stale one could match a new object placed in the same memory.
    EXPECT_FALSE(center->hasObserver(&survivor, "evt"));
    center->removeEverything();
}

}  // namespace
