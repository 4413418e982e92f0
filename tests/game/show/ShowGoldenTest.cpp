// The show scene drawn on real GL with each backdrop, and the photo layer holding a
// photo of the salon.
#include "ShowFixture.h"

#include "RenderTestSupport.h"
#include "game/Haircut.h"
#include "game/Show.h"
#include "platform/render/Image.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace showtest {
namespace {

using ShowGoldenTest = ShowFixture;

TEST_F(ShowGoldenTest, ThePetInFrontOfEachBackdrop) {
    Show* show = goToShow();
    ASSERT_NE(show, nullptr);
    // Each backdrop in number order, its entrance settled.
    while (show->getBackdropNo() != 3) press(show->getPopMenu(), 108);
    for (int backdrop = 1; backdrop <= 3; ++backdrop) {
        press(show->getPopMenu(), 108);
        ASSERT_EQ(show->getBackdropNo(), backdrop);
        run(0.5f);
        Image* shot = quarterShot();
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(rendertest::matchesGolden(shot, "show/backdrop" + std::to_string(backdrop), 8));
    }
}

TEST_F(ShowGoldenTest, ThePhotoLayerHoldingAPhotoOfTheSalon) {
    press(salon_->getPopMenu(), 3101);
    run(0.3f);
    press(salon_->getPopMenu(), 109);
    run(0.6f);
    ASSERT_TRUE(salon_->getSnapshotLayer()->isVisible());
    Image* shot = quarterShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "show/photo", 8));
}

}  // namespace
}  // namespace showtest
