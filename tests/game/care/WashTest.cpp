// Shampoo, shower, drier and towel on real tufts of the pack: bubbles and their
// limits, the grey of a wet tuft and its drying, the water drops, and the bubbles
// that pop while they still follow a tuft that then goes.
#include <cmath>

#include "CareFixture.h"
#include "game/Bubble.h"
#include "game/HairWaterParticle.h"
#include "platform/base/Clock.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace caretest {
namespace {

class WashTest : public CareFixture {
protected:
    // Down on the tuft, then one shampoo move at a time.
    Touch* lather(Hair* hair) {
        // The press adds neither a bubble nor an answer and does not start the wait between
        // bubbles, so a move straight after it may already lather.
        useShampoo();
        return touches_.down(1, along(hair, 0.5f).x, along(hair, 0.5f).y);
    }
    void moveOn(Touch* finger, Hair* hair, float fraction) {
        touches_.move(finger, along(hair, fraction).x, along(hair, fraction).y);
    }
    // The tuft's position is in the layout's space, while fingers need screen points.
    Point rootOnScreen(Hair* hair) const { return layout_->convertToWorldSpace(hair->getPosition()); }
    // One channel is enough because wetting keeps the three equal, which the shower test checks.
    uint8_t level(Hair* hair) const { return hair->getColor().r; }
};

TEST_F(WashTest, TwentyBubblesATuftAndTheTwentyFirstIsRefused) {
    Hair* hair = makeTuft(90);
    Touch* finger = lather(hair);
    // The fractions run from 0.1 to 0.9, so the finger stays on the tuft, and each move comes a
    // full tenth of a second after the last. The last refusal can then only come from the limit of
    // twenty.
    for (int i = 0; i < 21; ++i) {
        step(0.1f);
        moveOn(finger, hair, 0.1f + 0.04f * i);
    }
    touches_.up(finger);
    ASSERT_EQ(answers_.size(), 21u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(answers_[i], std::vector<bool>{true}) << i;
    EXPECT_EQ(answers_[20], std::vector<bool>{false});
    EXPECT_EQ(hair->getBubbleCount(), 20);
    ASSERT_EQ(hair->getRiders().size(), 20u);
    for (HairRider* rider : hair->getRiders()) {
        ASSERT_TRUE(rider->isBubble());
        EXPECT_EQ(rider->getOwnerHair(), hair);
        EXPECT_EQ(rider->riderNode()->getParent(), front_);
        EXPECT_EQ(rider->riderNode()->getZOrder(), 100);
    }
    // Where the finger was, give or take 20 points along and across the tuft.
    const Point first = hair->getRiders()[0]->getPositionInHair();
    EXPECT_LE(std::fabs(first.x - hair->getContentSize().width * 0.1f), 20.0f);
    EXPECT_LE(std::fabs(first.y - hair->getContentSize().height * 0.5f), 20.0f);
}

TEST_F(WashTest, BubblesComeAtLeastATenthOfASecondApartEvenAfterTheClockIsSetBack) {
    Hair* hair = makeTuft(0);
    Touch* finger = lather(hair);
    moveOn(finger, hair, 0.2f);
    ASSERT_EQ(lastAnswers(), std::vector<bool>{true});
    // A refused move does not restart the wait: 99 ms is too soon, but 1 ms more makes 100 since
    // the last bubble and is enough. The gap of 0 right after a bubble is refused again.
    const struct {
        int64_t gapMs;
        bool added;
    } gaps[] = {{99, false}, {1, true}, {100, true}, {0, false}};
    for (const auto& g : gaps) {
        Clock::advanceMillis(g.gapMs);
        moveOn(finger, hair, 0.3f);
        EXPECT_EQ(lastAnswers(), std::vector<bool>{g.added}) << g.gapMs << " ms later";
    }
    // The device's clock goes back an hour: the lather goes on, timed from then.
    Clock::setMillis(Clock::nowMillis() - 3600 * 1000);
    moveOn(finger, hair, 0.4f);
    EXPECT_EQ(lastAnswers(), std::vector<bool>{true});
    EXPECT_EQ(hair->getLastBubbleTime(), QZUtils::millisecond());
    // Only 50 ms after the new stamp, so the refusal shows that the wait is measured from the
    // clock as it was set back.
    Clock::advanceMillis(50);
    moveOn(finger, hair, 0.5f);
    EXPECT_EQ(lastAnswers(), std::vector<bool>{false});
    touches_.up(finger);
    // One bubble before the table, two within it and one after the clock went back.
    EXPECT_EQ(hair->getBubbleCount(), 4);
}

TEST_F(WashTest, TheShowerGreysTheTuftDownToTwoHundredSwingsItDownAndPopsItsBubbles) {
    Hair* hair = makeTuft(20);
    Touch* finger = lather(hair);
    step(0.2f);
    moveOn(finger, hair, 0.5f);
    touches_.up(finger);
    ASSERT_EQ(hair->getBubbleCount(), 1);
    Node* bubble = hair->getRiders()[0]->riderNode();
    // The bubble leaves its parent when it has popped, so the test holds its own reference to be
    // able to ask for the parent afterwards.
    bubble->retain();

    useShower(40);
    finger = touches_.down(1, along(hair, 0.5f).x, along(hair, 0.5f).y);
    step(1.0f / 60);
    // Moving to the same place still counts as a spray: one move takes one level, from 255 to 254.
    touches_.move(finger, along(hair, 0.5f).x, along(hair, 0.5f).y);
    EXPECT_TRUE(hair->isWet());
    EXPECT_EQ(level(hair), 254);
    EXPECT_EQ(hair->getBubbleCount(), 0);
    EXPECT_TRUE(hair->getRiders().empty());
    EXPECT_EQ(dynamic_cast<Bubble*>(bubble)->getOwnerHair(), nullptr) << "popped at once, unbound";
    ASSERT_NE(hair->getActionByTag(Hair::kTagShowerSwing), nullptr);
    run(0.12f);
    EXPECT_NEAR(hair->getRotation(), 90, 1e-3) << "it hangs straight down";
    // With the 0.12 seconds already run this makes 0.22, just past the bubble's fifth of a second.
    run(0.1f);
    EXPECT_EQ(bubble->getParent(), nullptr) << "popped in a fifth of a second";
    bubble->release();

    hair->setColor(Color3B(201, 201, 201));
    // The first spray goes from 201 to 200 and the next two must not go lower.
    for (int expected : {200, 200, 200}) {
        step(1.0f / 60);
        touches_.move(finger, rootOnScreen(hair).x, rootOnScreen(hair).y + 5);
        EXPECT_EQ(level(hair), expected);
        EXPECT_EQ(hair->getColor(), Color3B(expected, expected, expected));
    }
    // A spray beside the tuft leaves it alone.
    hair->setColor(Color3B(230, 230, 230));
    touches_.move(finger, rootOnScreen(hair).x + 400, rootOnScreen(hair).y);
    EXPECT_EQ(level(hair), 230);
    touches_.up(finger);
}

TEST_F(WashTest, TheDrierLightensTwoLevelsAStepUntilDryAndBlowsTheTuftAway) {
    Hair* hair = makeTuft(0, Point(300, 500));
    hair->changeHairToGrayOneStep();  // 254, wet
    ASSERT_EQ(level(hair), 254);
    useDrier();
    // Below and to the left of the tuft: it is blown up and to the right.
    const Point drier = layout_->convertToWorldSpace(Point(200, 400));
    Touch* finger = touches_.down(1, drier.x, drier.y);
    step(1.0f / 60);
    touches_.move(finger, drier.x, drier.y);
    EXPECT_EQ(level(hair), 255) << "254 + 2 passes 254: dry";
    EXPECT_FALSE(hair->isWet());
    EXPECT_NEAR(hair->getRotation(), 360 - 45, 1e-3);
    // Only the size is checked, since the tuft may be mirrored as it turns.
    EXPECT_EQ(std::fabs(hair->getScaleY()), 1);
    step(1.0f / 60);
    touches_.move(finger, drier.x, drier.y);
    EXPECT_EQ(level(hair), 255) << "a dry tuft stays as it is";
    touches_.up(finger);
    // A tuft at the root dries but is not blown about.
    hair->gotoHairRootMode();
    hair->changeHairToGrayOneStep();
    finger = touches_.down(1, drier.x, drier.y);
    step(1.0f / 60);
    touches_.move(finger, drier.x, drier.y);
    EXPECT_EQ(level(hair), 255);
    // The tuft stood at 315 before the cut, so 0 means that root mode turned it back and the drier
    // then left it there.
    EXPECT_EQ(hair->getRotation(), 0);
    touches_.up(finger);
}

TEST_F(WashTest, TowellingAShavedTuftPopsItsBubblesAndDriesItButCombsNothing) {
    Hair* hair = makeTuft(0);
    hair->gotoHairNoneMode();
    Touch* finger = lather(hair);
    // Two tenths of a second between moves is well over the shortest gap, so each move adds a
    // bubble.
    step(0.2f);
    moveOn(finger, hair, 0.4f);
    step(0.2f);
    moveOn(finger, hair, 0.6f);
    touches_.up(finger);
    ASSERT_EQ(hair->getBubbleCount(), 2) << "a shaved tuft still lathers";
    for (int i = 0; i < 10; ++i)
        hair->changeHairToGrayOneStep();
    ASSERT_EQ(level(hair), 245);

    useComb(Hair::kKindTowel);
    finger = touches_.down(1, along(hair, 0.3f).x, along(hair, 0.3f).y);
    step(1.0f / 60);
    moveOn(finger, hair, 0.7f);
    // The answer tells only whether the tuft was combed. The bubbles still go and the grey still
    // rises by two, from 245 to 247.
    EXPECT_EQ(lastAnswers(), std::vector<bool>{false});
    EXPECT_EQ(hair->getBubbleCount(), 0);
    EXPECT_TRUE(hair->getRiders().empty());
    EXPECT_EQ(level(hair), 247);
    touches_.up(finger);
}

TEST_F(WashTest, ABubblePoppingAfterItsTuftHasGoneNoLongerReadsTheTuft) {
    Hair* hair = nullptr;
    {
        // Draining this pool drops the temporary references from the setup. If they lasted until
        // the end of the test, taking the tuft off its parent below would not destroy it.
        AutoreleasePool inner;  // the layout alone keeps the tuft
        hair = makeTuft(0);
        Touch* finger = lather(hair);
        step(0.2f);
        moveOn(finger, hair, 0.5f);
        touches_.up(finger);
    }
    ASSERT_EQ(hair->getBubbleCount(), 1);
    Bubble* bubble = dynamic_cast<Bubble*>(hair->getRiders()[0]->riderNode());
    ASSERT_NE(bubble, nullptr);
    // Keeps the bubble readable after it has left its layer; released on the last line.
    bubble->retain();
    const Point place = bubble->getPositionInHair();

    // The drier lets the bubble go; it pops after half a second, following the tuft till then.
    useDrier();
    const Point drier = layout_->convertToWorldSpace(Point(100, 300));
    Touch* finger = touches_.down(1, drier.x, drier.y);
    step(1.0f / 60);
    touches_.move(finger, drier.x, drier.y);
    touches_.up(finger);
    // The tuft forgets the bubble at once, but the bubble keeps its owner so that it can follow
    // it. The shower, in contrast, unbinds both sides immediately.
    EXPECT_TRUE(hair->getRiders().empty());
    EXPECT_EQ(hair->getBubbleCount(), 0);
    EXPECT_EQ(bubble->getOwnerHair(), hair);
    step(1.0f / 60);
    EXPECT_TRUE(near(bubble->getPosition(), front_->convertToNodeSpace(hair->convertToWorldSpace(place))))
        << "it follows the blown tuft while it waits to pop";

    hair->removeFromParent();  // the tuft goes before the bubble has popped
    // The stored pointer is dead once the tuft has gone, and hair must not be used from here on
    // either.
    tufts_.clear();
    // The tuft has to clear this pointer as it goes, or the bubble's next frame would read freed
    // memory.
    EXPECT_EQ(bubble->getOwnerHair(), nullptr);
    const Point left = bubble->getPosition();
    run(0.3f);
    EXPECT_EQ(bubble->getPosition(), left) << "it stays where it was and pops there";
    run(0.75f);  // half a second's wait and half a second's pop, all told
    EXPECT_EQ(bubble->getParent(), nullptr);
    bubble->release();
}

TEST_F(WashTest, WaterDropsComeNowAndThenOnAWetTuftAndGoWhenItIsDry) {
    Hair* hair = makeTuft(0);
    hair->changeHairToGrayOneStep();
    int tries = 0;
    // At 3 in 100 a try, 2000 misses in a row are practically impossible, so the bound only stops
    // an endless loop if drops never come.
    while (!hair->getChildByTag(Hair::kTagWaterDrops) && tries < 2000) {
        hair->addHairWater();
        ++tries;
    }
    ASSERT_NE(dynamic_cast<HairWaterParticle*>(hair->getChildByTag(Hair::kTagWaterDrops)), nullptr);
    EXPECT_GT(tries, 1) << "3 in 100, not every time";
    hair->addHairWater();
    EXPECT_EQ(hair->getChildren().size(), 1u) << "one emitter at most";
    // The tuft was at 254, so one lightening step dries it, and drying removes the emitter.
    hair->changeHairToLightOneStep();
    EXPECT_EQ(hair->getChildByTag(Hair::kTagWaterDrops), nullptr);

    hair->gotoHairRootMode();
    for (int i = 0; i < 2000; ++i)
        hair->addHairWater();
    EXPECT_EQ(hair->getChildByTag(Hair::kTagWaterDrops), nullptr) << "a root has no length to drip from";
}

}  // namespace
}  // namespace caretest
