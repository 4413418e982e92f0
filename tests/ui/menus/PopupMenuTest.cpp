// The popup menu: set-up hides the lists behind the main button, a press on the
// main button folds them out towards the middle of the screen (missing items take
// no place) and back, the callback sees the new state, and items can be removed.
#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"
#include "platform/render/TextureCache.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRPopupMenu.h"

using namespace platform;

namespace {

constexpr int kRow[] = {3110, 3111, 3112};
constexpr int kColumn[] = {3120, 3121};
// The distances the tests expect come from this: 96 plus the default gap of 10 puts items 106
// points apart, and a gap of 20 puts them 116 apart.
constexpr float kButton = 96;  // the pack's menu buttons are 96 points square

class PopupMenuTest : public uitest::UiFixture {
protected:
    // A main button at (x, y) with three row and two column buttons, in the scene.
    ZRPopupMenu* makeMenu(float x, float y, bool withAllItems = true) {
        ZRPopupMenu* menu = ZRPopupMenu::create(presses_, menu_selector(uitest::Presses::onPress));
        EXPECT_NE(menu, nullptr);
        // Set before the first press, so that openedAtPress gets one entry for each tag and the
        // two lists can be read side by side.
        presses_->watched = menu;
        main_ = menu->addSpriteMenuItem("button/menu.png", x, y, ZRToolbar::kMainItemTag, 1, nullptr, nullptr,
                                        10, -130);
        for (int tag : kRow)
            if (withAllItems || tag != kRow[1])
                menu->addSpriteMenuItem("button/camera.png", 0, 0, tag, 1, nullptr, nullptr, 0, -130);
        for (int tag : kColumn)
            menu->addSpriteMenuItem("button/home.png", 0, 0, tag, 1, nullptr, nullptr, 0, -130);
        // Both lists name all their tags even when kRow[1] was not added, which is how a test gets
        // a list entry with no item behind it.
        menu->setHorizontalItemTags(kRow, 3);
        menu->setVerticalItemTags(kColumn, 2);
        scene()->addChild(menu);
        step(1.0f / 60);
        return menu;
    }
    Node* item(ZRPopupMenu* menu, int tag) { return menu->getItemByTag(tag); }

    QZSprite* main_ = nullptr;
};

TEST_F(PopupMenuTest, SetUpHidesTheListsBehindTheMainButton) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(menu->getHorizontalItemCount(), 3);
    EXPECT_EQ(menu->getVerticalItemCount(), 2);
    for (size_t i = 0; i < 3; ++i) {
        Node* n = item(menu, kRow[i]);
        EXPECT_FALSE(n->isVisible());
        EXPECT_EQ(n->getPosition(), Point(100, 900));
        // The main button was added with 10, so the row stands at 9, 8 and 7.
        EXPECT_EQ(n->getZOrder(), 10 - 1 - static_cast<int>(i)) << "stacked under the main button";
    }
    EXPECT_FALSE(item(menu, kColumn[0])->isVisible());
    tap(100, 900 + kButton / 2 + 5 + kButton);  // where a row or column button would be: nothing there
    EXPECT_TRUE(presses_->tags.empty());
}

// The signs give the direction of each list: a rowSign of +1 runs right and a columnSign of +1
// runs up. From (668, 900) the row is expected at x = 562, 456 and 350, and the column at y = 794
// and 688.
struct CornerCase {
    const char* name;
    float x, y;
    float rowSign, columnSign;
};

// The lists unfold towards the middle of the screen from every quarter.
const CornerCase kCorners[] = {
    {"TopLeft", 100, 900, +1, -1},
    {"TopRight", 668, 900, -1, -1},
    {"BottomLeft", 100, 100, +1, +1},
    {"BottomRight", 668, 100, -1, +1},
};

std::ostream& operator<<(std::ostream& out, const CornerCase& c) {
    return out << c.name;
}

