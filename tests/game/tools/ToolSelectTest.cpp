// Choosing tools in the bar: a tap selects with the tool's click sound and lifts the
// icon; the selected tool again does nothing; dyes set their colour and lift by their
// row; a page change selects the page's tool and sets the bar's hit height.
#include "ToolsFixture.h"

#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "toolkit/QZSprite.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace toolstest {
namespace {

using ToolSelectTest = ToolsFixture;

TEST_F(ToolSelectTest, TheEntranceChoosesTheScissorsOnTheSecondPage) {
    EXPECT_EQ(salon_->getToolbar()->getCurrentPage(), 1);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolScissors);
    // Selecting the scissors plays the same key that ToolUseTest expects from cutting with them,
    // so a count of 1 holds here because nothing has been stroked yet.
    EXPECT_EQ(plays("forfex"), 1u);
    // The fixture has already run half a second after the scene change, so the exact comparison
    // below meets the icon at rest and not halfway up.
    QZSprite* scissors = item(1, "tool_003");
    ASSERT_NE(scissors, nullptr);
    EXPECT_EQ(Haircut::getPageSelectedTool(page(1)), scissors);
    EXPECT_FLOAT_EQ(scissors->getPositionY(), scissors->getSavedPosition().y + 30);
    QZSprite* shadow = Haircut::getShadowSprite(scissors);
    ASSERT_NE(shadow, nullptr);
    // A lifted icon's shadow shrinks to 0.8 of its saved scale;
    // ThePreviousToolOfThePageSettlesBack checks the way back.
    EXPECT_NEAR(shadow->getScaleX(), shadow->getSavedScaleX() * 0.8f, 0.01f);
}

// One row of the table below. The tool number finds the icon, while the selected number is what
// the salon reports afterwards. They part for the dyes: icons 15 and 16 both report tool 10, and
// the dye number tells them apart (icon number minus 9, so 15 is dye 6).
struct Pick {
    int tool;
    int selected;
    int dye;  // 0: not a dye
    const char* click;
    // Points above the saved position. Dyes 1 and 6 rise by 20, dyes 7 and 12 by 50, so the table
    // takes both ends of either row.
    float lift;
};

TEST_F(ToolSelectTest, EachToolTappedSelectsItWithItsClickAndLift) {
    const Pick picks[] = {
        {1, 1, 0, "comb_click", 30},          {2, 2, 0, "dryer_click", 30},
        {32, 32, 0, "towel_click", 30},       {30, 30, 0, "shampoo_click", 30},
        {4, 4, 0, "clipper_click", 30},       {5, 5, 0, "razor_click", 30},
        {6, 6, 0, "hair_restorer_click", 30}, {7, 7, 0, "perm_click", 30},
        {8, 8, 0, "curlers_click", 30},       {9, 9, 0, "hair_straightener_click", 30},
        {10, 10, 1, "hair_dye_click", 20},    {15, 10, 6, "hair_dye_click", 20},
        {16, 10, 7, "hair_dye_click", 50},    {21, 10, 12, "hair_dye_click", 50},
    };
    for (const Pick& pick : picks) {
        int index = 0;
        std::string key;
        ASSERT_TRUE(findTool(pick.tool, index, key)) << pick.tool;
        showPage(index);
        // A tap on a tool that is already chosen makes no click, so without this detour the count
        // further down would stay one short.
        if (Haircut::getPageSelectedTool(page(index)) == item(index, key)) {
            // The page chose it on arrival: pick another of the page first.
            for (int i = 0; i < page(index)->getSubNodeCount(); ++i) {
                const std::string& other = page(index)->getSubKeyByIndex(i);
                if (other != key && Haircut::getScrollItemNo(page(index)->getSubNodeByIndex(i)) > 0) {
                    tapItem(item(index, other));
                    break;
                }
            }
        }
        const size_t clicks = plays(pick.click);
        tapItem(item(index, key));
        // Time for the lift to finish, as the position is compared to within 0.01.
        run(0.3f);
        SCOPED_TRACE(key);
        EXPECT_EQ(salon_->getSelectedTool(), pick.selected);
        if (pick.dye) {
            EXPECT_EQ(salon_->getDyeColorNo(), pick.dye);
        }
        EXPECT_EQ(plays(pick.click), clicks + 1);
        QZSprite* icon = item(index, key);
        EXPECT_NEAR(icon->getPositionY(), icon->getSavedPosition().y + pick.lift, 0.01f);
        EXPECT_EQ(Haircut::getPageSelectedTool(page(index)), icon);
    }
}

