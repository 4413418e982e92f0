// Regrowing: a tuft under the finger grows back to its longest length at 1.5 s a
// scale unit; half a second after the finger has left it, the growing stops.
#include <cmath>

#include "CareFixture.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace caretest {
namespace {

class GrowTest : public CareFixture {
protected:
    Point rootOnScreen(Hair* hair) const { return layout_->convertToWorldSpace(hair->getPosition()); }
    float lengthAfter(float seconds) const {
        return std::fmin(info_.minScale + seconds / 1.5f, info_.maxScale);
    }
};

TEST_F(GrowTest, AShavedTuftGrowsBackPointingAwayFromTheMiddleOfTheHair) {
    // Up and to the right of the hair rectangle's middle (350, 550).
    Hair* hair = makeTuft(170, Point(420, 620));
    for (int i = 0; i < 30; ++i)
        hair->changeHairToGrayOneStep();  // wet: grey 225
    hair->gotoHairNoneMode();
    useGrower();
    Touch* finger = touches_.down(1, rootOnScreen(hair).x, rootOnScreen(hair).y);
    ASSERT_EQ(lastAnswers(), std::vector<bool>{true});
    EXPECT_TRUE(hair->isHairNormalMode());
    EXPECT_FLOAT_EQ(hair->getScaleX(), info_.minScale);
    EXPECT_NEAR(hair->getRotation(), 360 - 45, 1e-3);
    EXPECT_EQ(hair->getColor(), Color3B(255, 255, 255));
    EXPECT_TRUE(hair->isWet()) << "white again, but the next drying step ends the wet state";
    ASSERT_NE(hair->getActionByTag(Hair::kTagGrowing), nullptr);

    run(0.5f);  // the finger rests on the tuft
    EXPECT_NEAR(hair->getScaleX(), lengthAfter(0.5f), 0.02f);
    const float fullTime = (info_.maxScale - info_.minScale) * 1.5f;
    run(fullTime - 0.5f + 0.05f);
    EXPECT_FLOAT_EQ(hair->getScaleX(), info_.maxScale);
    touches_.up(finger);
    hair->changeHairToLightOneStep();
    EXPECT_FALSE(hair->isWet());
}

TEST_F(GrowTest, AFingerBackOnTheTuftAfterWanderingKeepsItGrowing) {
    Hair* hair = makeTuft(0, Point(300, 500));
    hair->gotoHairShortMode();
    useGrower();
    const Point off = rootOnScreen(hair) + Point(0, 200);
    Touch* finger = touches_.down(1, off.x, off.y);
    for (int i = 0; i < 5; ++i) {  // every move outside asks for a stop half a second later
        step(1.0f / 60);
        touches_.move(finger, off.x + i, off.y);
    }
    EXPECT_EQ(lastAnswers(), std::vector<bool>{false});
    step(1.0f / 60);
    touches_.move(finger, rootOnScreen(hair).x + 10, rootOnScreen(hair).y);
    ASSERT_EQ(lastAnswers(), std::vector<bool>{true});
    ASSERT_TRUE(hair->isHairNormalMode());
    EXPECT_EQ(hair->getActionByTag(Hair::kTagGrowEnd), nullptr) << "no stop left waiting";

    run(0.5f);  // the finger stays on the tuft past the stops asked for while it wandered
    EXPECT_NE(hair->getActionByTag(Hair::kTagGrowing), nullptr);
    EXPECT_NEAR(hair->getScaleX(), lengthAfter(0.5f), 0.02f);

    // Off the tuft again: half a second later it stops where it got to.
    touches_.move(finger, off.x, off.y);
    run(0.4f);
    EXPECT_NE(hair->getActionByTag(Hair::kTagGrowing), nullptr);
    run(0.15f);
    EXPECT_EQ(hair->getActionByTag(Hair::kTagGrowing), nullptr);
    const float reached = hair->getScaleX();
    EXPECT_LT(reached, info_.maxScale);
    run(0.5f);
    EXPECT_EQ(hair->getScaleX(), reached);
    touches_.up(finger);
}

TEST_F(GrowTest, TheFingerWithinFivePointsOfTheTuftCountsAsOnIt) {
    Hair* hair = makeTuft(0, Point(300, 500));
    const Rect box = hair->getBoundingBox();
    const struct {
        Point inLayout;
        bool near;
    } cases[] = {
        {Point(box.getMaxX() + 4.9f, box.getMidY()), true},
        {Point(box.getMaxX() + 5.2f, box.getMidY()), false},
        {Point(box.getMidX(), box.getMinY() - 4.9f), true},
        {Point(box.getMidX(), box.getMinY() - 5.2f), false},
    };
    useGrower();
    for (const auto& c : cases) {
        const Point screen = layout_->convertToWorldSpace(c.inLayout);
        Touch* finger = touches_.down(1, screen.x, screen.y);
        EXPECT_EQ(lastAnswers(), std::vector<bool>{c.near}) << c.inLayout.x << ", " << c.inLayout.y;
        touches_.up(finger);
    }
    // A tuft at its longest is on the finger but has nothing left to grow.
    hair->setScaleX(info_.maxScale);
    Touch* finger = touches_.down(1, rootOnScreen(hair).x, rootOnScreen(hair).y);
    EXPECT_EQ(lastAnswers(), std::vector<bool>{true});
    EXPECT_EQ(hair->getActionByTag(Hair::kTagGrowing), nullptr);
    touches_.up(finger);
}

}  // namespace
}  // namespace caretest
