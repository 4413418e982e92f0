// The riders against the generated resource pack: the bubble's picture is there, and
// the pack's water drops burst for 0.4 s each time they are due.
#include <cstdlib>
#include <filesystem>

#include "RidersFixture.h"
#include "game/Bubble.h"
#include "game/HairWaterParticle.h"
#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Director.h"

using namespace platform;

namespace riderstest {
namespace {

// Makes the tuft from the scratch pictures, then switches the search to the pack, so the riders'
// own files come from there. Without a pack, SetUp skips and the test body does not run.
class RidersPackTest : public RidersFixture {
protected:
    void SetUp() override {
        RidersFixture::SetUp();
        const char* dir = std::getenv("VELMORA_ASSETS_DIR");
        if (!dir || !std::filesystem::is_directory(dir))
            GTEST_SKIP() << "no resource pack (build the assets target)";
        Hair* hair = makeTuft(90);  // the scratch tuft, before the search turns to the pack
        ASSERT_NE(hair, nullptr);
        hair_ = hair;
        // This replaces the search path: the scratch folder also has a haircut/bubble.png, which
        // could otherwise stand in for the pack's.
        FileUtils::getInstance()->setSearchPaths({dir});
    }
    Hair* hair_ = nullptr;
};

TEST_F(RidersPackTest, TheBubbleShowsThePacksPicture) {
    Bubble* bubble = Bubble::create(hair_);
    ASSERT_NE(bubble, nullptr);
    // A bubble is made even without its picture, so a non-null pointer proves little; the quiet
    // log and the size below show that the picture was found.
    EXPECT_FALSE(log_->contains("haircut/bubble.png"));
    EXPECT_EQ(bubble->getSpriteFileName(), "haircut/bubble.png");
    EXPECT_GT(bubble->getContentSize().width, 0);
    EXPECT_GT(bubble->getContentSize().height, 0);
}

TEST_F(RidersPackTest, ThePacksWaterDropsBurstForFourTenthsOfASecond) {
    HairWaterParticle* water = HairWaterParticle::create();
    ASSERT_NE(water, nullptr);
    hair_->addChild(water, 0, Hair::kTagWaterDrops);
    ParticleSystem* emitter = water->getEmitter();
    for (int burst = 0; burst < 2; ++burst) {
        SCOPED_TRACE(burst);
        // Moves the clock to 1 ms past the due time. With a last burst at 1000000, a wait of 3000
        // and the clock at 1000450, it advances 2551.
        Clock::advanceMillis(water->getLastBurstTime() + water->getWaitTime() + 1 - Clock::nowMillis());
        Director::getInstance()->stepFrame(0);
        ASSERT_TRUE(emitter->isActive());
        run(0.35f);
        EXPECT_TRUE(emitter->isActive());
        EXPECT_GT(emitter->getParticleCount(), 0u);
        run(0.1f);
        EXPECT_FALSE(emitter->isActive());
    }
}

}  // namespace
}  // namespace riderstest
