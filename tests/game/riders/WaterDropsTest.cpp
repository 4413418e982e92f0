// The water drops of a wet tuft: bursts timed on the manual clock (the first within
// 2 s, then 3 to 8 s apart, never while a burst is running), drops falling straight
// down however the tuft is turned or flipped, unstretched however long it is.
#include <cmath>

#include "RidersFixture.h"
#include "game/HairWaterParticle.h"
#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Director.h"

using namespace platform;

namespace riderstest {
namespace {

class WaterDropsTest : public RidersFixture {
protected:
    HairWaterParticle* wet(Hair* hair) {
        HairWaterParticle* water = HairWaterParticle::create();
        if (water) hair->addChild(water, 0, Hair::kTagWaterDrops);
        return water;
    }
    // A frame that takes no time, after the clock moved on by `ms`.
    static void frameAfter(int64_t ms) {
        Clock::advanceMillis(ms);
        Director::getInstance()->stepFrame(0);
    }
};

TEST_F(WaterDropsTest, TheFirstBurstComesWithinTwoSecondsAndLaterOnesThreeToEightApart) {
    Hair* hair = makeTuft(90);
    const int64_t created = Clock::nowMillis();
    HairWaterParticle* water = wet(hair);
    ASSERT_NE(water, nullptr);
    ParticleSystem* emitter = water->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getParent(), water);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_EQ(water->getLastBurstTime(), created);
    EXPECT_GE(water->getWaitTime(), 0);
    EXPECT_LT(water->getWaitTime(), 2000);

    frameAfter(water->getWaitTime());  // exactly due is not yet late enough
    EXPECT_FALSE(emitter->isActive());
    frameAfter(1);
    EXPECT_TRUE(emitter->isActive());
    const int64_t burst = Clock::nowMillis();
    EXPECT_EQ(water->getLastBurstTime(), burst);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const int wait = water->getWaitTime();
        EXPECT_GE(wait, 3000);
        EXPECT_LT(wait, 8000);
        run(0.5f);  // the 0.4 s burst is over
        EXPECT_FALSE(emitter->isActive());
        const int64_t start = water->getLastBurstTime();
        frameAfter(start + wait - Clock::nowMillis());
        EXPECT_FALSE(emitter->isActive());
        frameAfter(1);
        EXPECT_TRUE(emitter->isActive());
        EXPECT_EQ(water->getLastBurstTime(), Clock::nowMillis());
    }
}

TEST_F(WaterDropsTest, NoNewBurstStartsWhileOneIsRunning) {
    Hair* hair = makeTuft(90);
    HairWaterParticle* water = wet(hair);
    ASSERT_NE(water, nullptr);
    frameAfter(2001);
    ASSERT_TRUE(water->getEmitter()->isActive());
    const int64_t burst = water->getLastBurstTime();
    // The clock jumps far ahead within the burst: the running burst is left alone.
    Clock::advanceMillis(20000);
    step(0.1f);
    EXPECT_EQ(water->getLastBurstTime(), burst);
    run(0.4f);
    EXPECT_GT(water->getLastBurstTime(), burst);  // restarted once the burst was over
}

TEST_F(WaterDropsTest, DropsFallStraightDownFromATurnedOrFlippedTuft) {
    const struct {
        float rotation, scaleY, expected;
    } cases[] = {
        {30, -1, 300}, {30, 1, 60}, {90, 1, 0}, {90, -1, 360}, {180, 1, -90}, {270, -0.5f, 540},
    };
    Hair* hair = makeTuft(90);
    HairWaterParticle* water = wet(hair);
    ASSERT_NE(water, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " flipped " << c.scaleY);
        EXPECT_FLOAT_EQ(HairWaterParticle::dropRotationFor(c.rotation, c.scaleY), c.expected);
        hair->setRotation(c.rotation);
        hair->setScaleY(c.scaleY);
        step(1.0f / 60);
        EXPECT_FLOAT_EQ(water->getEmitter()->getRotation(), c.expected);
    }
}

TEST_F(WaterDropsTest, TheEmitterSitsNearTheTipAndIsNotStretchedWithTheTuft) {
    Hair* hair = makeTuft(90);
    HairWaterParticle* water = wet(hair);
    ASSERT_NE(water, nullptr);
    const float lengths[] = {1, 1.25f, 0.5f, -2};
    for (float scaleX : lengths) {
        SCOPED_TRACE(scaleX);
        hair->setScaleX(scaleX);
        step(1.0f / 60);
        EXPECT_TRUE(near(water->getEmitter()->getPosition(), Point(0.8f * kTuftWidth, 0.5f * kTuftHeight)));
        EXPECT_FLOAT_EQ(water->getEmitter()->getScaleX(), 1 / scaleX);
    }
    // A tuft squeezed to nothing: the drops keep their last, finite scale.
    hair->setScaleX(0);
    step(1.0f / 60);
    EXPECT_TRUE(std::isfinite(water->getEmitter()->getScaleX()));
    EXPECT_FLOAT_EQ(water->getEmitter()->getScaleX(), -0.5f);
}

TEST_F(WaterDropsTest, WithoutItsParticleFileThereIsNoEmitter) {
    FileUtils::getInstance()->setSearchPaths({pictureFolder() + "acc/"});
    EXPECT_EQ(HairWaterParticle::create(), nullptr);
    EXPECT_TRUE(log_->contains("particles/water.plist"));
}

}  // namespace
}  // namespace riderstest
