// The slot geometry the layers are placed by (an attachment packed turned by −90
// included), and the show scene borrowing the pet layer and giving it back.
#include "SalonFixture.h"

#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/scene/Scene.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"

using namespace platform;

namespace salontest {
namespace {

class SalonSlotTest : public SalonFixture {};

TEST_F(SalonSlotTest, TheAnchorIsWhereTheBoneLiesInTheAttachmentsRectangle) {
    openSalon(1);
    ASSERT_NE(salon_, nullptr);
    Slot* face = salon_->getFaceSlot();
    auto* region = static_cast<RegionAttachment*>(face->getAttachment());
    ASSERT_NE(region, nullptr);
    struct Case {
        float rotation, x, y, width, height;
        Point anchor;
    };
    const Case cases[] = {
        {-90, 10, 20, 100, 50, Point(0.7f, 0.3f)},  // turned: the offset turns with it
        {0, 10, 20, 100, 50, Point(0.4f, 0.1f)},    // upright: the bone sits off the centre by the offset
        {90, 10, 20, 100, 50, Point(0.4f, 0.1f)},   // only −90 is a packed turn
        {0, 0, 120, 320, 300, Point(0.5f, 0.1f)},   // the pack's head
    };
    const Bone& bone = face->getBone();
    const Point expectedPosition =
        salon_->getSkeleton()->getPosition() + Point(bone.getWorldX(), bone.getWorldY());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        region->rotation = c.rotation;
        region->x = c.x;
        region->y = c.y;
        region->width = c.width;
        region->height = c.height;
        Point anchor, position;
        float rotation = 99;
        ASSERT_TRUE(salon_->getSlotInfo(face, anchor, position, rotation));
        EXPECT_TRUE(near(anchor, c.anchor, 1e-5f));
        EXPECT_TRUE(near(position, expectedPosition, 1e-4f));  // the root bone sits at the origin
        EXPECT_FLOAT_EQ(rotation, bone.rotation);
    }
    // No size: no anchor can be told; nothing is written.
    region->width = 0;
    Point anchor(-1, -1), position(-1, -1);
    float rotation = -1;
    EXPECT_FALSE(salon_->getSlotInfo(face, anchor, position, rotation));
    EXPECT_TRUE(near(anchor, Point(-1, -1), 0));
    EXPECT_FALSE(salon_->getSlotInfo(nullptr, anchor, position, rotation));
}

class SalonShowTest : public SalonFixture {};

TEST_F(SalonShowTest, TheShowBorrowsThePetAndGivesItBack) {
    openSalon(3);
    ASSERT_NE(salon_, nullptr);
    QZLayerPList* model = salon_->getModelLayer();
    Node* sofa = model->getSubNodeByKey("sofa");
    ASSERT_NE(sofa, nullptr);

    // The show takes the pet into a scene of its own.
    ASSERT_EQ(salon_->getModelPlistLayer(), model);
    EXPECT_FALSE(sofa->isVisible());
    EXPECT_EQ(salon_->getSelectedTool(), -1);
    for (QZLayer* layer : {salon_->getFrontRiderLayer(), salon_->getBackRiderLayer(), salon_->getBodyLayer()})
        EXPECT_FALSE(layer->isEnabled());
    salon_->retain();
    Scene* show = Scene::create();
    model->retain();
    model->removeFromParentAndCleanup(false);
    show->addChild(model, 1);
    model->release();
    director()->replaceScene(show);
    step(1.0f / 60);
    // The salon's own frame step has stopped: the head moves, the layers stay.
    const Point hairAt = salon_->getFrontHairLayer()->getPosition();
    salon_->getSkeleton()->playAnimation("Very Happy", false);
    run(0.5f);
    EXPECT_TRUE(near(salon_->getFrontHairLayer()->getPosition(), hairAt, 0));

    // Given back: in the salon at order 1, the sofa shown, the layers touchable, glued again.
    ASSERT_EQ(salon_->restoreModelPlistLayer(), model);
    EXPECT_EQ(model->getParent(), salon_);
    EXPECT_EQ(model->getZOrder(), 1);
    EXPECT_TRUE(sofa->isVisible());
    for (QZLayer* layer : {salon_->getFrontRiderLayer(), salon_->getBackRiderLayer(), salon_->getBodyLayer()})
        EXPECT_TRUE(layer->isEnabled());
    // The salon layer, still in the scene it first ran in, moves into a new one.
    Scene* again = Haircut::scene(salon_);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(salon_->getParent(), again);
    director()->replaceScene(again);
    salon_->release();
    step(1.0f / 60);
    run(0.3f);
    const Bone& head = salon_->getFaceSlot()->getBone();
    Node* front = salon_->getFrontHairLayer();
    EXPECT_TRUE(near(world(front, front->getAnchorPointInPoints()), onBone(head, Point()), 0.05f));
}

}  // namespace
}  // namespace salontest
