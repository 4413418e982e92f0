// The title scene's ways out behind the grown-up's gate: the award button and the
// information dialog's social page, feedback mail and rating prompt. One tap opens
// the gate and the host hears nothing; the right count lets exactly that request
// through; a wrong count, a pause or the close button sends nothing; with the
// setting off the request goes straight out. The music switch is never gated.
#include "GateSteps.h"

#include "app/ServiceSettings.h"
#include "game/Welcome.h"
#include "game/WelcomeSettings.h"
#include "platform/data/UserDefault.h"
#include "tests/game/welcome/WelcomeFixture.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace safetytest {
namespace {

struct WayOut {
    const char* name;
    int dialogTag;  // -1: the award button of the corner bar
    int action;
    std::string argumentPart;
};

const WayOut kWaysOut[] = {
    {"AwardPage", -1, 29, WelcomeSettings::kAwardPageAddress},
    {"SocialPage", Welcome::kDialogLikeUsTag, 1, WelcomeSettings::kSocialPageAddress},
    {"FeedbackMail", Welcome::kDialogContactUsTag, 2,
     std::string(WelcomeSettings::kSupportMailAddress) + "|Feedback about Velmora!(Android) V3.0"},
    {"RatingPrompt", Welcome::kDialogRateTag, 23, ServiceSettings::kRatingMessage},
};

class TitleSceneGateTest : public GateSteps<welcometest::WelcomeFixture> {
protected:
    void SetUp() override {
        GateSteps::SetUp();
        if (IsSkipped()) return;
        host_.setAnswer(18, "3.0");
    }
    // The button of this way out, the information dialog opened first when it is in there.
    void press(const WayOut& way) {
        ZRToolbar* bar = welcome_->getButtonBar();
        ASSERT_NE(bar, nullptr);
        if (way.dialogTag < 0) {
            tapNode(bar->getItemByTag(Welcome::kAwardTag));
            return;
        }
        tapNode(bar->getItemByTag(Welcome::kInfoTag));
        run(0.5f);
        ASSERT_TRUE(welcome_->getInfoDialog()->isShowing());
        Node* content = welcome_->getInfoDialog()->getContent()->nodeInstance();
        host_.clear();
        tapNode(content->getChildByTag(way.dialogTag));
    }
    void expectSentOnce(const WayOut& way) {
        auto calls = heard();
        ASSERT_EQ(calls.size(), way.action == 2 ? 2u : 1u)
            << "exactly that request (a mail asks the version first)";
        const auto& sent = calls.back();
        EXPECT_EQ(sent.action, way.action);
        EXPECT_NE(sent.argument.find(way.argumentPart), std::string::npos) << sent.argument;
    }
};

class TitleSceneWayOutTest : public TitleSceneGateTest,
                             public ::testing::WithParamInterface<std::tuple<WayOut, Outcome>> {};

TEST_P(TitleSceneWayOutTest, OneTapOpensTheGateAndOnlyThePassLetsTheRequestOut) {
    const WayOut& way = std::get<0>(GetParam());
    const Outcome outcome = std::get<1>(GetParam());
    host_.clear();
    press(way);
    ASSERT_NE(ZRForParent::current(), nullptr) << "the tap opened the gate";
    EXPECT_TRUE(heard().empty()) << "the host heard a request before the gate was passed";
    EXPECT_EQ(gateReports(), (std::vector<std::string>{"parentControl,show"}));

    finish(outcome);
    if (outcome == Outcome::Pass) {
        expectSentOnce(way);
        EXPECT_EQ(gateReports().back(), "parentControl,passed");
    } else {
        EXPECT_TRUE(heard().empty()) << nameOf(outcome) << " let a request out";
    }
    if (way.dialogTag >= 0) {
        EXPECT_TRUE(welcome_->getInfoDialog()->isShowing()) << "the dialog waits behind";
    }
}

INSTANTIATE_TEST_SUITE_P(TitleScene, TitleSceneWayOutTest,
                         ::testing::Combine(::testing::ValuesIn(kWaysOut),
                                            ::testing::Values(Outcome::Pass, Outcome::OneTapTooMany,
                                                              Outcome::PauseTooLong, Outcome::CloseButton)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    nameOf(std::get<1>(info.param));
                         });

TEST_F(TitleSceneGateTest, WithTheSettingOffEveryWayOutGoesStraightOut) {
    ZRExitGate::setOn(false);
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        host_.clear();
        press(way);
        EXPECT_EQ(ZRForParent::current(), nullptr);
        expectSentOnce(way);
        EXPECT_TRUE(gateReports().empty());
        if (way.dialogTag >= 0) {
            welcome_->getInfoDialog()->close(false);
            run(1.0f);
        }
    }
}

TEST_F(TitleSceneGateTest, TheSettingIsStoredAndOnUntilTurnedOff) {
    EXPECT_TRUE(ZRExitGate::isOn());
    ZRExitGate::setOn(false);
    // Read back from the file, as the next launch would.
    platform::UserDefault::getInstance()->setFilePathForTests(settings_);
    EXPECT_FALSE(ZRExitGate::isOn());
}

TEST_F(TitleSceneGateTest, WhileTheGateIsOpenTheSceneBehindCannotBeTouched) {
    press(kWaysOut[0]);
    ZRForParent* gate = openGate();
    ASSERT_NE(gate, nullptr);
    host_.clear();
    // The info button, the music switch and the award button again, under the gate's mask.
    ZRToolbar* bar = welcome_->getButtonBar();
    for (int tag : {Welcome::kInfoTag, Welcome::kMusicTag, Welcome::kAwardTag})
        tapNode(bar->getItemByTag(tag));
    EXPECT_FALSE(welcome_->getInfoDialog()->isShowing());
    EXPECT_EQ(ZRForParent::current(), gate);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(gateReports().empty()) << "no second gate";
}

TEST_F(TitleSceneGateTest, TheMusicSwitchStaysInsideTheGameAndIsNotGated) {
    const size_t before = audio_.calls().size();
    tapNode(welcome_->getButtonBar()->getItemByTag(Welcome::kMusicTag));
    EXPECT_EQ(ZRForParent::current(), nullptr);
    EXPECT_GT(audio_.calls().size(), before) << "the music switched at once";
}

}  // namespace
}  // namespace safetytest
