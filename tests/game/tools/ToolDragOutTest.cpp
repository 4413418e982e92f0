// Taking a tool up out of the bar: past 30 points up and within 50 sideways the tool
// is chosen and works on the pet with the same finger while the strip holds still;
// lifting the finger ends the stroke and frees the strip.
#include "ToolsFixture.h"

#include "game/Hair.h"
#include "game/Haircut.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZSprite.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace toolstest {
namespace {

using ToolDragOutTest = ToolsFixture;

struct Drag {
    float dx, dy;
    bool starts;
};

TEST_F(ToolDragOutTest, OnlyADragMoreThan30UpAndLessThan50SidewaysLeavesTheBar) {
    const Drag drags[] = {{49, 31, true}, {-49, 31, true}, {0, 30, false}, {50, 40, false}, {0, 80, true}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(::testing::Message() << drag.dx << ", " << drag.dy);
        showPage(0);
        QZSprite* drier = item(0, "tool_002");
        Touch* t = dragFromItem(drier, drag.dx, drag.dy);
        EXPECT_EQ(salon_->isDrierOn(), drag.starts);
        EXPECT_EQ(salon_->getToolbar()->isScrollPaused(), drag.starts);
        if (drag.starts) {
            EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolDrier);
            EXPECT_EQ(animation(), "Hair drier");
            EXPECT_TRUE(looped("dryer"));
            EXPECT_TRUE(salon_->getDrierParticles()->isActive());
        }
        const Point iconAt = drier->getPosition();
        touches_.up(t);
        run(0.3f);
        EXPECT_FALSE(salon_->isDrierOn());
        EXPECT_FALSE(salon_->getToolbar()->isScrollPaused());
        EXPECT_FALSE(salon_->getDrierParticles()->isActive());
        EXPECT_EQ(drier->getPosition().x, iconAt.x);  // the icon never left its place in the bar
        if (drag.starts) {
            EXPECT_TRUE(stopped(salon_->getEffectSoundId()));
        }
        // Put the comb back so the next drag selects the drier anew.
        tapItem(item(0, "tool_001"));
        audio_.clear();
    }
}

TEST_F(ToolDragOutTest, AToolCarriedOntoThePetWorksThereWithTheSameFinger) {
    showPage(0);                   // the comb, chosen on arrival
    tapItem(item(0, "tool_002"));  // the drier, so that the drag picks the comb anew
    const size_t clicks = plays("comb_click");
    const auto before = tufts();
    Touch* t = dragFromItem(item(0, "tool_001"), 0, 60);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolComb);
    EXPECT_EQ(plays("comb_click"), clicks + 1);
    for (const Point& p : acrossHair(25)) {
        touches_.move(t, p.x, p.y);
        step(1.0f / 60);
    }
    EXPECT_GT(changed(before, tufts()), 0);
    EXPECT_EQ(plays("comb"), 1u);  // at most once in 1200 ms
    EXPECT_EQ(salon_->getToolbar()->getCurrentPage(), 0);
    touches_.up(t);
    step(1.0f / 60);
    for (Hair* hair : salon_->getHairs())
        EXPECT_FALSE(hair->isCombStretched());
}

TEST_F(ToolDragOutTest, TheShowerCarriedOutWashesTheHairUnderIt) {
    showPage(0);
    QZSprite* shower = item(0, "shower_001");
    ASSERT_NE(shower, nullptr);
    const int selected = salon_->getSelectedTool();
    Touch* t = dragFromItem(shower, 0, 60);
    EXPECT_TRUE(salon_->getToolbar()->isScrollPaused());
    EXPECT_TRUE(looped("shower"));
    EXPECT_TRUE(salon_->getShowerParticles()->isActive());
    EXPECT_NE(shower->getSpriteFileName().find("_back"), std::string::npos);
    for (int pass = 0; pass < 3; ++pass)
        for (const Point& p : acrossHair(10, 0.4f)) {
            touches_.move(t, p.x + 50, p.y);  // the water falls to the left of the finger
            step(1.0f / 60);
        }
    int wet = 0;
    for (Hair* hair : salon_->getHairs())
        if (hair->isWet()) ++wet;
    EXPECT_GT(wet, 0);
    EXPECT_EQ(salon_->getSelectedTool(), selected);  // the shower is no selected tool
    touches_.up(t);
    run(0.5f);
    EXPECT_FALSE(salon_->getShowerParticles()->isActive());
    EXPECT_EQ(shower->getSpriteFileName().find("_back"), std::string::npos);
    EXPECT_FLOAT_EQ(shower->getRotation(), shower->getSavedRotate());
    EXPECT_FALSE(salon_->getToolbar()->isScrollPaused());
    EXPECT_EQ(audio_.count("stopEffect") > 0, true);
}

TEST_F(ToolDragOutTest, AFingerThatComesBackNearItsStartStillEndsTheStroke) {
    showPage(0);
    QZSprite* drier = item(0, "tool_002");
    const Point c = centreOf(drier);
    Touch* t = dragFromItem(drier, 0, 60);
    ASSERT_TRUE(salon_->isDrierOn());
    touches_.move(t, c.x, c.y + 5);  // back in the click zone
    step(1.0f / 60);
    touches_.up(t);
    run(0.3f);
    EXPECT_FALSE(salon_->isDrierOn());
    EXPECT_FALSE(salon_->getToolbar()->isScrollPaused());
}

}  // namespace
}  // namespace toolstest
