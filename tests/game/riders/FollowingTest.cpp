// Riders follow their tuft: place and rotation are kept in the tuft's own space and
// re-applied every frame, across rider layers that are moved and scaled.
#include <functional>

#include "RidersFixture.h"
#include "game/Bubble.h"
#include "game/Topper.h"

using namespace platform;

namespace riderstest {
namespace {

// The tests bind a rider at a point of the tuft, change the tuft or the stored point, and step one
// frame. The expected place comes from inLayer, so nothing is compared with coordinates worked out
// by hand.
class FollowingTest : public RidersFixture {};

TEST_F(FollowingTest, ABubbleShowsWhereItWasPutAndTurnsWithItsTuft) {
    Hair* hair = makeTuft(90);
    ASSERT_NE(hair, nullptr);
    const Point touch = hair->convertToWorldSpace(Point(120, 25));
    Bubble* bubble = Bubble::create(hair);
    front_->addChild(bubble, 100);
    // The point goes out to world space and back, so inHair is (120, 25) again up to rounding.
    const Point inHair = hair->convertToNodeSpace(touch);
    bubble->setPositionInHair(inHair);

    // The test does not set this angle: the bubble already has it after create, so it is read here
    // and the later rotation checks build on it.
    const float own = bubble->getRotationInHair();
    EXPECT_GE(own, 0);
    EXPECT_LT(own, 360);
    EXPECT_EQ(own, float(int(own)));  // a whole number of degrees
    // The bubble's position is in front_'s space, so it must be brought to world space before it
    // can be compared with the touch.
    EXPECT_TRUE(near(front_->convertToWorldSpace(bubble->getPosition()), touch));
    EXPECT_FLOAT_EQ(bubble->getRotation(), own + 90);

    hair->setRotation(120);  // combed
    step(1.0f / 60);
    EXPECT_TRUE(near(bubble->getPosition(), inLayer(hair, inHair)));
    // The point lies about 120 from the root, so the turn by 30 degrees carries it some 62 points,
    // far beyond the tolerance of 1.
    EXPECT_FALSE(near(front_->convertToWorldSpace(bubble->getPosition()), touch, 1));
    EXPECT_FLOAT_EQ(bubble->getRotation(), own + 120);
    EXPECT_FLOAT_EQ(bubble->getRotationInHair(), own);
}

TEST_F(FollowingTest, EveryRiderFollowsTurnsStretchesAndMovesOfItsTuft) {
    const std::function<TopperBase*(Hair*)> makers[] = {
        [](Hair* hair) -> TopperBase* { return Topper::create("acc/bow.png", hair); },
        [](Hair* hair) -> TopperBase* { return Bubble::create(hair); },
    };
    struct Pose {
        float rotation, scaleX, scaleY;
        Point root;
    };
    const Pose poses[] = {
        {200, 1, 1, Point(384, 512)},
        {30, 1.5f, 1, Point(300, 600)},    // grown longer: the rider stays at the same share
        {300, 0.7f, -1, Point(500, 400)},  // flipped
    };
    for (const auto& make : makers) {
        Hair* hair = makeTuft(90);
        TopperBase* rider = make(hair);
        ASSERT_NE(rider, nullptr);
        front_->addChild(rider, 100);
        rider->setPositionInHair(Point(150, 10));
        // This replaces the angle a bubble gets at creation, so both kinds of rider are checked
        // against the same 15 degrees.
        rider->setRotationInHair(15);
        // The poses are applied in turn to one tuft without a reset, which is why each sets
        // rotation, both scales and root.
        for (const Pose& pose : poses) {
            SCOPED_TRACE(pose.rotation);
            hair->setRotation(pose.rotation);
            hair->setScaleX(pose.scaleX);
            hair->setScaleY(pose.scaleY);
            hair->setPosition(pose.root);
            step(1.0f / 60);
            // The stored point stays unscaled and the conversion stretches it: with scaleX 1.5,
            // the point 150 along shows 225 from the root, still three quarters of the length.
            EXPECT_TRUE(near(rider->getPosition(), inLayer(hair, Point(150, 10))));
            EXPECT_FLOAT_EQ(rider->getRotation(), 15 + pose.rotation);
        }
    }
}

TEST_F(FollowingTest, ARiderWithoutATuftStaysWhereItIsPut) {
    Topper* topper = Topper::create("acc/bow.png", nullptr);
    ASSERT_NE(topper, nullptr);
    front_->addChild(topper);
    topper->setPositionInHair(Point(70, 80));
    topper->setRotationInHair(25);
    // With no tuft the numbers go straight into the parent's space, untouched by front_'s offset
    // and scale.
    EXPECT_TRUE(near(topper->getPosition(), Point(70, 80)));
    EXPECT_FLOAT_EQ(topper->getRotation(), 25);

    topper->setPosition(Point(10, 20));  // moved by someone else: frames leave it there
    run(0.1f);
    EXPECT_TRUE(near(topper->getPosition(), Point(10, 20)));
}

TEST_F(FollowingTest, ABoundRiderWithoutAParentTakesTheWorldPlace) {
    Hair* hair = makeTuft(45);
    Bubble* bubble = Bubble::create(hair);
    bubble->setPositionInHair(Point(100, 20));
    EXPECT_TRUE(near(bubble->getPosition(), hair->convertToWorldSpace(Point(100, 20))));
    EXPECT_EQ(&bubble->getPositionInHair(), &bubble->getPositionInHair());  // the stored point itself
    // This writes through the returned reference, so the stored x drops from 100 to 50. The bubble
    // itself moves at the next frame.
    bubble->getPositionInHair().x = 50;  // the tuft scales its riders' places in place
    front_->addChild(bubble);
    step(1.0f / 60);
    EXPECT_TRUE(near(bubble->getPosition(), inLayer(hair, Point(50, 20))));
}

}  // namespace
}  // namespace riderstest
