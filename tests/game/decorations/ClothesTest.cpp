// Clothes from the toolbar: a tap, or a drag up out of the bar, puts the item's
// picture on the skeleton's "clothes" slot; a later item replaces it; a sideways drag
// changes nothing.
#include "DecorationsFixture.h"
#include "game/Haircut.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace decotest {
namespace {

constexpr int kClothesPage = 9;

class ClothesTest : public DecorationsFixture {
protected:
    // The picture the slot shows now, when it is one the game put there; "" otherwise.
    std::string worn() const {
        QZSkeletonAnimation* skeleton = haircut_->getSkeleton();
        Slot* slot = skeleton->findSlot("clothes");
        if (!slot || !slot->getAttachment() || !skeleton->isReplacementAttachment(slot->getAttachment()))
            return "";
        auto* region = dynamic_cast<RegionAttachment*>(slot->getAttachment());
        if (!region || !region->getRegion() || !region->getRegion()->page) return "?";
        return region->getRegion()->page->name;
    }
};

TEST_F(ClothesTest, ATapOrADragUpDressesThePetAndTheNextItemReplacesIt) {
    ASSERT_EQ(worn(), "");
    QZSprite* shirt = toolbarItem(kClothesPage, "clothes1");
    ASSERT_NE(shirt, nullptr);
    tapNode(shirt);
    EXPECT_EQ(worn(), shirt->getSpriteFileName());
    EXPECT_EQ(plays("decorate_drag"), 1u);

    QZSprite* dress = toolbarItem(kClothesPage, "clothes2");
    ASSERT_NE(dress, nullptr);
    const Point at = worldOf(dress);
    Touch* finger = down(nextTouchId_++, at.x, at.y);
    touches_.move(finger, at.x + 10, at.y + 60);
    up(finger);
    step(1.0f / 60);
    EXPECT_EQ(worn(), dress->getSpriteFileName());
    EXPECT_EQ(plays("decorate_drag"), 2u);
}

TEST_F(ClothesTest, ADragThatDoesNotGoUpOutOfTheBarChangesNothing) {
    QZSprite* shirt = toolbarItem(kClothesPage, "clothes1");
    ASSERT_NE(shirt, nullptr);
    const Point at = worldOf(shirt);
    struct Case {
        const char* what;
        Point by;
    };
    const Case cases[] = {{"sideways", Point(60, 10)},
                          {"up but too far sideways", Point(55, 60)},
                          {"only 30 points up", Point(0, 30)},
                          {"down", Point(0, -40)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Touch* finger = down(nextTouchId_++, at.x, at.y);
        touches_.move(finger, at.x + c.by.x, at.y + c.by.y);
        up(finger);
        step(1.0f / 60);
        run(0.5f);  // the strip settles back on its page
        EXPECT_EQ(worn(), "");
    }
    EXPECT_EQ(plays("decorate_drag"), 0u);
}

TEST_F(ClothesTest, NoFileTakesTheClothesOff) {
    haircut_->changeClothing("haircut/toolbar/page10/clothes3.png");
    EXPECT_EQ(worn(), "haircut/toolbar/page10/clothes3.png");
    haircut_->changeClothing(nullptr);
    EXPECT_EQ(worn(), "base/none.png");
}

}  // namespace
}  // namespace decotest
