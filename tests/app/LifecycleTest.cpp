// The start-up's handlers as the world reaches them: through the lifecycle seam
// every host uses (activity pause/resume, window minimised or unfocused, scripts),
// and the preloader the start-up makes so skeletons load off the rendering thread.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/AppLifecycle.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "tests/app/AppFixture.h"

namespace {

using platform::AppLifecycle;

class Lifecycle : public AppTest {
protected:
    // Runs the launch for 150 frames and then empties the host recording, so the tests count just
    // the calls they cause.
    void SetUp() override {
        AppTest::SetUp();
        velmoraRenderSurfaceCreated(1536, 2048);
        runFor(2.5);
        host_.clear();
    }
};

TEST_F(Lifecycle, OneAbsenceReachesTheHandlersOnceHoweverItIsSignalled) {
    platform::Director* director = platform::Director::getInstance();
    AppLifecycle::enterForeground();  // not away: nothing happens
    EXPECT_TRUE(director->isAnimating());
    AppLifecycle::enterBackground();  // minimised ...
    const int64_t leftAt = GameApplication::getInstance()->getBackgroundTime();
    platform::Clock::advanceMillis(5000);
    AppLifecycle::enterBackground();  // ... and unfocused: still the same absence
    EXPECT_EQ(GameApplication::getInstance()->getBackgroundTime(), leftAt);
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    // Together with the 5000 ms above this makes exactly 30000 ms, the shortest absence that opens
    // a new session. Had the second signal restarted the count, 25000 ms would remain and the
    // checks for calls 21 and 22 would fail.
    platform::Clock::advanceMillis(25000);
    AppLifecycle::enterForeground();
    EXPECT_FALSE(AppLifecycle::isInBackground());
    EXPECT_TRUE(director->isAnimating());
    // The session's requests come about two seconds after the return, so 126 frames are run before
    // counting.
    runFor(2.1);
    EXPECT_EQ(hostCalls(21), 1u) << "30 s away since the first signal: a new session";
    EXPECT_EQ(hostCalls(22), 1u);
}

TEST_F(Lifecycle, TheEndedApplicationHearsNothing) {
    // The application is destroyed first; signals sent afterwards must leave the recording as
    // empty as SetUp left it.
    endProcess();
    AppLifecycle::enterBackground();
    AppLifecycle::enterForeground();
    EXPECT_EQ(host_.count(), 0u);
}

TEST_F(Lifecycle, SkeletonDataLoadsOnThePreloaderOnceStarted) {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    // The fixture path is built from this variable, so the test stops here when it is not set.
    ASSERT_NE(source, nullptr);
    const std::string folder = std::string(source) + "/tests/fixtures/skeletal/";
    platform::ScopedLogCapture log;
    std::vector<std::string> heard;
    QZSkeletonDataCache::getInstance()->addSkeletonDataAsync(
        folder + "fixture.json", folder + "fixture.atlas", nullptr,
        [&](const std::string& json, const std::string&, void*) { heard.push_back(json); });
    EXPECT_EQ(log->countContaining("no preloader"), 0u) << "not the synchronous fallback";
    EXPECT_TRUE(heard.empty()) << "loaded later, not on the caller's stack";
    // The worker needs real time while the frames run on the manual clock, hence a real sleep plus
    // one frame per round. The limit of 600 rounds ends the wait if the callback does not come.
    for (int f = 0; f < 600 && heard.empty(); ++f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the worker reads meanwhile
        platform::TextureCache::getInstance()->waitForAsyncDecoding();
        runFor(1.0 / 60);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{folder + "fixture.json"}));
    EXPECT_NE(QZSkeletonDataCache::getInstance()->getSkeletonData(folder + "fixture.json"), nullptr);
    // The cache is a static of the process, so it is dropped here and the next getInstance starts
    // with an empty map.
    QZSkeletonDataCache::destroyInstance();
}

}  // namespace
