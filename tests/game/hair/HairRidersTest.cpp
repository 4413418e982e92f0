// Riders on a tuft: binding an accessory where it is dropped, the riders a cut or a
// length change removes or moves, the water drops a shaved or root tuft loses, and a
// tuft that goes away before its riders.
#include <gtest/gtest.h>

#include "HairFixture.h"
#include "platform/action/ActionInterval.h"
#include "platform/scene/Node.h"

using platform::Point;

namespace hairtest {
namespace {

class HairRidersTest : public HairTest {
protected:
    void SetUp() override {
        HairTest::SetUp();
        front_ = platform::Node::create();
        back_ = platform::Node::create();
        front_->setPosition(7, 9);  // the rider layers need not share the tuft's space
        info_.frontRiderLayer = front_;
        info_.backRiderLayer = back_;
    }

    // A tuft placed in a layout, with riders bound at these places along it.
    Hair* tuftWithRiders(std::initializer_list<float> places, std::vector<FakeRider*>& riders) {
        platform::Node* layout = platform::Node::create();
        layout->setPosition(100, 50);
        front_->addChild(layout, -1);  // keep it alive with the layers
        Hair* hair = makeTuft(30);
        hair->setPosition(200, 300);
        layout->addChild(hair);
        for (float x : places) {
            FakeRider* rider = FakeRider::create();
            EXPECT_TRUE(hair->checkTopperInHair(rider, hair->convertToWorldSpace(Point(x, 20))));
            riders.push_back(rider);
        }
        return hair;
    }

