// Riders leaving: an accessory falls 800 points while fading, a bubble pops (shrinks
// to 0.2 and fades); both then leave their parent. Stopping the following is chosen.
#include "RidersFixture.h"
#include "game/Bubble.h"
#include "game/Topper.h"

using namespace platform;

namespace riderstest {
namespace {

// Holds one extra reference to a rider, because leaving the parent could otherwise destroy it
// before the last checks. bound() takes the reference and TearDown gives it back. Tests that do
// not use bound() retain and release their riders themselves.
class RemoveTest : public RidersFixture {
protected:
    // A rider bound to a tuft at rotation 90, retained so it can be looked at after it left.
    template <class Rider>
    Rider* bound(Rider* rider, Hair* hair) {
        rider->retain();
        front_->addChild(rider, 100);
        rider->setPositionInHair(Point(100, 20));
        rider->setRotationInHair(10);
        run(0.35f);  // a bubble has grown in by now
        // There is room for one rider only: a second call in the same test would overwrite the
        // pointer, and the first rider's reference would not be released.
        kept_ = rider;
        (void)hair;
        return rider;
    }
    void TearDown() override {
        // Released before the base class resets the director and drops the pool. It is null in
        // tests that did not call bound().
        if (kept_) kept_->release();
        RidersFixture::TearDown();
    }
    Node* kept_ = nullptr;
};

TEST_F(RemoveTest, AnAccessoryFallsAndFadesOverHalfASecondAndStopsFollowingAtOnce) {
    Hair* hair = makeTuft(90);
    Topper* topper = bound(Topper::create("acc/bow.png", hair), hair);
    const Point start = topper->getPosition();
    // The arguments are whether to stop following, the duration and the delay. A duration of -1
    // selects the rider's own time, half a second for an accessory and a fifth for a bubble.
    topper->removeMe(true, -1, 0);

    hair->setRotation(130);  // no longer followed
    run(0.25f);
    // The 10 set in bound() plus the tuft's 90 from before the turn; still following, it would
    // show 140.
    EXPECT_FLOAT_EQ(topper->getRotation(), 100);
    // Half of the time gives half of the 800 points, counted in the layer's own space; on the
    // scene, at scale 0.5, it looks half as far.
    EXPECT_NEAR(topper->getPosition().y, start.y - 400, 20);
    EXPECT_NEAR(topper->getPosition().x, start.x, 1e-3);
    EXPECT_NEAR(topper->getOpacity(), 128, 10);
    EXPECT_EQ(topper->getParent(), front_);

    run(0.3f);
    EXPECT_EQ(topper->getParent(), nullptr);
    // After 0.55 s the fall has ended, so the full distance can be checked closely, where the
    // halfway check needed a wide tolerance.
    EXPECT_NEAR(topper->getPosition().y, start.y - 800, 1e-3);
    EXPECT_EQ(topper->getOpacity(), 0);
}

TEST_F(RemoveTest, ABubblePopsInAFifthOfASecond) {
    Hair* hair = makeTuft(90);
    Bubble* bubble = bound(Bubble::create(hair), hair);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1);
    const Point start = bubble->getPosition();
    bubble->removeMe(true, -1, 0);
    run(0.1f);
    // Halfway from 1 to 0.2 is 0.6.
    EXPECT_NEAR(bubble->getScale(), 0.6f, 0.06f);
    EXPECT_EQ(bubble->getParent(), front_);
    run(0.15f);
    EXPECT_EQ(bubble->getParent(), nullptr);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.2f);
    EXPECT_EQ(bubble->getOpacity(), 0);
    EXPECT_TRUE(near(bubble->getPosition(), start));  // pops where it sat
}

TEST_F(RemoveTest, ARiderLeftFollowingTurnsWithItsTuftThroughTheDelayAndTheFade) {
    Hair* hair = makeTuft(90);
    Bubble* bubble = bound(Bubble::create(hair), hair);
    const float own = bubble->getRotationInHair();
    // Waits 0.3 s, then fades for 0.4 s, so it leaves after 0.7 s. The checks fall at 0.2 s
    // (waiting), 0.5 s (halfway through the fade) and 0.8 s (gone).
    bubble->removeMe(false, 0.4f, 0.3f);
    run(0.2f);
    EXPECT_EQ(bubble->getOpacity(), 255);  // still waiting
    hair->setRotation(150);
    run(0.3f);  // fading now
    EXPECT_FLOAT_EQ(bubble->getRotation(), own + 150);
    EXPECT_TRUE(near(bubble->getPosition(), inLayer(hair, Point(100, 20))));
    EXPECT_LT(bubble->getOpacity(), 255);
    run(0.3f);
    EXPECT_EQ(bubble->getParent(), nullptr);
}

TEST_F(RemoveTest, TimingsThatAreNoTimesLetTheRiderGoAtOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Comparisons with NaN are false, so a plain test for a negative number would let it through;
    // that is why it is tried both as duration and as delay.
    const struct {
        float duration, delay;
    } cases[] = {{nan, 0}, {inf, 0}, {-3, 0}, {0.1f, nan}, {0.1f, -inf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " after " << c.delay);
        Hair* hair = makeTuft(90);
        Topper* topper = Topper::create("acc/bow.png", hair);
        Bubble* bubble = Bubble::create(hair);
        topper->retain();
        bubble->retain();
        front_->addChild(topper);
        front_->addChild(bubble);
        topper->removeMe(true, c.duration, c.delay);
        bubble->removeMe(true, c.duration, c.delay);
        // An accessory's own time of half a second would not be over yet, so -3 must not be taken
        // as the -1 that selects it.
        run(0.2f);
        EXPECT_EQ(topper->getParent(), nullptr);
        EXPECT_EQ(bubble->getParent(), nullptr);
        topper->release();
        bubble->release();
    }
}

TEST_F(RemoveTest, ATuftCutBelowItsRidersLetsThemGoTheirOwnWay) {
    Hair* hair = makeTuft(90);
    Topper* topper = Topper::create("acc/bow.png", nullptr);
    Bubble* bubble = Bubble::create(hair);
    topper->retain();
    bubble->retain();
    front_->addChild(topper);
    front_->addChild(bubble);
    // The accessory was created without a tuft and gets its owner here. Both riders are put beyond
    // 100 along the tuft, so the cut at 100 below drops both.
    ASSERT_TRUE(hair->checkTopperInHair(topper, hair->convertToWorldSpace(Point(150, 20))));
    ASSERT_TRUE(hair->checkTopperInHair(bubble, hair->convertToWorldSpace(Point(160, 20))));
    EXPECT_EQ(topper->getOwnerHair(), hair);
    hair->checkCutTopper(100);
    // The list is empty at once, although both riders stay in the layer until their own ways of
    // leaving are done.
    EXPECT_TRUE(hair->getRiders().empty());
    run(0.3f);
    EXPECT_EQ(bubble->getParent(), nullptr);  // popped in 0.2 s
    EXPECT_EQ(topper->getParent(), front_);   // still falling
    run(0.3f);
    EXPECT_EQ(topper->getParent(), nullptr);
    topper->release();
    bubble->release();
}

}  // namespace
}  // namespace riderstest
