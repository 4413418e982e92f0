/*
 * Checks how QZUtils::showScene hands a scene to the Director: directly, wrapped in a fade, or as
 * a transition the caller has already built. No frame is stepped, so the tests look at the scene
 * waiting to be shown and not at a running one. The Director is shared, which is why the fixture
 * resets it after each test.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

namespace {

using platform::Director;

class SceneSwitch : public ::testing::Test {
protected:
    void TearDown() override {
        Director::resetForTests();
        // Draining comes last so that scenes the Director lets go of during its reset, or leaves
        // in the pool, are released in the same teardown.
        platform::AutoreleasePool::current().drain();
    }
};

// Duration 0 queues the scene itself, while 0.5 queues a black TransitionFade that carries the
// scene as its incoming one. Each later call replaces the scene still waiting.
TEST_F(SceneSwitch, DurationPicksFadeOrDirectReplacement) {
    platform::Scene* direct = platform::Scene::create();
    QZUtils::showScene(direct, 0);
    EXPECT_EQ(Director::getInstance()->getNextScene(), direct);

    platform::Scene* faded = platform::Scene::create();
    QZUtils::showScene(faded, 0.5f);
    // The cast gives null if the scene was queued without a fade, and the assertion then stops the
    // test before fade is used.
    auto* fade = dynamic_cast<platform::TransitionFade*>(Director::getInstance()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getInScene(), faded);
    EXPECT_EQ(fade->getFadeColor(), platform::Color3B::black());

    platform::TransitionScene* given = platform::TransitionFade::create(1.0f, platform::Scene::create());
    QZUtils::showScene(given);
    EXPECT_EQ(Director::getInstance()->getNextScene(), given);
}

TEST_F(SceneSwitch, NullScenesAreReportedAndIgnored) {
    platform::ScopedLogCapture log;
    // The casts choose the overload, since a bare null does not say which kind of scene is meant.
    // Each overload logs its own message and leaves the Director's next scene untouched.
    QZUtils::showScene(static_cast<platform::Scene*>(nullptr), 0.5f);
    QZUtils::showScene(static_cast<platform::TransitionScene*>(nullptr));
    EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr);
    EXPECT_TRUE(log->contains("showScene: no scene"));
    EXPECT_TRUE(log->contains("showScene: no transition"));
}

}  // namespace