class PopupCornerTest : public PopupMenuTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(PopupCornerTest, ListsUnfoldTowardsTheMiddle) {
    const CornerCase& c = GetParam();
    ZRPopupMenu* menu = makeMenu(c.x, c.y);
    tapNode(main_);
    EXPECT_TRUE(menu->isOpened());
    // isOpened is true right after the press, but the positions are final only once the animation
    // has had its time.
    run(0.25f);
    const float step = 10 + kButton;
    for (int i = 0; i < 3; ++i) {
        Node* n = item(menu, kRow[i]);
        EXPECT_TRUE(n->isVisible());
        EXPECT_NEAR(n->getPositionX(), c.x + c.rowSign * step * (i + 1), 0.01f) << i;
        EXPECT_NEAR(n->getPositionY(), c.y, 0.01f);
    }
    for (int i = 0; i < 2; ++i) {
        Node* n = item(menu, kColumn[i]);
        EXPECT_TRUE(n->isVisible());
        EXPECT_NEAR(n->getPositionX(), c.x, 0.01f);
        EXPECT_NEAR(n->getPositionY(), c.y + c.columnSign * step * (i + 1), 0.01f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, PopupCornerTest, ::testing::ValuesIn(kCorners),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu's own offset moves the button from the bottom left to the top right quarter: 568 + 100
// = 668 and 824 + 100 = 924. The direction has to follow that place in the world, while item
// positions stay in the menu's own space, so the first row and column items are expected at 100 -
// 106 = -6.
TEST_F(PopupMenuTest, TheScreenHalfIsJudgedWhereTheButtonIsSeen) {
    ZRPopupMenu* menu = makeMenu(100, 100);
    menu->setPosition(568, 824);  // the toolbar moved to the top right: the button shows at (668, 924)
    menu->openMenu(false);
    run(0.25f);
    EXPECT_NEAR(item(menu, kRow[0])->getPositionX(), 100 - 106, 0.01f) << "the row runs left";
    EXPECT_NEAR(item(menu, kColumn[0])->getPositionY(), 100 - 106, 0.01f) << "the column runs down";
}

// The main button's entry uses up no slot: the third tag lands in the second place, at 100 + 2 ×
// 106 = 312. Neither unfolding nor folding in may move or hide the main button, or there would be
// nothing left to press.
TEST_F(PopupMenuTest, TheMainButtonInItsOwnListIsLeftInPlace) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    const int tags[] = {kRow[0], ZRToolbar::kMainItemTag, kRow[2]};
    menu->setHorizontalItemTags(tags, 3);
    menu->openMenu(false);
    run(0.25f);
    EXPECT_EQ(main_->getPosition(), Point(100, 900));
    EXPECT_TRUE(main_->isVisible());
    EXPECT_NEAR(item(menu, kRow[2])->getPositionX(), 100 + 2 * 106, 0.01f);
    menu->closeMenu(false, true);
    EXPECT_TRUE(main_->isVisible()) << "folding in does not hide it";
}

// Slots are counted over the items found, not over the tags: kRow[2] is third in the list but
// second in place, at 100 + 2 × 116 = 332.
TEST_F(PopupMenuTest, AMissingItemTakesNoPlace) {
    ZRPopupMenu* menu = makeMenu(100, 900, /*withAllItems=*/false);
    menu->setButtonSpace(20);
    EXPECT_EQ(menu->getButtonSpace(), 20);
    menu->openMenu(false);
    run(0.25f);
    EXPECT_EQ(item(menu, kRow[1]), nullptr);
    EXPECT_NEAR(item(menu, kRow[0])->getPositionX(), 100 + 116, 0.01f);
    EXPECT_NEAR(item(menu, kRow[2])->getPositionX(), 100 + 2 * 116, 0.01f) << "no gap for the missing one";
}

TEST_F(PopupMenuTest, MainButtonTogglesAndTheCallbackSeesTheNewState) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    tapNode(main_);
    EXPECT_TRUE(menu->isOpened());
    EXPECT_EQ(main_->getSpriteFileName(), "button/menu_opened.png");
    // Comparing textures checks the picture itself, as the stored file name could change without
    // it.
    EXPECT_EQ(main_->getTexture(), TextureCache::getInstance()->addImage("button/menu_opened.png"));
    run(0.25f);

    Node* camera = item(menu, kRow[0]);
    tapNode(camera);  // a folded-out button is pressed like any other
    EXPECT_TRUE(menu->isOpened()) << "other buttons leave the menu as it is";

    // Closing turns isOpened false at once, while the items stay visible until they have folded
    // back onto the main button.
    tapNode(main_);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(main_->getSpriteFileName(), "button/menu.png");
    EXPECT_TRUE(camera->isVisible()) << "still folding in";
    run(0.25f);
    EXPECT_FALSE(camera->isVisible());
    EXPECT_EQ(camera->getPosition(), Point(100, 900));

    EXPECT_EQ(presses_->tags, (std::vector<int>{ZRToolbar::kMainItemTag, kRow[0], ZRToolbar::kMainItemTag}));
    // The first and last entries show that the state flips before the callback runs; the middle
    // one is the camera press, made while the menu was open.
    EXPECT_EQ(presses_->openedAtPress, (std::vector<bool>{true, true, false}));
}

// In both calls the first argument asks for the notice, and closeMenu's second one skips the
// animation. The notice arrives as a press of the main button, so that tag is what gets recorded.
TEST_F(PopupMenuTest, OpenAndCloseFromCodeNotifyOnlyWhenAsked) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    menu->closeMenu(true, false);  // closed already: nothing, not even the callback
    EXPECT_TRUE(presses_->tags.empty());

