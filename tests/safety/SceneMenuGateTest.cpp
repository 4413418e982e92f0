// The ways out of the salon and the show scene behind the grown-up's gate: the menu's
// rate and more-games buttons, and the photo layer's mail, social upload and contest.
// One tap opens the gate and the host hears nothing; the right count lets exactly
// that request through; a wrong count, a pause or the close button sends nothing;
// with the setting off each goes straight out. Album, music and start over stay
// inside the game and are never gated; the contest's mail follows its passed gate.
#include "GateSteps.h"

#include "app/ServiceSettings.h"
#include "game/Haircut.h"
#include "game/SceneMenuRequests.h"
#include "tests/game/show/ShowFixture.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace safetytest {
namespace {

using showtest::Controls;
using showtest::Where;

struct WayOut {
    const char* name;
    bool inPhoto;  // on the photo layer, else in the opened menu
    int tag;
    int action;
    std::string argumentPart;
};

const WayOut kWaysOut[] = {
    {"RatingPrompt", false, 111, 23, ServiceSettings::kRatingMessage},
    {"MoreGamesDialog", false, 125, 25, ServiceSettings::kMoreGamesAccount},
    {"ShareMail", true, 102, 2, "|Velmora!|"},
    {"SocialUpload", true, 104, 8, ServiceSettings::kSocialAppId},
    {"ContestDialog", true, 115, 27, "Pet of the Week!"},
};

class SceneMenuGateTest : public GateSteps<showtest::ShowFixture> {
protected:
    // The scene, with the menu opened or the photo taken for this way out.
    Controls reach(Where where, bool inPhoto) {
        Controls c = enter(where);
        if (!c.menu) return c;
        press(c.menu, 3101);
        run(0.3f);
        if (inPhoto) {
            press(c.menu, 109);
            run(0.6f);  // the flash, then the buttons
        }
        return c;
    }
    void pressWay(const Controls& c, const WayOut& way) {
        if (way.inPhoto)
            pressShare(c.snapshot, way.tag);
        else
            press(c.menu, way.tag);
    }
    // Only requests of the way out's action: the photo written for sharing asks for
    // the temporary folder, which stays on the device.
    std::vector<RecordingHostChannel::Call> sent() const {
        std::vector<RecordingHostChannel::Call> out;
        for (const auto& call : heard())
            if (call.kind != RecordingHostChannel::Kind::ReturnString) out.push_back(call);
        return out;
    }
    void expectSentOnce(const WayOut& way) {
        auto calls = sent();
        ASSERT_EQ(calls.size(), 1u) << "exactly that request";
        EXPECT_EQ(calls[0].action, way.action);
        EXPECT_NE(calls[0].argument.find(way.argumentPart), std::string::npos) << calls[0].argument;
    }
};

class SceneMenuWayOutTest : public SceneMenuGateTest,
                            public ::testing::WithParamInterface<std::tuple<Where, WayOut, Outcome>> {};

TEST_P(SceneMenuWayOutTest, OneTapOpensTheGateAndOnlyThePassLetsTheRequestOut) {
    const Where where = std::get<0>(GetParam());
    const WayOut& way = std::get<1>(GetParam());
    const Outcome outcome = std::get<2>(GetParam());
    Controls c = reach(where, way.inPhoto);
    ASSERT_NE(c.menu, nullptr);
    host_.clear();
    pressWay(c, way);
    ASSERT_NE(ZRForParent::current(), nullptr) << "the tap opened the gate";
    EXPECT_TRUE(sent().empty()) << "the host heard a request before the gate was passed";
    EXPECT_EQ(gateReports(), (std::vector<std::string>{"parentControl,show"}));
    EXPECT_EQ(ZRForParent::current()->getParent(), director()->getRunningScene());
    EXPECT_EQ(ZRForParent::current()->getZOrder(), ZRExitGate::kZOrder) << "above the photo layer and all";

    finish(outcome);
    if (outcome == Outcome::Pass) {
        expectSentOnce(way);
    } else {
        EXPECT_TRUE(sent().empty()) << nameOf(outcome) << " let a request out";
    }
    if (way.inPhoto) {
        EXPECT_TRUE(c.snapshot->isVisible()) << "the photo waits behind the gate";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneMenuWayOutTest,
                         ::testing::Combine(::testing::Values(Where::Salon, Where::Show),
                                            ::testing::ValuesIn(kWaysOut),
                                            ::testing::Values(Outcome::Pass, Outcome::OneTapTooMany,
                                                              Outcome::PauseTooLong, Outcome::CloseButton)),
                         [](const auto& info) {
                             return std::string(showtest::nameOf(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name + "_" + nameOf(std::get<2>(info.param));
                         });

class SceneMenuSceneTest : public SceneMenuGateTest, public ::testing::WithParamInterface<Where> {};

TEST_P(SceneMenuSceneTest, WithTheSettingOffEveryWayOutGoesStraightOut) {
    ZRExitGate::setOn(false);
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        Controls c = way.inPhoto ? reach(GetParam(), true) : reach(GetParam(), false);
        ASSERT_NE(c.menu, nullptr);
        host_.clear();
        pressWay(c, way);
        EXPECT_EQ(ZRForParent::current(), nullptr);
        expectSentOnce(way);
        EXPECT_TRUE(gateReports().empty());
        if (way.inPhoto) pressShare(c.snapshot, 3104);
        run(0.5f);
        if (GetParam() == Where::Show) {
            press(c.menu, 3103);  // back to the salon for the next one
            run(0.6f);
        }
    }
}

TEST_P(SceneMenuSceneTest, TheContestMailFollowsItsPassedGateWithoutASecond) {
    Controls c = reach(GetParam(), true);
    ASSERT_NE(c.snapshot, nullptr);
    pressShare(c.snapshot, 115);
    finish(Outcome::Pass);
    ASSERT_EQ(host_.callsOf(27).size(), 1u);
    host_.clear();
    answer(115, 27, "2");  // Go
    EXPECT_EQ(ZRForParent::current(), nullptr) << "the grown-up already let the contest through";
    ASSERT_EQ(host_.callsOf(2).size(), 1u);
    EXPECT_EQ(host_.callsOf(2)[0].argument.rfind(std::string(ServiceSettings::kContestMailAddress) + "|", 0),
              0u);

    // A second "Go" with no contest question asked since is a way out again.
    host_.clear();
    answer(115, 27, "2");
    EXPECT_NE(ZRForParent::current(), nullptr);
    EXPECT_TRUE(sent().empty());
}

TEST_P(SceneMenuSceneTest, AContestAnswerNobodyAskedForSendsNothing) {
    Controls c = reach(GetParam(), true);
    ASSERT_NE(c.snapshot, nullptr);
    host_.clear();
    answer(115, 27, "2");
    run(2.0f);
    EXPECT_TRUE(sent().empty());
}

TEST_P(SceneMenuSceneTest, AlbumMusicAndStartOverStayInsideAndAreNotGated) {
    Controls c = reach(GetParam(), true);
    ASSERT_NE(c.snapshot, nullptr);
    host_.clear();
    pressShare(c.snapshot, 110);
    EXPECT_EQ(ZRForParent::current(), nullptr);
    EXPECT_EQ(host_.callsOf(17).size(), 1u) << "saved into the album at once";
    pressShare(c.snapshot, 3104);
    run(0.5f);
    press(c.menu, 3101);
    run(0.3f);
    press(c.menu, 3102);
    EXPECT_EQ(ZRForParent::current(), nullptr);
    press(c.menu, 107);
    EXPECT_EQ(ZRForParent::current(), nullptr);
    ASSERT_EQ(host_.callsOf(3).size(), 1u) << "the start-over question asked at once";
    EXPECT_TRUE(gateReports().empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneMenuSceneTest, ::testing::Values(Where::Salon, Where::Show),
                         [](const auto& info) { return std::string(showtest::nameOf(info.param)); });

}  // namespace
}  // namespace safetytest