    platform::Node* front_ = nullptr;
    platform::Node* back_ = nullptr;
};

TEST_F(HairRidersTest, AnAccessoryDroppedOnTheTuftIsBoundToIt) {
    std::vector<FakeRider*> none;
    Hair* hair = tuftWithRiders({}, none);
    platform::Node* elsewhere = platform::Node::create();
    FakeRider* rider = FakeRider::create();
    rider->setRotation(75);
    elsewhere->addChild(rider, 3);
    rider->runAction(platform::DelayTime::create(5));  // a rider's own animation must survive the move

    EXPECT_TRUE(hair->checkTopperInHair(rider, hair->convertToWorldSpace(Point(50, 20))));
    EXPECT_EQ(rider->getParent(), front_);
    EXPECT_EQ(rider->getZOrder(), 200);
    EXPECT_EQ(rider->numberOfRunningActions(), 1u) << "moved without cleanup";
    EXPECT_EQ(rider->owner, hair);
    EXPECT_NEAR(rider->positionInHair.x, 50, 1e-3);
    EXPECT_NEAR(rider->positionInHair.y, 20, 1e-3);
    EXPECT_FLOAT_EQ(rider->rotationInHair, 75 - 30);
    ASSERT_EQ(hair->getRiders().size(), 1u);
    EXPECT_EQ(rider->getReferenceCount(), 4u) << "pool, layer, tuft and its running action";

    // Dropped on it again: listed once.
    EXPECT_TRUE(hair->checkTopperInHair(rider, hair->convertToWorldSpace(Point(120, 5))));
    EXPECT_EQ(hair->getRiders().size(), 1u);
    EXPECT_NEAR(rider->positionInHair.x, 120, 1e-3);

    // Dropped beside it: unbound and let go, but left where it lies.
    EXPECT_FALSE(hair->checkTopperInHair(rider, hair->convertToWorldSpace(Point(-1, 20))));
    EXPECT_EQ(rider->owner, nullptr);
    EXPECT_TRUE(hair->getRiders().empty());
    EXPECT_EQ(rider->getParent(), front_);
    EXPECT_EQ(rider->getReferenceCount(), 3u);
    rider->stopAllActions();
}

TEST_F(HairRidersTest, TheTuftsEdgesCountAsOnItAndBackTuftsUseTheBackLayer) {
    Hair* hair = Hair::create("haircut/model1/hairs/long/001.png", &info_, false, 0);
    const struct {
        Point local;
        bool on;
    } cases[] = {
        {Point(0, 0), true},
        {Point(kLongWidth, kLongHeight), true},
        {Point(kLongWidth + 0.5f, 10), false},
        {Point(10, -0.5f), false},
        {Point(100, kLongHeight + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.local.x << "," << c.local.y);
        FakeRider* rider = FakeRider::create();
        EXPECT_EQ(hair->checkTopperInHair(rider, hair->convertToWorldSpace(c.local)), c.on);
        EXPECT_EQ(rider->getParent(), c.on ? back_ : nullptr);
    }
    EXPECT_FALSE(hair->checkTopperInHair(nullptr, Point()));
}

TEST_F(HairRidersTest, GoingShortDropsRidersPastTheShortLengthAndScalesTheRest) {
    std::vector<FakeRider*> riders;
    Hair* hair = tuftWithRiders({20, 99, 101, 180}, riders);
    hair->setScaleX(0.8f);
    hair->gotoHairShortMode();  // keeps places up to 200 × minScale 0.5 = 100
    ASSERT_EQ(hair->getRiders().size(), 2u);
    EXPECT_EQ(riders[2]->removeCalls, 1);
    EXPECT_EQ(riders[3]->removeCalls, 1);
    EXPECT_TRUE(riders[3]->removeStopped);
    EXPECT_FLOAT_EQ(riders[3]->removeDuration, -1);
    EXPECT_EQ(riders[0]->removeCalls + riders[1]->removeCalls, 0);
    EXPECT_NEAR(riders[0]->positionInHair.x, 20 * 0.8f, 1e-3);
    EXPECT_NEAR(riders[1]->positionInHair.x, 99 * 0.8f, 1e-3);
    // Growing back divides by the shortest length.
    hair->restoreNormalHairStatus();
    EXPECT_NEAR(riders[0]->positionInHair.x, 20 * 0.8f / 0.5f, 1e-3);
    EXPECT_NEAR(riders[1]->positionInHair.x, 99 * 0.8f / 0.5f, 1e-3);
}

TEST_F(HairRidersTest, CutsRemoveRidersStrictlyBeyondThePlace) {
    std::vector<FakeRider*> riders;
    Hair* hair = tuftWithRiders({10, 60, 150}, riders);
    riders[1]->positionInHair.x = 60;  // exactly at the cut
    hair->checkCutTopper(60);
    EXPECT_EQ(hair->getRiders().size(), 2u);
    EXPECT_EQ(riders[2]->removeCalls, 1);
    EXPECT_EQ(riders[2]->getParent(), nullptr) << "the rider took itself away";
    riders[0]->positionInHair.x = -5000;  // however far back a rider sits
    hair->checkCutTopper(-1000);
    EXPECT_TRUE(hair->getRiders().empty());
    EXPECT_EQ(riders[0]->removeCalls, 1);
}

TEST_F(HairRidersTest, RootAndShavedTuftsLoseEveryRiderAndTheirWaterDrops) {
    for (bool shave : {false, true}) {
        SCOPED_TRACE(shave ? "shaved" : "root");
        std::vector<FakeRider*> riders;
        Hair* hair = tuftWithRiders({5, 90, 190}, riders);
        platform::Node* drops = platform::Node::create();
        hair->addChild(drops, 0, Hair::kTagWaterDrops);
        if (shave) {
            hair->gotoHairNoneMode();
        } else {
            hair->gotoHairRootMode();
        }
        EXPECT_TRUE(hair->getRiders().empty());
        for (FakeRider* rider : riders)
            EXPECT_EQ(rider->removeCalls, 1);
        EXPECT_EQ(hair->getChildByTag(Hair::kTagWaterDrops), nullptr);
    }
}

TEST_F(HairRidersTest, AnAccessoryMovedElsewhereIsNoLongerTheOldTuftsToCutAway) {
    std::vector<FakeRider*> riders;
    Hair* first = tuftWithRiders({150}, riders);
    FakeRider* rider = riders[0];
    // Taken by another tuft: the first one lets go of it.
    std::vector<FakeRider*> none;
    Hair* second = tuftWithRiders({}, none);
    second->setPosition(200, 600);
    ASSERT_TRUE(second->checkTopperInHair(rider, second->convertToWorldSpace(Point(40, 20))));
    EXPECT_TRUE(first->getRiders().empty());
    first->checkCutTopper(-1000);
    EXPECT_EQ(rider->removeCalls, 0);
    EXPECT_EQ(rider->owner, second);

    // Unbound by a tuft that missed it (it went to the head) while `second` still
    // lists it: cutting `second` forgets it without throwing it away.
    EXPECT_FALSE(first->checkTopperInHair(rider, Point(-1000, -1000)));
    ASSERT_EQ(rider->owner, nullptr);
    ASSERT_EQ(second->getRiders().size(), 1u);
    second->checkCutTopper(-1000);
    EXPECT_TRUE(second->getRiders().empty());
    EXPECT_EQ(rider->removeCalls, 0);
}

TEST_F(HairRidersTest, ATuftThatGoesFirstUnbindsItsRidersAndReleasesThem) {
    FakeRider* kept = FakeRider::create();
    front_->addChild(kept);
    int aliveBefore = FakeRider::s_alive;
    {
        platform::AutoreleasePool inner;
        Hair* hair = makeTuft(0);
        ASSERT_TRUE(hair->checkTopperInHair(kept, hair->convertToWorldSpace(Point(30, 10))));
        info_.frontRiderLayer = nullptr;  // this one stays out of every layer
        FakeRider* loose = FakeRider::create();
        ASSERT_TRUE(hair->checkTopperInHair(loose, hair->convertToWorldSpace(Point(40, 10))));
        EXPECT_EQ(FakeRider::s_alive, aliveBefore + 1);
    }
    EXPECT_EQ(kept->owner, nullptr) << "no pointer to a destroyed tuft";
    EXPECT_EQ(FakeRider::s_alive, aliveBefore) << "the tuft's list let go of the loose rider";
}

}  // namespace
}  // namespace hairtest
