// Each of the four pets assembled from the pack: tufts from the "hair…" placeholders
// of both layouts (front first), the layers in their drawing order around the
// skeleton, the eyes above every back rider, the face group on the head's bone, and
// the pet at rest as a picture.
#include "SalonFixture.h"

#include "RenderTestSupport.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "platform/render/Image.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace salontest {
namespace {

// The placeholders a layout file offers for tufts, in layout order.
std::vector<Point> hairPlaceholders(const std::string& file) {
    std::vector<Point> places;
    QZLayerPList* layout = QZLayerPList::create(file, true);
    // A layout that cannot be created gives an empty list instead of a crash. The tuft test
    // asserts that neither list is empty, so the failure shows up there.
    if (!layout) return places;
    // Index order matters here: a placeholder's place in the returned list is the number its tuft
    // is expected to carry.
    for (int i = 0; i < layout->getSubNodeCount(); ++i)
        if (QZUtils::startWith(layout->getSubKeyByIndex(i), "hair"))
            places.push_back(layout->getSubNodeByIndex(i)->getPosition());
    return places;
}

// The parameter is the number of the pet, counted from 1, and it is handed to openSalon as it
// stands.
class SalonAssemblyTest : public SalonFixture, public ::testing::WithParamInterface<int> {};

// Reads both layout files on its own and compares them with the salon's tufts one by one. Both
// lists must be non-empty, or a pet without tufts would pass with nothing compared.
TEST_P(SalonAssemblyTest, TuftsComeFromBothLayoutsFrontFirst) {
    const int pet = GetParam();
    openSalon(pet);
    ASSERT_NE(salon_, nullptr);
    const std::string folder = "haircut/model" + std::to_string(pet);
    const std::vector<Point> front = hairPlaceholders(folder + "/model_hair_front.plist");
    const std::vector<Point> back = hairPlaceholders(folder + "/model_hair_back.plist");
    ASSERT_FALSE(front.empty());
    ASSERT_FALSE(back.empty());
    const std::vector<Hair*>& hairs = salon_->getHairs();
    // This has to hold before the loop, since the loop uses the salon's tuft index to reach into
    // front and back.
    ASSERT_EQ(hairs.size(), front.size() + back.size());
    for (size_t i = 0; i < hairs.size(); ++i) {
        const bool isFront = i < front.size();
        // Numbering starts again at 0 for the back layout. With 10 front placeholders, tuft 9 is
        // front number 9 and tuft 12 is back number 2.
        const size_t no = isFront ? i : i - front.size();
        SCOPED_TRACE("tuft " + std::to_string(i));
        EXPECT_EQ(hairs[i]->isTopHair(), isFront);
        EXPECT_EQ(hairs[i]->getHairNo(), static_cast<int>(no));
        EXPECT_EQ(hairs[i]->getParent(), isFront ? static_cast<Node*>(salon_->getFrontHairLayer())
                                                 : static_cast<Node*>(salon_->getBackHairLayer()));
        // The position is compared in the parent layer's own space, where the layout gives it, so
        // the pose of the head plays no part.
        EXPECT_TRUE(near(hairs[i]->getPosition(), isFront ? front[no] : back[no], 1e-3f));
        EXPECT_EQ(hairs[i]->getHairInfo(), salon_->getHairInfo());
        // Tufts stack by where their roots sit in the hair rectangle.
        const Rect& hairRect = *salon_->getHairInfo()->hairRect;
        // The cast drops the fraction: a root 37.8 to the right of the rectangle's left edge gives
        // 37. The salon has to truncate in the same way, as rounding would give 38.
        EXPECT_EQ(hairs[i]->getDefaultZOrderX(),
                  static_cast<int>(hairs[i]->getPositionX() - hairRect.getMinX()));
        EXPECT_EQ(hairs[i]->getDefaultZOrderY(),
                  static_cast<int>(hairs[i]->getPositionY() - hairRect.getMinY()));
    }
    // Any log line with this prefix fails the test, so a pet from the pack must be assembled
    // without a message from the salon.
    EXPECT_FALSE(log_->contains("Haircut::"));
}

// Orders are checked relative to the skeleton's own z order, so the layout may move the whole
// stack. From back to front it runs: back hair, back riders, skeleton, face, front hair, body
// layer, front riders. With the skeleton at 5, that is 3 to 9.
TEST_P(SalonAssemblyTest, LayersSitInTheirDrawingOrderAroundTheSkeleton) {
    openSalon(GetParam());
    ASSERT_NE(salon_, nullptr);
    QZLayerPList* model = salon_->getModelLayer();
    ASSERT_EQ(model->getParent(), salon_);
    EXPECT_EQ(model->getZOrder(), 1);
    QZSkeletonAnimation* skeleton = salon_->getSkeleton();
    // The skeleton has to be registered under the layout's "body" key as well as being a child,
    // because it is looked up by that key here.
    ASSERT_EQ(model->getSubNodeByKey("body"), skeleton);
    const int b = skeleton->getZOrder();
    EXPECT_EQ(salon_->getBackHairLayer()->getZOrder(), b - 2);
    EXPECT_EQ(salon_->getBackRiderLayer()->getZOrder(), b - 1);
    EXPECT_EQ(salon_->getFaceLayer()->getZOrder(), b + 1);
    EXPECT_EQ(salon_->getFrontHairLayer()->getZOrder(), b + 2);
    EXPECT_EQ(salon_->getBodyLayer()->getZOrder(), b + 3);
    EXPECT_EQ(salon_->getFrontRiderLayer()->getZOrder(), b + 4);
    // The canvas is found by type and z order together, and exactly one must match: a second one
    // at the same order fails just like a missing one.
    int cutLines = 0;
    for (Node* child : model->getChildren())
        if (dynamic_cast<QZCanvas*>(child) && child->getZOrder() == 100) ++cutLines;
    EXPECT_EQ(cutLines, 1);
    // The orders compared above are offsets from the skeleton's, which mean something only between
    // children of one parent, so the parent is checked too.
    for (Node* layer :
         {static_cast<Node*>(salon_->getFrontHairLayer()), static_cast<Node*>(salon_->getBackHairLayer()),
          static_cast<Node*>(salon_->getFrontRiderLayer()), static_cast<Node*>(salon_->getBackRiderLayer()),
          static_cast<Node*>(salon_->getFaceLayer())})
        EXPECT_EQ(layer->getParent(), model);
    EXPECT_EQ(salon_->getBgLayer()->getZOrder(), -1);
    ASSERT_NE(model->getSubNodeByKey("sofa"), nullptr);
    EXPECT_TRUE(model->getSubNodeByKey("sofa")->isVisible());
}

TEST_P(SalonAssemblyTest, EyesSitAboveEveryBackRider) {
    openSalon(GetParam());
    ASSERT_NE(salon_, nullptr);
    ASSERT_NE(salon_->getEyeWhite(), nullptr);
    ASSERT_EQ(salon_->getEyes().size(), 2u);
    // The list order is the expected stacking order: the white gets 90000001 and the two pupils
    // 90000002 and 90000003, which keeps the pupils above the white.
    const std::vector<Node*> eyes = {salon_->getEyeWhite(), salon_->getEyes()[0], salon_->getEyes()[1]};
    for (size_t i = 0; i < eyes.size(); ++i) {
        EXPECT_EQ(eyes[i]->getParent(), salon_->getBackRiderLayer());
        EXPECT_EQ(eyes[i]->getZOrder(), 90000001 + static_cast<int>(i));
    }
    // The pupils rest where the back layout put them.
    QZLayerPList* layout = QZLayerPList::create(Haircut::petFolder() + "/model_hair_back.plist", true);
    ASSERT_NE(layout, nullptr);
    // The saved position is compared, not the current one, because a pupil leaves its rest place
    // while it follows a finger.
    EXPECT_TRUE(near(salon_->getEyes()[0]->getSavedPosition(),
                     layout->getSubNodeByKey("eyeLeft")->getPosition(), 1e-3f));
    EXPECT_TRUE(near(salon_->getEyes()[1]->getSavedPosition(),
                     layout->getSubNodeByKey("eyeRight")->getPosition(), 1e-3f));
}

// Checks the glue after the single frame that openSalon runs. With a zero offset, onBone gives the
// bone's own place, so each anchor point must land there: five layers on the face slot's bone, the
// body layer on the body slot's.
TEST_P(SalonAssemblyTest, FaceGroupAndBodyLayerSitOnTheirBones) {
    openSalon(GetParam());
    ASSERT_NE(salon_, nullptr);
    const Bone& head = salon_->getFaceSlot()->getBone();
    const Bone& body = salon_->getBodySlot()->getBone();
    // Each layer's anchor point is the place of its slot's bone.
    for (Node* layer :
         {static_cast<Node*>(salon_->getFrontHairLayer()), static_cast<Node*>(salon_->getBackHairLayer()),
          static_cast<Node*>(salon_->getFrontRiderLayer()), static_cast<Node*>(salon_->getBackRiderLayer()),
          static_cast<Node*>(salon_->getFaceLayer())})
        EXPECT_TRUE(near(world(layer, layer->getAnchorPointInPoints()), onBone(head, Point()), 0.01f));
    Node* bodyLayer = salon_->getBodyLayer();
    EXPECT_TRUE(near(world(bodyLayer, bodyLayer->getAnchorPointInPoints()), onBone(body, Point()), 0.01f));
    // HairInfo must hold these very layer objects, not equal ones, so pointers are compared.
    EXPECT_EQ(salon_->getHairInfo()->bodyLayer, bodyLayer);
    EXPECT_EQ(salon_->getHairInfo()->frontRiderLayer, salon_->getFrontRiderLayer());
    EXPECT_EQ(salon_->getHairInfo()->backRiderLayer, salon_->getBackRiderLayer());
    // The rider layers share the hair layout's space, so riders carried across keep their place.
    EXPECT_EQ(salon_->getBackRiderLayer()->getContentSize().width,
              salon_->getFrontHairLayer()->getContentSize().width);
    EXPECT_EQ(salon_->getBackRiderLayer()->getContentSize().height,
              salon_->getFrontHairLayer()->getContentSize().height);
}

TEST_P(SalonAssemblyTest, ThePetAtRest) {
    const int pet = GetParam();
    openSalon(pet);
    ASSERT_NE(salon_, nullptr);
    Image* image = shotOfPet();
    // A failed shot ends the test here, before the picture is handed to the comparison.
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "salon/pet" + std::to_string(pet), 8));
}

std::string petName(const ::testing::TestParamInfo<int>& info) {
    // Pets count from 1 and the name table from 0, so pet 1 takes entry 0. GoogleTest needs these
    // names to be unique and made of letters, digits and underscores only.
    return g_modelNames[info.param - 1];
}

INSTANTIATE_TEST_SUITE_P(Pets, SalonAssemblyTest, ::testing::Values(1, 2, 3, 4), petName);

}  // namespace
}  // namespace salontest
