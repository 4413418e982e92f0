// The glue step: while the skeleton animates, a front tuft's root stays on the same
// spot of the head, a point of the body layer on the same spot of the body, and the
// pupils follow a finger on the pet.
#include "SalonFixture.h"

#include <cmath>

#include "game/Hair.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/runtime/Touch.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace salontest {
namespace {

class SalonGlueTest : public SalonFixture {};

// The offset of a front-layout point from the head bone, in the layout's own units.
Point offsetFromAnchor(Node* layer, const Point& local) {
    return local - layer->getAnchorPointInPoints();
}

TEST_F(SalonGlueTest, AFrontTuftStaysOnTheHeadThroughEveryReaction) {
    openSalon(1);
    ASSERT_NE(salon_, nullptr);
    QZSkeletonAnimation* skeleton = salon_->getSkeleton();
    Hair* tuft = salon_->getHairs().front();
    ASSERT_TRUE(tuft->isTopHair());
    QZLayerPList* front = salon_->getFrontHairLayer();
    const Point offset = offsetFromAnchor(front, tuft->getPosition());
    const Bone& head = salon_->getFaceSlot()->getBone();
    // These reactions turn, move and scale the head and move the root.
    float farthest = 0;
    for (const char* animation : {"Very Happy", "Surprise", "Well", "Hair drier"}) {
        ASSERT_NE(skeleton->playAnimation(animation, false), nullptr) << animation;
        const Point atStart = world(front, tuft->getPosition());
        for (int frame = 0; frame < 90; ++frame) {
            step(1.0f / 60);
            const Point root = world(front, tuft->getPosition());
            ASSERT_TRUE(near(root, onBone(head, offset), 0.05f)) << animation << " frame " << frame;
            farthest = std::max(farthest, root.distance(atStart));
        }
    }
    // The head really moved: the glue did something.
    EXPECT_GT(farthest, 5.0f);
}

TEST_F(SalonGlueTest, ThePetLayerFollowsTheSkeletonInTheSameFrame) {
    openSalon(2);
    ASSERT_NE(salon_, nullptr);
    QZSkeletonAnimation* skeleton = salon_->getSkeleton();
    ASSERT_NE(skeleton->playAnimation("Well", true), nullptr);
    const Bone& head = salon_->getFaceSlot()->getBone();
    for (int frame = 0; frame < 30; ++frame) {
        step(1.0f / 60);
        // Every face layer carries the same transform as the head's bone this very frame.
        for (Node* layer :
             {static_cast<Node*>(salon_->getFrontHairLayer()), static_cast<Node*>(salon_->getBackHairLayer()),
              static_cast<Node*>(salon_->getFrontRiderLayer()),
              static_cast<Node*>(salon_->getBackRiderLayer()), static_cast<Node*>(salon_->getFaceLayer())}) {
            const Point corner = layer->getAnchorPointInPoints() + Point(100, 80);
            ASSERT_TRUE(near(world(layer, corner), onBone(head, Point(100, 80)), 0.05f)) << "frame " << frame;
        }
    }
}

TEST_F(SalonGlueTest, TheBodyLayerTurnsWithTheBodyBone) {
    openSalon(1);
    ASSERT_NE(salon_, nullptr);
    QZSkeletonAnimation* skeleton = salon_->getSkeleton();
    Bone& body = salon_->getBodySlot()->getBone();
    Node* bodyLayer = salon_->getBodyLayer();
    const Point spot = bodyLayer->getAnchorPointInPoints() + Point(60, 40);
    // The pack's pets only squash the body; turn it by hand to see which way the layer goes.
    for (float degrees : {20.0f, -35.0f}) {
        body.rotation = degrees;
        body.scaleX = 1.1f;
        skeleton->updateWorldTransform();
        salon_->glueLayersToSkeleton();
        EXPECT_TRUE(near(world(bodyLayer, spot), onBone(body, Point(60, 40)), 0.05f)) << degrees;
    }
}

class SalonEyesTest : public SalonFixture, public ::testing::WithParamInterface<int> {};

// The finger d points from the left pupil's rest place, straight up-left in its layer.
TEST_P(SalonEyesTest, PupilsLookTowardsTheFingerUpToTheirReach) {
    const int pet = GetParam();
    openSalon(pet);
    ASSERT_NE(salon_, nullptr);
    QZSprite* pupil = salon_->getEyes()[0];
    QZSprite* other = salon_->getEyes()[1];
    Node* layer = pupil->getParent();
    const float reach = salon_->getEyeWhite()->getContentSize().height * (pet == 3 ? 0.10f : 0.15f);
    EXPECT_FLOAT_EQ(salon_->getEyeFactor(), pet == 3 ? 0.10f : 0.15f);
    const Point rest = pupil->getSavedPosition();
    const Point direction = Point(-3, 4) / 5;
    struct Case {
        float distance;
        float travel;  // as a part of the reach
    };
    Touch* finger = nullptr;
    for (const Case& c : {Case{75, 0.5f}, Case{150, 1.0f}, Case{300, 1.0f}, Case{30, 0.2f}, Case{0, 0}}) {
        SCOPED_TRACE("finger " + std::to_string(c.distance) + " points away");
        const Point at = world(layer, rest + direction * c.distance);
        if (!finger) {
            // The finger lands beside the pet first, then moves to where it looks.
            const Point start = world(layer, rest + direction * 200 + Point(20, 0));
            finger = touches_.down(1, start.x, start.y);
            step(1.0f / 60);
        }
        touches_.move(finger, at.x, at.y);
        EXPECT_TRUE(near(pupil->getPosition() - rest, direction * (reach * c.travel), 0.01f));
        // The other pupil looks at the same finger from its own place.
        const Point toFinger = layer->convertToNodeSpace(at) - other->getSavedPosition();
        const float d = toFinger.length();
        EXPECT_TRUE(near(other->getPosition() - other->getSavedPosition(),
                         toFinger * (std::min(d, 150.0f) / 150 * reach / d), 0.01f));
        step(1.0f / 60);
    }
    touches_.up(finger);
    run(0.2f);  // back to rest over 0.15 s
    EXPECT_TRUE(near(pupil->getPosition(), rest, 1e-3f));
    EXPECT_TRUE(near(other->getPosition(), other->getSavedPosition(), 1e-3f));
}

std::string petName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 3 ? "rabbit" : "pet" + std::to_string(info.param);
}
INSTANTIATE_TEST_SUITE_P(Pets, SalonEyesTest, ::testing::Values(1, 3), petName);

}  // namespace
}  // namespace salontest
