// A few screens as the player sees them on shapes other than the design's, drawn on
// real GL at a quarter of their pixels: the title scene's information dialog on a tall
// phone, the salon with its menu open and the show scene on landscape screens (the
// design whole between bars), and a photo in the salon on a phone.
#include "ScreenFixture.h"

#include "RenderTestSupport.h"
#include "game/Haircut.h"
#include "game/Show.h"
#include "game/Welcome.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace screentest {
namespace {

constexpr int kTolerance = 8;

using ScreenGoldenTest = ScreenFixture;

TEST_F(ScreenGoldenTest, InformationDialogOnATallPhone) {
    useScreen({"TallPhone1080x2400", 1080, 2400});
    Welcome* welcome = openTitleScene();
    ASSERT_NE(welcome, nullptr);
    tapPixels(welcome->getButtonBar()->getItemByTag(Welcome::kInfoTag));
    run(0.6f);
    ASSERT_TRUE(welcome->getInfoDialog()->isShowing());
    Image* shot = quarterScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "screens/info_dialog_1080x2400", kTolerance));
}

TEST_F(ScreenGoldenTest, SalonWithItsMenuOpenOnALandscapeScreen) {
    useScreen({"Landscape1920x1080", 1920, 1080});
    tapPixels(salon_->getPopMenu()->getItemByTag(3101));
    run(0.5f);
    ASSERT_TRUE(salon_->getPopMenu()->isOpened());
    Image* shot = quarterScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "screens/salon_menu_1920x1080", kTolerance));
}

TEST_F(ScreenGoldenTest, ShowSceneOnAWideLandscapeScreen) {
    useScreen({"Landscape2400x1080", 2400, 1080});
    tapPixels(salon_->getPopMenu()->getItemByTag(122));
    run(1.0f);  // the fade, then the backdrop settles
    ASSERT_NE(dynamic_cast<Show*>(runningLayer()), nullptr);
    Image* shot = quarterScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "screens/show_2400x1080", kTolerance));
}

TEST_F(ScreenGoldenTest, PhotoInTheSalonOnAPhone) {
    useScreen({"Phone1080x1920", 1080, 1920});
    tapPixels(salon_->getPopMenu()->getItemByTag(3101));
    run(0.4f);
    tapPixels(salon_->getPopMenu()->getItemByTag(109));
    run(0.7f);
    ASSERT_TRUE(salon_->getSnapshotLayer()->isVisible());
    Image* shot = quarterScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "screens/photo_1080x1920", kTolerance));
}

}  // namespace
}  // namespace screentest
