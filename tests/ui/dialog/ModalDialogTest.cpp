// The modal dialog: hidden until shown, a black mask over the whole window that
// fades to 150 and back, the pop and zoom animations in and out, taps on the mask
// reaching the click-outside handler while nothing behind the dialog is touched,
// and closing once, hiding after 0.6 s and leaving the parent after 0.7 s when asked.
#include <gtest/gtest.h>

#include <ostream>

#include "../menus/UiFixture.h"
#include "layout/QZSpritePList.h"
#include "platform/render/nodes/LayerColor.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRModalDialog.h"

using namespace platform;

namespace {

class ModalDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (IsSkipped()) return;
        // A full-screen node behind the dialog that would take any touch reaching it.
        behind_ = QZSprite::create("infoDialog/bg.png");
        behind_->setScaleX(768.0f / 440);
        behind_->setScaleY(1024.0f / 400);
        behind_->setPosition(384, 512);
        behind_->clickAble = true;
        behind_->setOnClick(presses_, callfuncND_selector(uitest::Presses::onNodeEvent));
        behind_->setTag(1);
        scene()->addChild(behind_);
    }

    // A 440 × 400 body in the middle of the screen with a button near its bottom.
    ZRModalDialog* makeDialog(float contentScale = 1.0f) {
        body_ = QZSprite::create("infoDialog/bg.png");
        body_->setPosition(384, 512);
        body_->setScale(contentScale);
        body_->setTag(2);
        button_ = QZSprite::create("infoDialog/rateUs.png");
        button_->setPosition(220, 60);  // in the body's space
        button_->setTag(3);
        button_->clickAble = true;
        button_->swallowsTouches = true;
        button_->setNewTouchPriority(-128);
        button_->setOnClick(presses_, callfuncND_selector(uitest::Presses::onNodeEvent));
        body_->addChild(button_);
        ZRModalDialog* dialog = ZRModalDialog::create(body_);
        EXPECT_NE(dialog, nullptr);
        dialog->setOnClickOutside(presses_, callfuncND_selector(uitest::Presses::onNodeEvent));
        dialog->setTag(4);
        scene()->addChild(dialog, 10);
        step(1.0f / 60);
        return dialog;
    }
    void steps(int n) {  // frames of 0.05 s
        for (int i = 0; i < n; ++i)
            step(0.05f);
    }
    int mask(ZRModalDialog* dialog) { return dialog->getMaskLayer()->getOpacity(); }

    QZSprite* behind_ = nullptr;
    QZSprite* body_ = nullptr;
    QZSprite* button_ = nullptr;
};

