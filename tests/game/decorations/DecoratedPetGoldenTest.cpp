// A decorated pet drawn on real GL and compared with tests/golden/decorations/
// decorated_pet.png: a bow riding a tuft, a crown on the head, a sticker on the
// cheek clipped by the face, and a shirt on the body, over the salon's wall.
#include "DecorationsFixture.h"
#include "RenderTestSupport.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace decotest {
namespace {

class DecoratedPetGolden : public DecorationsFixture {
protected:
    Image* drawPet() {
        // Half size, framed on the pet.
        Scene* running = director()->getRunningScene();
        const Point position = running->getPosition();
        running->setScale(0.5f);
        running->setPosition(0, 0);
        // The design point (128, 180) at the picture's bottom left, whatever the scene's pivot.
        const Point origin = running->nodeToParentTransform().apply(Point(128, 180));
        running->setPosition(Point(0, 0) - origin);
        Image* image = rendertest::renderToImage(running, 256, 352, Color4F(0, 0, 0, 1));
        running->setScale(1.0f);
        running->setPosition(position);
        return image;
    }
};

TEST_F(DecoratedPetGolden, ABowACrownAStickerAndAShirt) {
    QZLayer* front = haircut_->getFrontRiderLayer();
    const Rect hair = *haircut_->getHairInfo()->hairRect;
    const Rect face = *haircut_->getHairInfo()->faceRect;

    Hair* tuft = nullptr;
    for (Hair* h : haircut_->getHairs())
        if (h->isTopHair()) tuft = h;  // the last front tuft
    ASSERT_NE(tuft, nullptr);
    const Size s = tuft->getContentSize();
    dragItemTo(toolbarItem(4, "topper_002"),
               tuft->convertToWorldSpace(Point(s.width * 0.75f, s.height * 0.5f)));
    dragItemTo(toolbarItem(8, "topper_019"),
               front->convertToWorldSpace(Point(hair.getMidX(), hair.getMaxY())));
    dragItemTo(toolbarItem(6, "paster_003"),
               front->convertToWorldSpace(Point(face.getMinX() + face.size.width * 0.2f, face.getMidY())));
    tapNode(toolbarItem(9, "clothes1"));
    ASSERT_EQ(haircut_->getFacePasters().size(), 1u);
    run(2.0f);  // every lift and reaction over

    Image* image = drawPet();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "decorations/decorated_pet", 6));
}

}  // namespace
}  // namespace decotest
