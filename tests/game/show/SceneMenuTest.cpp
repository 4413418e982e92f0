// The scene menu of the salon and the show scene: where its buttons sit, the
// more-games button following the opened column, and the requests its buttons make.
#include "ShowFixture.h"

#include "app/ServiceSettings.h"
#include "game/Haircut.h"
#include "game/Show.h"
#include "game/Welcome.h"
#include "game/WelcomeSettings.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace showtest {
namespace {

// Each TEST_P below runs once per Where value, so an expectation that holds in just one scene has
// to branch on GetParam().
class SceneMenuTest : public ShowFixture, public ::testing::WithParamInterface<Where> {};

// Gives null both when the menu has no such tag and when the item is not a QZSprite, so tests
// assert the result before using it where absence is possible.
QZSprite* item(ZRPopupMenu* menu, int tag) { return dynamic_cast<QZSprite*>(menu->getItemByTag(tag)); }

TEST_P(SceneMenuTest, ButtonsSitInTheirCornersAtTheScenesPriorities) {
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    ASSERT_NE(c.snapshot, nullptr);
    const bool salon = GetParam() == Where::Salon;
    // The photo layer's number is one above its scene's menu buttons: -49999 against -50000 in the
    // salon, -127 against -128 in the show. Its own close and sharing buttons carry the menu's
    // number, not the layer's.
    const int priority = salon ? -50000 : -128;
    EXPECT_EQ(c.menu->getParent(), c.layer);
    EXPECT_EQ(c.menu->getZOrder(), 999);
    EXPECT_EQ(c.snapshot->getParent(), c.layer);
    EXPECT_EQ(c.snapshot->getZOrder(), 10000);
    EXPECT_EQ(c.snapshot->touchPriority, salon ? -49999 : -127);
    EXPECT_FALSE(c.snapshot->isVisible());

    QZSprite* main = item(c.menu, 3101);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getPosition(), Point(10, 1014));
    EXPECT_EQ(main->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(c.menu->getMainItemTag(), 3101);
    EXPECT_EQ(c.menu->getHorizontalItemTags(), std::vector<int>({107}));
    EXPECT_EQ(c.menu->getVerticalItemTags(), std::vector<int>({3102, 109, 114, 111}));
    for (int tag : {3101, 107, 3102, 109, 114, 111, 125}) {
        ASSERT_NE(item(c.menu, tag), nullptr) << tag;
        EXPECT_EQ(item(c.menu, tag)->touchPriority, priority) << tag;
    }
    QZSprite* more = item(c.menu, 125);
    // One slot below the main button, with a gap of 10: were that button 80 high, y would be 1014
    // - 80 - 10 = 924.
    EXPECT_EQ(more->getPosition(), Point(2, 1014 - main->boundingBox().size.height - 10));

    const std::vector<int> corners = salon ? std::vector<int>{122} : std::vector<int>{3103, 108};
    // All three tags are tried in both scenes, so a corner button that turns up in the wrong scene
    // fails as well as a missing one.
    for (int tag : {122, 3103, 108}) {
        const bool here = std::find(corners.begin(), corners.end(), tag) != corners.end();
        ASSERT_EQ(item(c.menu, tag) != nullptr, here) << tag;
        if (!here) continue;
        EXPECT_EQ(item(c.menu, tag)->touchPriority, -128) << tag;
        // The margin is 10 from each edge of the 768 by 1024 screen: 768 - 10 = 758 and 1024 - 10
        // = 1014. Only 108 sits at the bottom, at y 10.
        EXPECT_EQ(item(c.menu, tag)->getPositionX(), 758) << tag;
        EXPECT_EQ(item(c.menu, tag)->getPositionY(), tag == 108 ? 10 : 1014) << tag;
    }

    ASSERT_NE(c.snapshot->getCloseButton(), nullptr);
    EXPECT_EQ(c.snapshot->getCloseButton()->touchPriority, priority);
    std::vector<int> shares;
    for (QZSprite* b : c.snapshot->getButtons()) {
        shares.push_back(b->getTag());
        EXPECT_FLOAT_EQ(b->getScale(), 0.65f);
        EXPECT_EQ(b->touchPriority, priority);
    }
    EXPECT_EQ(shares, std::vector<int>({104, 115, 102, 110}));
}

TEST_P(SceneMenuTest, OpeningTheMenuMovesTheMoreGamesButtonBelowTheColumn) {
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    QZSprite* more = item(c.menu, 125);
    const Point saved = more->getPosition();
    // One slot is a button's height plus the gap. The column holds four items, so with a height of
    // 80 the button moves down 4 * 90 = 360.
    const float step = item(c.menu, 3101)->boundingBox().size.height + 10;
    press(c.menu, 3101);
    run(0.3f);
    EXPECT_TRUE(c.menu->isOpened());
    EXPECT_NEAR(more->getPositionY(), saved.y - 4 * step, 0.01f);
    EXPECT_EQ(more->getPositionX(), saved.x);
    press(c.menu, 3101);
    run(0.3f);
    EXPECT_FALSE(c.menu->isOpened());
    // Exact, unlike the opened position: closing must restore the starting point without drift, or
    // repeated opening would creep.
    EXPECT_EQ(more->getPosition(), saved);
}

TEST_P(SceneMenuTest, RateAndMoreGamesCloseTheMenuAndAskTheHost) {
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    press(c.menu, 3101);
    run(0.3f);
    press(c.menu, 111);
    // Checked before the closing animation is given time to run: the opened flag drops with the
    // press itself.
    EXPECT_FALSE(c.menu->isOpened());
    ASSERT_EQ(host_.callsOf(23).size(), 1u);
    EXPECT_EQ(host_.callsOf(23)[0].argument,
              std::string(",") + ServiceSettings::kRatingMessage + "," + ServiceSettings::kStorePageAddress + ",0");
    run(0.3f);
    // The more-games button went back with the closing menu, where it can be pressed.
    press(c.menu, 125);
    ASSERT_EQ(host_.callsOf(25).size(), 1u);
    EXPECT_EQ(host_.callsOf(25)[0].argument,
              std::string(ServiceSettings::kMoreGamesAccount) + "," + WelcomeSettings::kAppListAddress);
    // Three presses were made: 3101, 111 and 125. Further plays are tolerated.
    EXPECT_GE(plays("button"), 3u);
}

TEST_P(SceneMenuTest, StartOverAsksFirstAndOnlyYesGoesToTheWelcomeScene) {
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    press(c.menu, 3101);
    run(0.3f);
    press(c.menu, 107);
    auto asked = host_.callsOf(3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].tag, 107);
    EXPECT_EQ(asked[0].argument, "Are you sure you want to start over? All changes will be lost.");
    answer(107, 3, "N");
    // As long as the fade to another scene is given elsewhere, so a wrongly started change would
    // show in the next check.
    run(0.6f);
    EXPECT_EQ(runningLayer(), c.layer);
    answer(999, 3, "Y");  // another question's answer
    run(0.6f);
    EXPECT_EQ(runningLayer(), c.layer);
    answer(107, 3, "Yes");
    run(0.6f);
    EXPECT_NE(dynamic_cast<Welcome*>(runningLayer()), nullptr);
}

TEST_P(SceneMenuTest, AnUnavailableMoreGamesOfferLeavesItsButtonInvisibleAndDisabled) {
    host_.setAnswer(79, "0");
    // SetUp has already built a salon under the earlier answer, so the scene is built again for
    // the new one to count. The show is entered from this second salon.
    openSalon();
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    QZSprite* more = item(c.menu, 125);
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(more->isEnabled());
    tapNode(more);
    EXPECT_TRUE(host_.callsOf(25).empty());
}

// The last argument names the cases by scene instead of by index, giving for example
// BothScenes/SceneMenuTest.RateAndMoreGamesCloseTheMenuAndAskTheHost/Show.
INSTANTIATE_TEST_SUITE_P(BothScenes, SceneMenuTest, ::testing::Values(Where::Salon, Where::Show),
                         [](const ::testing::TestParamInfo<Where>& info) { return nameOf(info.param); });

}  // namespace
}  // namespace showtest