TEST_F(ModalDialogTest, StartsHiddenWithAClearMaskAndADisabledContent) {
    ZRModalDialog* dialog = makeDialog();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_FALSE(body_->isEnabled());
    EXPECT_EQ(dialog->getChildren().front(), dialog->getMaskLayer()) << "the mask lies under the content";
    EXPECT_EQ(body_->getParent(), dialog);
    EXPECT_EQ(mask(dialog), 0);
    EXPECT_EQ(dialog->getMaskLayer()->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(dialog->touchPriority, ZRModalDialog::kTouchPriority);
    EXPECT_EQ(body_->touchPriority, ZRModalDialog::kContentTouchPriority);
    EXPECT_TRUE(body_->swallowsTouches);

    tap(384, 100);  // a hidden dialog takes nothing
    EXPECT_EQ(presses_->tags, (std::vector<int>{1}));
}

TEST_F(ModalDialogTest, BadContentMakesNoDialog) {
    ScopedLogCapture log;
    EXPECT_EQ(ZRModalDialog::create(nullptr), nullptr);
    QZSprite* owned = QZSprite::create("infoDialog/bg.png");
    scene()->addChild(owned);
    EXPECT_EQ(ZRModalDialog::create(owned), nullptr) << "a content that already has a parent";
    EXPECT_EQ(owned->getParent(), scene());
    EXPECT_GE(log.sink().count(), 2u);
}

TEST_F(ModalDialogTest, MaskCoversTheWindowAndFadesTo150AndBack) {
    ZRModalDialog* dialog = makeDialog();
    dialog->setPosition(100, 50);  // the mask still covers the window, not the dialog's own square
    dialog->show(ZRModalDialogAnimationZoom);
    EXPECT_EQ(dialog->getMaskLayer()->getPosition(), Point(-100, -50));
    EXPECT_EQ(dialog->getMaskLayer()->getContentSize(), Size(768, 1024));

    steps(5);  // 0.25 s
    EXPECT_NEAR(mask(dialog), 75, 1);
    steps(5);
    EXPECT_EQ(mask(dialog), 150) << "after half a second";
    run(0.5f);
    EXPECT_EQ(mask(dialog), 150) << "stops at 150";

    dialog->close(false);
    steps(5);
    EXPECT_NEAR(mask(dialog), 75, 1);
    steps(5);
    EXPECT_EQ(mask(dialog), 0);
}

struct ShowCase {
    const char* name;
    int type;
    float at;      // seconds after show
    float factor;  // content scale ÷ saved scale
};

std::ostream& operator<<(std::ostream& out, const ShowCase& c) {
    return out << c.name;
}

const ShowCase kShowCases[] = {
    {"PopStartsAtHalf", 1, 0, 0.5f},   {"PopOvershoots", 1, 0.2f, 1.2f},
    {"PopUndershoots", 1, 0.3f, 0.8f}, {"PopSettles", 1, 0.45f, 1.0f},
    {"ZoomStartsAtHalf", 2, 0, 0.5f},  {"ZoomSettles", 2, 0.55f, 1.0f},
    {"NoneAppearsAtOnce", 0, 0, 1.0f}, {"UnknownAppearsAtOnce", 9, 0, 1.0f},
};

class ShowAnimationTest : public ModalDialogTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowAnimationTest, ContentScaleFollowsTheAnimation) {
    const ShowCase& c = GetParam();
    ZRModalDialog* dialog = makeDialog(0.8f);
    dialog->show(c.type);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_TRUE(body_->isVisible());
    // Frames of exactly 0.05 s land on the steps' ends.
    for (float t = 0; t + 1e-4f < c.at; t += 0.05f)
        step(0.05f);
    EXPECT_NEAR(body_->getScale(), 0.8f * c.factor, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Types, ShowAnimationTest, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalDialogTest, ShowingTwiceKeepsTheFirstAnimation) {
    ZRModalDialog* dialog = makeDialog();
    dialog->show(ZRModalDialogAnimationPop);
    for (int i = 0; i < 4; ++i)
        step(0.05f);
    dialog->show(ZRModalDialogAnimationZoom);
    EXPECT_EQ(dialog->getAnimationType(), ZRModalDialogAnimationPop);
    EXPECT_NEAR(body_->getScale(), 1.2f, 0.01f) << "the pop runs on undisturbed";
}

TEST_F(ModalDialogTest, TapsOnTheMaskGoToTheClickOutsideHandlerAndNothingBehind) {
    ZRModalDialog* dialog = makeDialog();
    dialog->show(ZRModalDialogAnimationPop);
    run(0.5f);

    tap(384, 100);  // the mask below the body
    tap(20, 1000);  // a far corner
    EXPECT_EQ(presses_->tags, (std::vector<int>{4, 4})) << "the dialog itself is handed over";
    EXPECT_EQ(presses_->senders[0], dialog);

    presses_->tags.clear();
    tapNode(button_);
    EXPECT_EQ(presses_->tags, (std::vector<int>{3})) << "only the button's own handler";

    presses_->tags.clear();
    tap(384, 600);  // on the body, away from the button: the body takes it quietly
    EXPECT_TRUE(presses_->tags.empty());
}

TEST_F(ModalDialogTest, ClosingRunsOnceHidesAfterAMomentAndFreesTheScreen) {
    ZRModalDialog* dialog = makeDialog();
    dialog->show(ZRModalDialogAnimationPop);
    run(0.5f);
    dialog->close(false);
    EXPECT_FALSE(dialog->isShowing());
    for (int i = 0; i < 4; ++i)
        step(0.05f);
    EXPECT_NEAR(body_->getScale(), 1.3f, 0.01f);
    dialog->close(true);  // already closing: ignored, so no removal either
    for (int i = 0; i < 5; ++i)
        step(0.05f);
    EXPECT_FALSE(body_->isVisible()) << "the pop-out ends hidden";
    EXPECT_TRUE(dialog->isVisible());
    run(0.2f);
    EXPECT_FALSE(dialog->isVisible());
    run(0.5f);
    EXPECT_EQ(dialog->getParent(), scene());

    tap(384, 100);
    EXPECT_EQ(presses_->tags, (std::vector<int>{1})) << "the node behind can be touched again";
    EXPECT_TRUE(presses_->senders[0] == behind_);
}

TEST_F(ModalDialogTest, WhileClosingNothingIsTouchedAndNoTapIsReported) {
    ZRModalDialog* dialog = makeDialog();
    dialog->show(ZRModalDialogAnimationNone);
    step(0.05f);
    dialog->close(false);
    step(0.05f);
    ASSERT_TRUE(dialog->isVisible());
    tapNode(button_);  // the body is still on screen, over the node behind
    tap(384, 512);
    tap(384, 100);  // the mask
    EXPECT_TRUE(presses_->tags.empty())
        << "neither the button, the node behind nor the click-outside handler";
}

TEST_F(ModalDialogTest, CloseWithRemoveLeavesTheParentAfter700ms) {
    ZRModalDialog* dialog = makeDialog();
    dialog->retain();
    dialog->show(ZRModalDialogAnimationZoom);
    run(0.6f);
    dialog->close(true);
    for (int i = 0; i < 13; ++i)
        step(0.05f);  // 0.65 s
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getParent(), scene());
    step(0.1f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(ModalDialogTest, AZoomedOutDialogComesBackWhole) {
    ZRModalDialog* dialog = makeDialog(2.0f);
    dialog->show(ZRModalDialogAnimationZoom);
    run(0.6f);
    dialog->close(false);
    run(0.7f);
    EXPECT_NEAR(body_->getScale(), 0.5f, 0.01f) << "shrinks to 0.5 whatever its own scale";
    EXPECT_EQ(body_->getOpacity(), 0);
    EXPECT_FALSE(dialog->isVisible());

    dialog->show(ZRModalDialogAnimationZoom);
    run(0.6f);
    EXPECT_TRUE(body_->isVisible());
    EXPECT_NEAR(body_->getScale(), 2.0f, 0.01f);
    EXPECT_EQ(body_->getOpacity(), 255);
    EXPECT_TRUE(dialog->isShowing());
}

// The information dialog of the pack, as a title scene builds it: a plist layout
// scaled 1.3 whose buttons take touches ahead of the body (priority -128).
TEST_F(ModalDialogTest, APlistLayoutDialogLetsItsButtonsThroughAndCatchesTheRest) {
    QZSpritePList* layout = QZSpritePList::create("infoDialog/dialog.plist", false);
    ASSERT_NE(layout, nullptr);
    const char* keys[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};
    for (const char* key : keys)
        layout->setSubSpriteOnClick(key, presses_, callfuncND_selector(uitest::Presses::onNodeEvent), -128,
                                    nullptr, nullptr);
    layout->setScale(1.3f);
    layout->setPosition(384, 512);
    ZRModalDialog* dialog = ZRModalDialog::create(layout);
    ASSERT_NE(dialog, nullptr);
    dialog->setOnClickOutside(presses_, callfuncND_selector(uitest::Presses::onNodeEvent));
    dialog->setTag(4);
    scene()->addChild(dialog, 10);
    step(1.0f / 60);
    dialog->show(1);
    run(0.5f);
    EXPECT_NEAR(layout->getScale(), 1.3f, 0.01f) << "settles at the layout's own scale";

    for (const char* key : keys)
        tapNode(layout->getSubSpriteByKey(key));
    ASSERT_EQ(presses_->senders.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(presses_->senders[i], layout->getSubSpriteByKey(keys[i])) << keys[i];

    tap(384, 80);  // below the scaled body
    EXPECT_EQ(presses_->tags.back(), 4);
    EXPECT_EQ(presses_->tags.size(), 5u);
}

}  // namespace
