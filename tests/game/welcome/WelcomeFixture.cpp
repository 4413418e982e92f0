/*
 * Gives each title-scene test a fresh scene and the helpers to play through it with taps on a
 * stepped clock. Set-up puts the shared globals and static counters at known values and installs
 * the salon factory before it makes the scene, so a trip to the salon is counted. Tear-down
 * removes that factory and resets the model number before the base fixture closes. A test may ask
 * for another scene midway, but the salon counter then carries on from its old value.
 */
#include "WelcomeFixture.h"

#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/HairModel.h"
#include "game/Welcome.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRExitGate.h"

namespace welcometest {

int WelcomeFixture::s_salonRequests = 0;
bool WelcomeFixture::s_salonBuilds = true;

platform::Scene* WelcomeFixture::buildSalon() {
    ++s_salonRequests;
    return s_salonBuilds ? platform::Scene::create() : nullptr;
}

void WelcomeFixture::SetUp() {
    uitest::UiFixture::SetUp();
    // A skip raised in the base SetUp returns from that call alone, so it has to be looked for
    // here before anything is built.
    if (IsSkipped()) return;
    TO_SCALE_WIDTH = 1.0f;
    g_modelNo = 1;
    s_salonRequests = 0;
    s_salonBuilds = true;
    // The flows as they are without the grown-up's gate (tests/safety has them with it).
    ZRExitGate::setOn(false);
    Welcome::setSalonSceneFactory(&WelcomeFixture::buildSalon);
    Common::loadEffect();
    Common::resetForTests();
    freshWelcome();
}

void WelcomeFixture::freshWelcome() {
    // Cleared first, so that a failed check below leaves null here and not a pointer to the
    // previous scene's layer.
    welcome_ = nullptr;
    platform::Scene* next = Welcome::scene();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getChildren().size(), 1u);
    welcome_ = dynamic_cast<Welcome*>(next->getChildren()[0]);
    ASSERT_NE(welcome_, nullptr);
    director()->replaceScene(next);
    step(1.0f / 60);  // entered, its entrance finished
    ASSERT_EQ(director()->getRunningScene(), next);
}

void WelcomeFixture::TearDown() {
    Welcome::setSalonSceneFactory(nullptr);
    g_modelNo = 1;
    Common::resetForTests();
    uitest::UiFixture::TearDown();
}

void WelcomeFixture::pressPlayAndWait() {
    run(0.6f);  // the play button has popped in
    ASSERT_TRUE(welcome_->getPlayButton()->isVisible());
    tapNode(welcome_->getPlayButton());
    run(2.1f);  // the slide, then the wheel
}

void WelcomeFixture::tapCabin(int cabin) {
    platform::Rect area;
    ASSERT_TRUE(welcome_->getCabinRect(cabin, area));
    platform::Point centre =
        welcome_->getSkeletonLayer()->convertToWorldSpace(platform::Point(area.getMidX(), area.getMidY()));
    tap(centre.x, centre.y);
}

bool WelcomeFixture::stopped(unsigned soundId) const {
    for (const platform::AudioCall& call : audio_.calls())
        if (call.name == "stopEffect" && !call.args.empty() && call.args[0] == std::to_string(soundId))
            return true;
    return false;
}

}  // namespace welcometest