TEST_F(ToolSelectTest, TappingTheSelectedToolDoesNothing) {
    QZSprite* scissors = item(1, "tool_003");
    // The check compares the number of all recorded sound calls, not just clicks, so late calls
    // from the entrance have to be over before the count is taken.
    run(1.0f);
    const size_t calls = audio_.calls().size();
    tapItem(scissors);
    EXPECT_EQ(audio_.calls().size(), calls);                                         // no click
    EXPECT_FLOAT_EQ(scissors->getPositionY(), scissors->getSavedPosition().y + 30);  // still lifted
    EXPECT_EQ(Haircut::getPageSelectedTool(page(1)), scissors);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolScissors);
}

// A page keeps one icon lifted. Choosing the clipper must bring the scissors' height, rotation and
// shadow back to their saved values, not merely move the selection.
TEST_F(ToolSelectTest, ThePreviousToolOfThePageSettlesBack) {
    QZSprite* scissors = item(1, "tool_003");
    tapItem(item(1, "tool_004"));
    run(0.3f);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolClipper);
    EXPECT_FLOAT_EQ(scissors->getPositionY(), scissors->getSavedPosition().y);
    EXPECT_FLOAT_EQ(scissors->getRotation(), scissors->getSavedRotate());
    QZSprite* shadow = Haircut::getShadowSprite(scissors);
    EXPECT_FLOAT_EQ(shadow->getScaleX(), shadow->getSavedScaleX());
}

TEST_F(ToolSelectTest, ANewPageSelectsItsFirstToolAndAPageVisitedAgainItsOwn) {
    // Calls the toolbar directly with a last argument of true, which lets the strip slide; the
    // fixture's showPage passes false and jumps there.
    salon_->getToolbar()->showPage(2, true, true);  // the curling page, never visited
    run(0.4f);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolPerm);
    EXPECT_EQ(plays("perm_click"), 1u);
    EXPECT_EQ(Haircut::getPageSelectedTool(page(2)), item(2, "tool_007"));

    salon_->getToolbar()->showPage(1, true, true);  // back: the scissors again, quietly
    run(0.4f);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolScissors);
    // Still the one play from the entrance: the page's remembered tool is selected again without
    // its sound.
    EXPECT_EQ(plays("forfex"), 1u);
}

TEST_F(ToolSelectTest, APageWithoutToolsSelectsNothingAndTheLastPagesAreTaller) {
    showPage(4);  // accessories
    // With no tool on the page the selection becomes -1 instead of keeping the scissors from the
    // page before.
    EXPECT_EQ(salon_->getSelectedTool(), -1);
    EXPECT_FLOAT_EQ(salon_->getToolbar()->getTouchRect().size.height, 140);
    showPage(8);
    EXPECT_FLOAT_EQ(salon_->getToolbar()->getTouchRect().size.height, 190);
    showPage(9);
    EXPECT_FLOAT_EQ(salon_->getToolbar()->getTouchRect().size.height, 190);
    // Visited after the two tall pages, so the height has to come back down to 140 and not just
    // grow.
    showPage(7);
    EXPECT_FLOAT_EQ(salon_->getToolbar()->getTouchRect().size.height, 140);
}

TEST_F(ToolSelectTest, ADragAlongTheBarTurnsThePageInsteadOfPickingATool) {
    QZSprite* clipper = item(1, "tool_004");
    // The finger lands on the clipper and goes 150 points left in three moves of 50. Had the touch
    // counted as a tap, the clipper would be selected; instead the page turns from 1 to 2 and
    // arrival there selects the perm.
    Touch* t = dragFromItem(clipper, -150, 0);
    touches_.up(t);
    run(0.5f);
    EXPECT_EQ(salon_->getToolbar()->getCurrentPage(), 2);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolPerm);
}

TEST_F(ToolSelectTest, TheBarHasTenPagesWithDotsAndTheDyeColours) {
    EXPECT_EQ(salon_->getToolbar()->getPageCount(), 10);
    ASSERT_NE(salon_->getToolbarDots(), nullptr);
    EXPECT_EQ(salon_->getToolbarDots()->getCount(), 10);
    EXPECT_EQ(salon_->getToolbarDots()->getSelectedIndex(), 1);
    // One colour for each dye number: icons 10 to 21 stand for dyes 1 to 12.
    EXPECT_EQ(salon_->getDyeColors().size(), 12u);
    for (int i = 0; i < Haircut::kToolbarPages; ++i)
        EXPECT_NE(page(i), nullptr) << i;
}

