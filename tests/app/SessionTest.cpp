/*
 * Checks what leaving and returning do to the session, the director and the sound, by calling the
 * application's two handlers directly. The launch is run to its end and both recorders are cleared
 * first, so the counts cover just the absence under test.
 */
#include "platform/base/Log.h"
#include "tests/app/AppFixture.h"

namespace {

class Session : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        velmoraRenderSurfaceCreated(1536, 2048);
        runFor(2.5);  // the launch session's requests are done
        host_.clear();
        audio_.clear();
    }
    // Moves the clock without stepping a frame, so delayed work gets its turn in the caller's
    // runFor.
    void awayFor(int64_t millis) {
        GameApplication* app = GameApplication::getInstance();
        app->applicationDidEnterBackground();
        platform::Clock::advanceMillis(millis);
        app->applicationWillEnterForeground();
    }
};

TEST_F(Session, AbsenceDecidesWhetherANewSessionStarts) {
    const struct {
        int64_t away;
        // The limit is inclusive: 29999 ms resumes the old session, 30000 ms starts a new one. The
        // negative case sets the clock back and counts as a short absence.
        bool newSession;
    } cases[] = {{29999, false}, {30000, true}, {0, false}, {-60000, false}, {600000, true}};
    for (const auto& c : cases) {
        host_.clear();
        platform::ScopedLogCapture log;
        awayFor(c.away);
        EXPECT_EQ(log->countContaining("applicationWillEnterForeground: session resume less than: 30000"),
                  c.newSession ? 0u : 1u)
            << c.away;
        // 114 frames pass with no host call, then 12 more bring the requests, which pins their
        // delay between 1.9 and 2.1 seconds.
        runFor(1.9);
        EXPECT_EQ(host_.count(), 0u) << c.away;
        runFor(0.2);
        EXPECT_EQ(hostCalls(21), c.newSession ? 1u : 0u) << c.away;
        EXPECT_EQ(hostCalls(22), c.newSession ? 1u : 0u) << c.away;
        EXPECT_EQ(hostCalls(41), 0u) << "no full-screen ad on resume";
    }
}

TEST_F(Session, BackgroundPausesTheDirectorAndTheSound) {
    QZUtils::playBackgroundMusic("sound/background1.mp3");
    // Drops the play call, so the exact comparison below sees the two stops alone.
    audio_.clear();
    GameApplication* app = GameApplication::getInstance();
    platform::Director* director = platform::Director::getInstance();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(app->getBackgroundTime(), QZUtils::millisecond());
    EXPECT_EQ(audio_.lines(),
              (std::vector<std::string>{"stopBackgroundMusic(releaseData=0)", "stopAllEffects()"}));
    audio_.clear();

    // One second is far below the session limit, so the sound registry is rebuilt on a short
    // absence too.
    platform::Clock::advanceMillis(1000);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(audio_.count("unloadEffect"), 85u) << "the registry is rebuilt";
    EXPECT_EQ(audio_.count("preloadEffect"), 85u);
    EXPECT_EQ(QZUtils::s_effectVector.size(), 85u);
    // Being the last call, the music restarts after the effects are loaded again.
    EXPECT_EQ(audio_.lastCall().line(), "playBackgroundMusic(sound/background1.mp3, loop=1)");
}

}  // namespace