    menu->openMenu(false);
    EXPECT_TRUE(menu->isOpened());
    menu->openMenu(true);  // open already: nothing
    EXPECT_TRUE(presses_->tags.empty());

    menu->closeMenu(true, true);  // at once
    EXPECT_FALSE(menu->isOpened());
    EXPECT_FALSE(item(menu, kColumn[1])->isVisible()) << "folded in without animation";
    EXPECT_EQ(presses_->tags, (std::vector<int>{ZRToolbar::kMainItemTag}));

    menu->openMenu(true);
    EXPECT_EQ(presses_->tags.size(), 2u);
    EXPECT_EQ(presses_->openedAtPress.back(), true);
    menu->toggleMenu();
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(presses_->tags.size(), 2u) << "toggling tells nobody";
}

// Removal has two stages: the item leaves the list at once, so the count drops to 2, but it stays
// a child of the menu until the delay ends. The checks at 0.4 s and 0.6 s stand on either side of
// that half second.
TEST_F(PopupMenuTest, RemovingWhileOpenClosesFirstAndRemovesHalfASecondLater) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    menu->openMenu(false);
    run(0.25f);
    Node* camera = item(menu, kRow[1]);
    // The test's own reference keeps the node alive past its removal, so that its parent can still
    // be asked for.
    camera->retain();
    menu->removeItem(kRow[1]);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(presses_->tags, (std::vector<int>{ZRToolbar::kMainItemTag})) << "closed with notice";
    EXPECT_EQ(menu->getHorizontalItemCount(), 2);
    run(0.4f);
    EXPECT_EQ(camera->getParent(), menu) << "still seen folding in";
    run(0.2f);
    EXPECT_EQ(camera->getParent(), nullptr);
    camera->release();

    menu->openMenu(false);
    run(0.25f);
    EXPECT_NEAR(item(menu, kRow[2])->getPositionX(), 100 + 2 * 106, 0.01f)
        << "the removed one takes no place";
}

// Drops the whole menu from the scene when told the menu closed.
class MenuDropper : public Ref {
public:
    // Does nothing until `menu` is set, and clears it after the drop because the menu may be freed
    // by then.
    void onPress(Ref*) {
        if (menu) menu->removeFromParent();
        menu = nullptr;
    }
    ZRPopupMenu* menu = nullptr;
};

TEST_F(PopupMenuTest, TheCloseNoticeMayDropTheMenuWhileAnItemIsRemoved) {
    MenuDropper* dropper = new MenuDropper();
    ZRPopupMenu* menu = ZRPopupMenu::create(dropper, menu_selector(MenuDropper::onPress));
    menu->addSpriteMenuItem("button/menu.png", 100, 900, ZRToolbar::kMainItemTag, 1, nullptr, nullptr, 10,
                            -130);
    menu->addSpriteMenuItem("button/camera.png", 0, 0, kRow[0], 1, nullptr, nullptr, 0, -130);
    menu->setHorizontalItemTags(kRow, 1);
    scene()->addChild(menu);
    menu->openMenu(false);
    run(0.25f);
    // If the pool still held a reference, the menu would outlive removeFromParent and the test
    // would prove nothing. A new pool follows at once, because TearDown takes an empty pool_ for a
    // skipped test.
    pool_.reset();  // only the scene holds the menu now
    pool_ = std::make_unique<AutoreleasePool>();
    dropper->menu = menu;
    menu->removeItem(kRow[0]);  // the notice drops the menu; the removal must not touch freed memory
    EXPECT_TRUE(scene()->getChildren().empty());
    // Runs past the half-second delay, when a removal still pending would fire.
    run(0.6f);
    dropper->release();
}

TEST_F(PopupMenuTest, RemovingWhileClosedIsImmediateAndUnknownTagsAreIgnored) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    menu->removeItem(kColumn[0]);
    EXPECT_EQ(item(menu, kColumn[0]), nullptr);
    EXPECT_EQ(menu->getVerticalItemCount(), 1);
    menu->removeItem(4242);
    EXPECT_EQ(menu->getHorizontalItemCount(), 3);
    EXPECT_TRUE(presses_->tags.empty());
}

// No item has the tag 5555, so opening is refused without a notice. Giving the right tag back is
// enough to make the same menu open again.
TEST_F(PopupMenuTest, WithoutAMainButtonNothingOpens) {
    ZRPopupMenu* menu = makeMenu(100, 900);
    menu->setMainItemTag(5555);
    menu->openMenu(true);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_TRUE(presses_->tags.empty());
    menu->setMainItemTag(ZRToolbar::kMainItemTag);
    menu->toggleMenu();
    EXPECT_TRUE(menu->isOpened());
}

}  // namespace