TEST_F(ToolSelectTest, OnlyPagesOnTheScreenAreShownAndTheCurrentOneFillsIt) {
    QZLayerPList* current = page(1);
    const Point corner = current->convertToWorldSpace(Point(0, 0));
    EXPECT_NEAR(corner.x, 0, 0.01f);  // the page's left edge on the screen's
    for (int i = 0; i < Haircut::kToolbarPages; ++i)
        EXPECT_EQ(page(i)->isVisible(), i == 1) << i;
    salon_->getToolbar()->showPage(2, true, true);
    // Two frames, about 33 ms, fall inside the slide, when the old page and the new one must both
    // be visible. After a further 0.4 s the old one has to be hidden.
    step(1.0f / 60);
    step(1.0f / 60);
    EXPECT_TRUE(page(1)->isVisible());  // both while the strip slides
    EXPECT_TRUE(page(2)->isVisible());
    run(0.4f);
    EXPECT_FALSE(page(1)->isVisible());
    EXPECT_TRUE(page(2)->isVisible());
}

TEST_F(ToolSelectTest, AnItemDraggedOutGoesBackIntoItsPlace) {
    QZSprite* clipper = item(1, "tool_004");
    // Stands in for a real drag: position, rotation and z order are set to values away from the
    // saved ones so that the return can be seen.
    clipper->setPosition(Point(300, 500));
    clipper->setRotation(40);
    clipper->setZOrder(1000);
    salon_->restoreToolButton(clipper);
    // No frame has passed since the call, so position and z order must be restored immediately.
    // The scale starts again from 0.2 and needs the run below to grow back.
    EXPECT_EQ(clipper->getPosition().x, clipper->getSavedPosition().x);
    EXPECT_EQ(clipper->getPosition().y, clipper->getSavedPosition().y);
    EXPECT_EQ(clipper->getZOrder(), clipper->getSavedZOrder());
    EXPECT_FLOAT_EQ(clipper->getScaleX(), 0.2f);
    run(0.4f);
    EXPECT_FLOAT_EQ(clipper->getScaleX(), clipper->getSavedScaleX());
    EXPECT_FLOAT_EQ(clipper->getRotation(), clipper->getSavedRotate());
}

TEST_F(ToolSelectTest, BackFromTheShowTheChosenToolsLiftAgain) {
    selectTool(Haircut::kToolComb);  // page 0 remembers the comb, page 1 the scissors
    QZSprite* comb = item(0, "tool_001");
    QZSprite* scissors = item(1, "tool_003");
    for (QZSprite* icon : {comb, scissors}) {
        // A lift still in progress would move the icon again after the reset, so its actions are
        // stopped before it is put down.
        icon->stopAllActions();
        icon->setPosition(icon->getSavedPosition());
    }
    audio_.clear();
    // Called directly, as if a transition back to the salon had just ended. Both remembered icons
    // must rise, although the scissors' page is not the one on the screen.
    salon_->onEnterTransitionDidFinish();
    run(0.3f);
    EXPECT_EQ(audio_.count("stopAllEffects"), 1u);
    EXPECT_EQ(plays("comb_click"), 0u);  // quietly
    EXPECT_NEAR(comb->getPositionY(), comb->getSavedPosition().y + 30, 0.01f);
    EXPECT_NEAR(scissors->getPositionY(), scissors->getSavedPosition().y + 30, 0.01f);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolComb);
}

TEST_F(ToolSelectTest, AToolIsPickedOnlyInTheMiddleOfItsPicture) {
    QZSprite* clipper = item(1, "tool_004");
    const Size size = clipper->getContentSize();
    // Held at half height, so the horizontal margin alone decides: a tap at 10% of the width
    // misses and one at 20% picks the tool.
    const Point edge = clipper->convertToWorldSpace(Point(size.width * 0.1f, size.height * 0.5f));
    tap(edge.x, edge.y);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolScissors);
    const Point inner = clipper->convertToWorldSpace(Point(size.width * 0.2f, size.height * 0.5f));
    tap(inner.x, inner.y);
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolClipper);
}

}  // namespace
}  // namespace toolstest
