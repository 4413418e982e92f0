// The salon's frame and moods: a reaction gives way to idling when it ends, the pet
// reacts by itself after 10 to 20 s, reaction attempts rest 5 s, and the tilt moves
// the background.
#include "ToolsFixture.h"

#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/base/Clock.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/Touch.h"

using namespace platform;

namespace toolstest {
namespace {

using ToolFrameTest = ToolsFixture;

TEST_F(ToolFrameTest, TheEntranceIdlesWithTheIdleVoice) {
    // The test does nothing itself: state, animation and the single voice are what the fixture's
    // set-up left behind.
    EXPECT_EQ(salon_->getAnimationState(), Haircut::kAnimIdle);
    EXPECT_EQ(animation(), "Idle");
    EXPECT_EQ(plays("dog_idle"), 1u);
    EXPECT_FALSE(salon_->isFirstEnter());
}

TEST_F(ToolFrameTest, AReactionReturnsToIdleWhenItsAnimationEnds) {
    // With false as the second argument a single call is expected to start the reaction; the
    // attempts made with true further down may be refused.
    salon_->changeAnimation(3, false);
    EXPECT_EQ(salon_->getAnimationState(), Haircut::kAnimReaction);
    EXPECT_EQ(animation(), "Very Happy");
    EXPECT_EQ(plays("dog_happy"), 1u);
    // At most 600 frames, or 10 seconds, so a reaction that never ends fails the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 600 && salon_->getAnimationState() == Haircut::kAnimReaction; ++frame)
        step(1.0f / 60);
    EXPECT_EQ(salon_->getAnimationState(), Haircut::kAnimIdle);
    EXPECT_EQ(animation(), "Idle");
}

TEST_F(ToolFrameTest, ThePetReactsByItselfWithin20Seconds) {
    // Half a second short of the earliest moment. The loop then adds up to 660 frames, 11 seconds,
    // which ends at 20.5 and so just past the latest one.
    run(9.5f);
    EXPECT_EQ(salon_->getAnimationState(), Haircut::kAnimIdle);
    bool reacted = false;
    for (int frame = 0; frame < 11 * 60 && !reacted; ++frame) {
        step(1.0f / 60);
        reacted = salon_->getAnimationState() == Haircut::kAnimReaction;
    }
    ASSERT_TRUE(reacted);
    const std::string name = animation();
    // Which reaction comes is not fixed, so any of these four will do.
    EXPECT_TRUE(name == "Surprise" || name == "Very Happy" || name == "Well" || name == "Smill") << name;
}

TEST_F(ToolFrameTest, ReactionAttemptsRestFiveSeconds) {
    // Attempts until one succeeds; the next one within 5 s never does.
    int tries = 0;
    while (salon_->getAnimationState() != Haircut::kAnimReaction && tries++ < 40) {
        // One millisecond more than the rest, so each attempt is refused by chance alone and not
        // by the rest period.
        Clock::advanceMillis(5001);
        salon_->changeAnimation(4, true);
    }
    ASSERT_EQ(salon_->getAnimationState(), Haircut::kAnimReaction);
    // Back to idling by hand, so that another successful attempt would show in the state.
    salon_->playAnimationIdle(false, false);
    // Forty steps of 100 ms make 4 seconds, so even the last attempt falls within the rest.
    for (int i = 0; i < 40; ++i) {
        Clock::advanceMillis(100);
        salon_->changeAnimation(5, true);
    }
    EXPECT_EQ(salon_->getAnimationState(), Haircut::kAnimIdle);
}

TEST_F(ToolFrameTest, TheTiltMovesTheBackgroundWithinHalfAUnit) {
    Node* bg = salon_->getBgLayer()->getSubNodeByKey("bg");
    Node* window = salon_->getBgLayer()->getSubNodeByKey("window");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(window, nullptr);
    const Point bgRest = bg->getPosition();
    const Point windowRest = window->getPosition();
    Acceleration a;
    a.x = 0.25;
    a.y = -0.9;  // beyond the limit: counts as −0.5
    salon_->didAccelerate(a);
    // The background moves 20 points per unit of tilt and only sideways: 0.25 gives 5. The window
    // moves 40 per unit both ways: 0.25 gives 10, and the limited −0.5 gives −20 where −0.9 would
    // have given −36.
    EXPECT_FLOAT_EQ(bg->getPositionX(), bgRest.x + 5);
    EXPECT_FLOAT_EQ(bg->getPositionY(), bgRest.y);
    EXPECT_FLOAT_EQ(window->getPositionX(), windowRest.x + 10);
    EXPECT_FLOAT_EQ(window->getPositionY(), windowRest.y - 20);
    // A level reading brings both back exactly, so shifts are counted from the resting place and
    // don't add up.
    salon_->didAccelerate(Acceleration());
    EXPECT_FLOAT_EQ(bg->getPositionX(), bgRest.x);
    EXPECT_FLOAT_EQ(window->getPositionY(), windowRest.y);
}

TEST_F(ToolFrameTest, WhileTheShowHoldsThePetADragInsideItsTouchAreaMovesIt) {
    QZLayerPList* pet = salon_->getModelLayer();
    const Rect* area = pet->getRectByKey("rect_touch");
    ASSERT_NE(area, nullptr);
    pet->multiTouchScale = true;  // as the show scene sets it
    // Longer than the five-second rest, so an earlier attempt can't hold back the reaction
    // expected from the touch.
    Clock::advanceMillis(6000);
    const Point inside = pet->convertToWorldSpace(Point(area->getMidX(), area->getMidY()));
    const Point before = pet->getPosition();
    Touch* t = touches_.down(nextTouchId_++, inside.x, inside.y);
    // The touch's start decides the whole drag: the pet's user tag becomes 1 inside the area and
    // −1 outside, where later moves leave the pet alone.
    EXPECT_EQ(pet->getUserTag(), 1);
    EXPECT_EQ(salon_->getAnimationState(), Haircut::kAnimReaction);  // a touch on the pet makes it react
    step(1.0f / 60);
    touches_.move(t, inside.x + 40, inside.y);
    step(1.0f / 60);
    touches_.up(t);
    step(1.0f / 60);
    EXPECT_NEAR(pet->getPositionX(), before.x + 40, 0.01f);

    // Converted afresh because the pet has moved. The point lies 40 above the area's top edge and
    // is centred sideways, so only its height puts it outside.
    const Point outside = pet->convertToWorldSpace(Point(area->getMidX(), area->getMaxY() + 40));
    const Point moved = pet->getPosition();
    t = touches_.down(nextTouchId_++, outside.x, outside.y);
    EXPECT_EQ(pet->getUserTag(), -1);
    step(1.0f / 60);
    touches_.move(t, outside.x + 40, outside.y);
    step(1.0f / 60);
    touches_.up(t);
    step(1.0f / 60);
    EXPECT_FLOAT_EQ(pet->getPositionX(), moved.x);
    pet->multiTouchScale = false;
}

}  // namespace
}  // namespace toolstest
