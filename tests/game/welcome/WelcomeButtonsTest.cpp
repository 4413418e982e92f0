// The title scene's corner buttons and its information dialog, pressed by real touches.
#include "WelcomeFixture.h"

#include "app/ScreenScale.h"
#include "app/ServiceSettings.h"
#include "game/Welcome.h"
#include "game/WelcomeSettings.h"
#include "layout/QZSpritePList.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace welcometest {
namespace {

using WelcomeButtonsTest = WelcomeFixture;

// Gives null when the dialog or its content is not there, when no child has the tag, or when that
// child is not a QZSprite.
QZSprite* dialogButton(Welcome* welcome, int tag) {
    Node* content =
        welcome->getInfoDialog() ? welcome->getInfoDialog()->getContent()->nodeInstance() : nullptr;
    return content ? dynamic_cast<QZSprite*>(content->getChildByTag(tag)) : nullptr;
}

TEST_F(WelcomeButtonsTest, CornerButtonsSitWhereTheyShould) {
    ZRToolbar* bar = welcome_->getButtonBar();
    ASSERT_NE(bar, nullptr);
    Node* info = bar->getItemByTag(Welcome::kInfoTag);
    Node* award = bar->getItemByTag(Welcome::kAwardTag);
    Node* music = bar->getItemByTag(Welcome::kMusicTag);
    Node* back = bar->getItemByTag(Welcome::kBackTag);
    ASSERT_TRUE(info && award && music && back);
    EXPECT_EQ(info->getPosition(), Point(20, 5));
    EXPECT_EQ(award->getPosition(), Point(90, 5));
    // With its anchor at (1, 0) the position is the button's lower right corner, so its right edge
    // sits at 653.
    EXPECT_EQ(music->getPosition(), Point(768 - 115, 20));
    EXPECT_EQ(music->getAnchorPoint(), Point(1, 0));
    EXPECT_FALSE(back->isVisible());
}

TEST_F(WelcomeButtonsTest, OnASmallScreenTheMusicButtonKeepsFurtherFromTheEdge) {
    // Drops the device facts remembered so far, so that the answer set next is the one used. The
    // scene is rebuilt after that, because the button gets its place during construction.
    QZUtils::resetDeviceFacts();
    host_.setAnswer(33, "iPhone");
    freshWelcome();
    Node* music = welcome_->getButtonBar()->getItemByTag(Welcome::kMusicTag);
    ASSERT_NE(music, nullptr);
    // 608 instead of 653, which is 45 points further in.
    EXPECT_EQ(music->getPosition(), Point(768 - 160, 20));
    // Forgets the phone again, so later tests do not inherit its layout.
    QZUtils::resetDeviceFacts();
}

TEST_F(WelcomeButtonsTest, CornerButtonsReachTheHostOrTheDialog) {
    ZRToolbar* bar = welcome_->getButtonBar();
    ASSERT_NE(bar, nullptr);
    // Baseline for the whole test: the award button adds one, then the back key and the
    // information button add one each, which makes the 3 at the end.
    size_t buttons = plays("button");
    tapNode(bar->getItemByTag(Welcome::kAwardTag));
    ASSERT_EQ(host_.callsOf(29).size(), 1u);
    EXPECT_EQ(host_.callsOf(29)[0].argument, WelcomeSettings::kAwardPageAddress);
    EXPECT_EQ(plays("button"), buttons + 1);

    // A true result means that the scene took the key itself.
    EXPECT_TRUE(key(KeypadKey::Back));
    ASSERT_EQ(host_.callsOf(16).size(), 1u) << "the back key asks the host";
    EXPECT_EQ(host_.callsOf(16)[0].argument, "");

    ASSERT_NE(welcome_->getInfoDialog(), nullptr);
    EXPECT_FALSE(welcome_->getInfoDialog()->isShowing());
    tapNode(bar->getItemByTag(Welcome::kInfoTag));
    EXPECT_TRUE(welcome_->getInfoDialog()->isShowing());
    EXPECT_EQ(welcome_->getInfoDialog()->getAnimationType(), ZRModalDialogAnimationPop);
    EXPECT_EQ(plays("button"), buttons + 3);
}

TEST_F(WelcomeButtonsTest, InformationDialogButtons) {
    // The host's answer to action 18 ends up as the version in the mail text, which is why
    // "V2.4.1" is expected there.
    host_.setAnswer(18, "2.4.1");
    struct Case {
        int tag;
        const char* sound;
        int action;
        // Looked for inside the argument, not compared with the whole, so the host may be handed
        // more text around it.
        std::string argumentPart;
    };
    const Case cases[] = {
        {Welcome::kDialogLikeUsTag, "button", 1, WelcomeSettings::kSocialPageAddress},
        {Welcome::kDialogContactUsTag, "button", 2,
         std::string(WelcomeSettings::kSupportMailAddress) + "|Feedback about Velmora!(Android) V2.4.1"},
        {Welcome::kDialogRateTag, "button", 23, ServiceSettings::kRatingMessage},
    };
    ZRToolbar* bar = welcome_->getButtonBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        tapNode(bar->getItemByTag(Welcome::kInfoTag));
        // Lets the pop animation finish, so the buttons are at their final places when tapped.
        run(0.5f);
        ASSERT_TRUE(welcome_->getInfoDialog()->isShowing());
        size_t sounds = plays(c.sound);
        // Leaves just the calls caused by the next tap. The version answer has to outlast this, as
        // the mail case runs after the first clear and still expects it.
        host_.clear();
        tapNode(dialogButton(welcome_, c.tag));
        EXPECT_EQ(plays(c.sound), sounds + 1);
        ASSERT_EQ(host_.callsOf(c.action).size(), 1u);
        EXPECT_NE(host_.callsOf(c.action)[0].argument.find(c.argumentPart), std::string::npos)
            << host_.callsOf(c.action)[0].argument;
        EXPECT_TRUE(welcome_->getInfoDialog()->isShowing()) << "only close closes";
        // Close it again for the next case.
        size_t closes = plays("close");
        tapNode(dialogButton(welcome_, Welcome::kDialogCloseTag));
        EXPECT_EQ(plays("close"), closes + 1);
        // The dialog counts as showing until its closing animation is over, so the check waits for
        // it.
        run(1.0f);
        EXPECT_FALSE(welcome_->getInfoDialog()->isShowing());
    }
}

