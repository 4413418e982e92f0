// The show scene: the pet taken over from the salon, the backdrops in turn with their
// music, a prop's tap animation and sound, and the way back to the same salon.
#include "ShowFixture.h"

#include "game/Hair.h"
#include "game/Haircut.h"
#include "game/Show.h"
#include "layout/QZLayerPList.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRPopupMenu.h"

using namespace platform;

namespace showtest {
namespace {

using ShowSceneTest = ShowFixture;

// Backdrops 1 to 3 have tracks 11 to 13, so musicOf(2) is "sound/background12.mp3". The salon's
// own track is background2, so the two scenes can't be mistaken for each other in the recorded
// list.
std::string musicOf(int backdrop) { return "sound/background" + std::to_string(backdrop + 10) + ".mp3"; }

TEST_F(ShowSceneTest, TheNextButtonShowsTheSalonsOwnPetInFrontOfABackdrop) {
    // Taken before the scene change: comparing this pointer afterwards proves that the show holds
    // the same node and not a second pet built to look like it.
    QZLayerPList* pet = salon_->getModelLayer();
    ASSERT_NE(pet, nullptr);
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getSalon(), salon_);
    EXPECT_EQ(show->getPetLayer(), pet);
    EXPECT_EQ(pet->getParent(), show);
    EXPECT_EQ(pet->getZOrder(), Show::kPetZOrder);
    EXPECT_TRUE(pet->multiTouchScale);
    EXPECT_FALSE(pet->getSubNodeByKey("sofa")->isVisible());
    EXPECT_GE(show->getBackdropNo(), 1);
    EXPECT_LE(show->getBackdropNo(), 3);
    ASSERT_NE(show->getBackdropSkeleton(), nullptr);
    EXPECT_EQ(show->getBackdropSkeleton()->getParent(), show->getBackdropLayer());
    EXPECT_EQ(show->getBackdropLayer()->getZOrder(), -1);
    // Stops the test here if no track was started, since back() on an empty vector is undefined.
    ASSERT_FALSE(musicPlayed().empty());
    EXPECT_EQ(musicPlayed().back(), musicOf(show->getBackdropNo()));
}

TEST_F(ShowSceneTest, TheBackdropButtonShowsEachBackdropInTurnWithItsMusic) {
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    int backdrop = show->getBackdropNo();
    // The first backdrop is not fixed, so the test starts from whichever one is up. Three presses
    // then reach all three and end on the first one again.
    for (int i = 0; i < 3; ++i) {
        press(show->getPopMenu(), 108);
        // Numbers run from 1, so the wrap is taken before the increment: 1 gives 2, 2 gives 3, and
        // 3 % 3 + 1 gives 1.
        const int expected = backdrop % 3 + 1;
        ASSERT_EQ(show->getBackdropNo(), expected);
        backdrop = expected;
        EXPECT_EQ(musicPlayed().back(), musicOf(expected));
        QZSkeletonAnimation* skeleton = show->getBackdropSkeleton();
        ASSERT_NE(skeleton, nullptr) << "backdrop " << expected;
        // Only the current backdrop is in the holder: its skeleton and its tap areas.
        EXPECT_EQ(show->getBackdropLayer()->getChildren().size(), 2u);
        // Backdrop 2's clouds drift on their own track.
        EXPECT_EQ(skeleton->getAnimationName(0), expected == 2 ? "cloud" : "");
        EXPECT_GT(show->getRectsLayer()->getRectsCount(), 0);
    }
}

TEST_F(ShowSceneTest, ATapOnAPropPlaysTheAnimationItsRectangleNamesAndItsSound) {
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    for (int turn = 0; turn < 3; ++turn) {
        // Asked for again on each turn, because the press that ends the turn changes the backdrop
        // and with it the tap areas.
        QZLayerPList* rects = show->getRectsLayer();
        ASSERT_NE(rects, nullptr);
        const int backdrop = show->getBackdropNo();
        for (int i = 0; i < rects->getRectsCount(); ++i) {
            const Rect area = *rects->getRectByIndex(i);
            // The middle of the first rectangle holding it that no earlier one covers.
            Point centre(area.getMidX(), area.getMidY());
            bool covered = false;
            for (int j = 0; j < i; ++j) covered = covered || rects->getRectByIndex(j)->containsPoint(centre);
            // A tap at a covered centre would be answered by the earlier rectangle, so the name
            // and sound expected for this one would not apply.
            if (covered) continue;
            const std::string sound = Show::tapSound(backdrop, i);
            // Not every rectangle has a sound. Counts add up over the whole test, so the check
            // below compares with the count just before the tap instead of with 1.
            const size_t before = sound.empty() ? 0 : plays(sound);
            // Rectangles are kept in the layer's own coordinates, while a tap is given in world
            // coordinates.
            const Point world = rects->convertToWorldSpace(centre);
            tap(world.x, world.y);
            // The first six characters of a rectangle's key are the animation's name; whatever
            // follows them is not part of it. Tap animations run on track 1, which leaves the
            // drifting clouds on track 0 alone.
            const std::string expected = rects->getRectKeyByIndex(i).substr(0, 6);
            EXPECT_EQ(show->getBackdropSkeleton()->getAnimationName(1), expected)
                << "backdrop " << backdrop << " rectangle " << i;
            if (!sound.empty()) {
                EXPECT_EQ(plays(sound), before + 1) << sound;
            }
        }
        press(show->getPopMenu(), 108);
    }
}

TEST_F(ShowSceneTest, ATapBesideEveryRectanglePlaysNothing) {
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    QZLayerPList* rects = show->getRectsLayer();
    // Find a point of the middle column that no rectangle holds.
    Point free(-1, -1);
    // Tries x = 384 at heights 400 to 690 in steps of 10 and stops at the first free one. A
    // negative x means that none has been found yet, which the assertion after the loop turns into
    // a failure.
    for (float y = 400; y < 700 && free.x < 0; y += 10) {
        bool inside = false;
        for (int i = 0; i < rects->getRectsCount(); ++i) inside = inside || rects->getRectByIndex(i)->containsPoint(Point(384, y));
        if (!inside) free = Point(384, y);
    }
    ASSERT_GE(free.x, 0);
    // Forgets the sounds of the entrance, so that the counts below can be compared with 0.
    audio_.clear();
    const Point world = rects->convertToWorldSpace(free);
    tap(world.x, world.y);
    EXPECT_EQ(show->getBackdropSkeleton()->getAnimationName(1), "");
    // The pet may answer a tap on itself; the backdrop stays quiet.
    for (int i = 0; i < 6; ++i) {
        const std::string sound = Show::tapSound(show->getBackdropNo(), i);
        if (!sound.empty()) {
            EXPECT_EQ(plays(sound), 0u) << sound;
        }
    }
}

TEST_F(ShowSceneTest, TheTapSoundTableAnswersNothingOutsideItself) {
    // The first argument is the backdrop from 1, the second the rectangle's index from 0. Outside
    // the table the answer is an empty string and not a null pointer, which lets the tests above
    // build a std::string from any answer.
    EXPECT_STREQ(Show::tapSound(1, 0), "spring");
    EXPECT_STREQ(Show::tapSound(2, 4), "monkey_hi");
    EXPECT_STREQ(Show::tapSound(3, 1), "bg3_pallet");
    EXPECT_STREQ(Show::tapSound(1, 5), "");
    EXPECT_STREQ(Show::tapSound(1, 6), "");
    EXPECT_STREQ(Show::tapSound(4, 0), "");
    EXPECT_STREQ(Show::tapSound(0, 0), "");
}

// What grooming changes on one tuft, copied by value so that later changes to the hair don't reach
// it. Floats are compared exactly: the trip to the show must leave them untouched, not merely
// close.
struct TuftState {
    float rotation, scaleX, scaleY;
    int status, colour, curl;
    bool operator==(const TuftState& o) const {
        return rotation == o.rotation && scaleX == o.scaleX && scaleY == o.scaleY && status == o.status &&
               colour == o.colour && curl == o.curl;
    }
};

// One state for each tuft in the order of getHairs(). Comparing two of these lists therefore also
// fails if tufts were added, lost or reordered.
std::vector<TuftState> tufts(Haircut* salon) {
    std::vector<TuftState> out;
    for (Hair* hair : salon->getHairs())
        out.push_back({hair->getRotation(), hair->getScaleX(), hair->getScaleY(), hair->debug_getHairStatusNo(),
                       hair->debug_getHairColorNo(), hair->debug_getHairCurly()});
    return out;
}

TEST_F(ShowSceneTest, TheBackButtonReturnsToTheSameSalonWithThePetAsItWas) {
    QZLayerPList* pet = salon_->getModelLayer();
    ASSERT_FALSE(salon_->getHairs().empty());
    // Groomed: one tuft cut short, dyed and combed round before the show.
    Hair* tuft = salon_->getHairs()[0];
    // These three calls move the tuft away from its starting state, so a salon rebuilt with fresh
    // hair could not pass the comparison at the end.
    tuft->gotoHairShortMode();
    tuft->setHairColorNo(5);
    tuft->rotateOneStep(tuft->getRotation() + 90, 1);
    const std::vector<TuftState> before = tufts(salon_);
    const Point position = pet->getPosition();
    const float scale = pet->getScale();

    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    run(1.0f);
    // Pinched bigger and dragged aside while on show.
    pet->setScale(scale * 1.4f);
    // Scale and position are both changed on show; otherwise finding the old values after the
    // return would not prove that they were restored.
    pet->setPosition(position + Point(60, 40));
    press(show->getPopMenu(), 3103);
    run(0.6f);

    EXPECT_EQ(runningLayer(), salon_);
    EXPECT_EQ(pet->getParent(), salon_);
    EXPECT_EQ(pet->getZOrder(), Haircut::kModelZOrder);
    EXPECT_FALSE(pet->multiTouchScale);
    EXPECT_EQ(pet->getPosition(), position);
    EXPECT_FLOAT_EQ(pet->getScale(), scale);
    EXPECT_TRUE(pet->getSubNodeByKey("sofa")->isVisible());
    EXPECT_TRUE(tufts(salon_) == before);
    EXPECT_EQ(musicPlayed().back(), "sound/background2.mp3");
}

// Two fingers on the pet moving apart; answers the pet's scale afterwards.
float pinchOut(touchtest::TouchDriver& fingers, QZLayerPList* pet) {
    // The first finger stays put while the second goes from 60 to 280 points away, a spread of
    // about 4.7 times. Each move gets its own frame, so the pinch arrives as a gradual gesture.
    Touch* first = fingers.down(71, 384, 420);
    Touch* second = fingers.down(72, 444, 420);
    for (float x = 454; x <= 664; x += 10) {
        fingers.move(second, x, 420);
        touchtest::TouchDriver::step(1.0f / 60);
    }
    fingers.up(second);
    fingers.up(first);
    touchtest::TouchDriver::step(1.0f / 60);
    return pet->getScale();
}

TEST_F(ShowSceneTest, ThePetCanBePinchedOnShowButNotInTheSalon) {
    QZLayerPList* pet = salon_->getModelLayer();
    const float scale = pet->getScale();
    EXPECT_FLOAT_EQ(pinchOut(touches_, pet), scale);
    // Puts the pet back in its saved place, so the second pinch starts from there whatever the
    // first gesture did.
    pet->setPosition(pet->getSavedPosition());
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    const float pinched = pinchOut(touches_, pet);
    // The margin of a tenth rules out a change that is only rounding. The wide spread pushes
    // towards the upper limit, which the next check holds.
    EXPECT_GT(pinched, scale * 1.1f);
    EXPECT_LE(pinched, 1.5f);  // the pet's own limit
}

TEST_F(ShowSceneTest, EveryFrameOfTheShowStepsTheSalonSoTheHairStaysOnThePet) {
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    QZLayerPList* front = salon_->getFrontHairLayer();
    ASSERT_NE(front, nullptr);
    step(1.0f / 60);
    const Point glued = front->getPosition();
    // If the layer rested at the origin anyway, knocking it there would change nothing and the
    // last check would mean nothing.
    ASSERT_NE(glued, Point(0, 0));
    front->setPosition(Point(0, 0));  // knocked off the head
    step(1.0f / 60);
    // Asks only that the layer has left the origin, not that it equals the earlier point, since
    // the pet may have moved in the frame between.
    EXPECT_NE(front->getPosition(), Point(0, 0));
}

TEST_F(ShowSceneTest, TheSalonsMenuIsBackInItsPlaceWhenTheSalonReturns) {
    // Displaces the menu first, so that finding it at 0 later shows that the return put it there.
    salon_->getPopMenu()->setPositionY(-40);
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    press(show->getPopMenu(), 3103);
    run(0.6f);
    EXPECT_EQ(salon_->getPopMenu()->getPositionY(), 0);
}

TEST_F(ShowSceneTest, TheBackKeyActsAsTheBackButtonOnce) {
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    // Both presses come before any time is run, so the second meets a return already under way.
    // Handling it again could move the pet or change the scene twice, hence the checks on both
    // below.
    key(KeypadKey::Back);
    key(KeypadKey::Back);  // pressed again during the fade: nothing more
    run(0.6f);
    EXPECT_EQ(runningLayer(), salon_);
    EXPECT_EQ(salon_->getModelLayer()->getParent(), salon_);
}

}  // namespace
}  // namespace showtest
