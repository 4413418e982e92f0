// A popup menu in the top-left corner drawn on real GL after a press on its main
// button: the main button shows its "opened" picture, the row runs to the right
// and the column downwards, evenly spaced. Compared with tests/golden/menus/popup_open.png.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "UiFixture.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRPopupMenu.h"

using namespace platform;

namespace {

class PopupGoldenTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        REQUIRE_GL();
        UiFixture::SetUp();
    }
};

TEST_F(PopupGoldenTest, OpenMenuUnfoldsTowardsTheMiddle) {
    scene()->addChild(LayerColor::create(Color4B(236, 240, 244, 255), 768, 1024));
    ZRPopupMenu* menu = ZRPopupMenu::create(presses_, menu_selector(uitest::Presses::onPress));
    ASSERT_NE(menu, nullptr);
    QZSprite* main = menu->addSpriteMenuItem("button/menu.png", 70, 954, ZRToolbar::kMainItemTag, 1, nullptr,
                                             nullptr, 10, -130);
    const char* row[] = {"button/camera.png", "button/home.png", "button/music_def_on.png"};
    const int rowTags[] = {3110, 3111, ZRToolbar::kMusicItemTag};
    for (int i = 0; i < 3; ++i)
        menu->addSpriteMenuItem(row[i], 0, 0, rowTags[i], 1, nullptr, nullptr, 0, -130);
    const int columnTags[] = {3120, 3121};
    menu->addSpriteMenuItem("button/rate.png", 0, 0, columnTags[0], 1, nullptr, nullptr, 0, -130);
    menu->addSpriteMenuItem("button/award.png", 0, 0, columnTags[1], 1, nullptr, nullptr, 0, -130);
    menu->setHorizontalItemTags(rowTags, 3);
    menu->setVerticalItemTags(columnTags, 2);
    scene()->addChild(menu);
    step(1.0f / 60);

    tapNode(main);
    run(0.3f);
    ASSERT_TRUE(menu->isOpened());

    Image* image = rendertest::quarterShot(scene(), Color4F(0, 0, 0, 0));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(image, "menus/popup_open", 3));
}

}  // namespace