TEST_F(WelcomeButtonsTest, TheDialogKeepsTheCabinsFromTaps) {
    // Brings the scene to the point where cabins can be tapped; without it the tap further down
    // would prove nothing about the dialog.
    pressPlayAndWait();
    tapNode(welcome_->getButtonBar()->getItemByTag(Welcome::kInfoTag));
    run(0.5f);
    tapCabin(1);
    // Gives a tap that slipped through enough time to show up as a chosen pet or a salon request
    // before both are checked for 0.
    run(2.5f);
    EXPECT_EQ(welcome_->getChosenPet(), 0);
    EXPECT_EQ(s_salonRequests, 0);
}

// A modal dialog dims everything behind it: nothing of the scene is drawn after it.
TEST_F(WelcomeButtonsTest, TheDialogAndItsDimAreDrawnOverTheWholeScene) {
    ZRModalDialog* dialog = welcome_->getInfoDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getMaskLayer(), nullptr);
    tapNode(welcome_->getButtonBar()->getItemByTag(Welcome::kInfoTag));
    run(0.5f);
    ASSERT_TRUE(dialog->isShowing());
    size_t others = 0;
    for (Node* child : welcome_->getChildren()) {
        if (child == dialog) continue;
        ++others;
        // Siblings are drawn by z order, and equal ones by order of arrival, so at the same z a
        // child is behind the dialog if it was added earlier.
        const bool behind = child->getZOrder() < dialog->getZOrder() ||
                            (child->getZOrder() == dialog->getZOrder() &&
                             child->getOrderOfArrival() < dialog->getOrderOfArrival());
        EXPECT_TRUE(behind) << "a child at z " << child->getZOrder() << " is drawn over the dialog";
    }
    // Keeps the loop from passing on an almost empty scene, where there would be little to
    // compare.
    EXPECT_GE(others, 3u) << "the scenery, the grass strip and the corner buttons";
}

// Needs no scene, as the names come from static functions. Pets count from 0: 1 is the cat, 3 the
// monkey and the last valid one, and numbers on either side of the range give an empty name.
TEST(WelcomeNames, GreetingsAndFeedbackText) {
    EXPECT_EQ(Welcome::greetingSoundName(1, true), "cat_hello");
    EXPECT_EQ(Welcome::greetingSoundName(3, false), "monkey_hi");
    EXPECT_EQ(Welcome::greetingSoundName(4, true), "") << "no fifth pet";
    EXPECT_EQ(Welcome::greetingSoundName(-1, false), "");
    // A version with a separator in it stays text; nothing is formatted from it.
    EXPECT_EQ(Welcome::feedbackMailArgument("1|%s%n"), std::string(WelcomeSettings::kSupportMailAddress) +
                                                           "|Feedback about Velmora!(Android) V1|%s%n");
}

}  // namespace
}  // namespace welcometest
