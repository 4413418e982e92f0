// The player survey through real touches: the gender and both age dialogs report
// their answer (bridge action 43), store it so the question is never asked again
// (the two age dialogs share one answer), run the continuation once and leave a
// second later; the age pad keeps two digits, Cancel clears, and 0 or nothing is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menus/UiFixture.h"
#include "layout/QZLayerJson.h"
#include "platform/data/UserDefault.h"
#include "platform/render/nodes/LabelTTF.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRPlayerSurvey.h"

using namespace platform;

namespace {

// The survey's caller: the continuation runs on the parent node.
class SurveyParent : public Node {
public:
    static SurveyParent* create() {
        SurveyParent* node = new SurveyParent();
        node->init();
        node->autorelease();
        return node;
    }
    void onDone() {
        // Counts before removing, because the removal may drop the last reference to this node.
        ++done;
        if (removeOnDone) removeFromParentAndCleanup(true);
    }
    int done = 0;
    bool removeOnDone = false;
};

using ShowFunction = void (*)(Node*, int, SEL_CallFunc);

class PlayerSurveyTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A skip in the base SetUp() returns only from that function, so this one has to stop by
        // itself before using the scene.
        if (IsSkipped()) return;
        QZUtils::addEffect("sound/close.mp3");
        parent_ = SurveyParent::create();
        scene()->addChild(parent_);
    }

    // Shows through the given entry and answers the survey now on the stage, or null.
    ZRPlayerSurvey* show(ShowFunction function) {
        // A survey is recognised by the parent's child count growing. Call this only when no
        // answered survey is still waiting to leave: one child going during the half second would
        // cancel out the new one and give null.
        const size_t before = parent_->getChildrenCount();
        function(parent_, 3, callfunc_selector(SurveyParent::onDone));
        run(0.5f);  // the pop settles
        if (parent_->getChildrenCount() == before) return nullptr;
        return dynamic_cast<ZRPlayerSurvey*>(parent_->getChildren().back());
    }
    void press(ZRPlayerSurvey* survey, const char* key) {
        // Goes through the touch dispatcher like a player's tap, so priorities and swallowing take
        // part in the result.
        tapNode(survey->getLayout()->getSubNodeByKey(key));
    }
    std::string ageText(ZRPlayerSurvey* survey) {
        return survey->getLayout()->getSubLabelByKey("textAge")->getString();
    }
    bool cancelShown(ZRPlayerSurvey* survey) {
        return survey->getLayout()->getSubNodeByKey("btnCancel")->isVisible();
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        // Arguments in the order the bridge received them, so comparing the whole list also
        // catches a report sent twice.
        for (const auto& call : host_.callsOf(43))
            out.push_back(call.argument);
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        // Action 7 carries the text shown to the player, here the refusal of an age.
        for (const auto& call : host_.callsOf(7))
            out.push_back(call.argument);
        return out;
    }
    // A key that was never written reads as false, the same as not answered.
    static bool stored(const char* key) { return UserDefault::getInstance()->getBoolForKey(key, false); }

    // After an answer: closed, continuation run once, the survey gone a second later.
    void expectAnsweredAndLeaving(ZRPlayerSurvey* survey) {
        EXPECT_FALSE(survey->getDialog()->isShowing());
        // Holds only for the first answer of a test, since the counter and the sound count run on
        // from the start.
        EXPECT_EQ(parent_->done, 1);
        EXPECT_EQ(audio_.count("playEffect"), 1u) << "the close sound";
        // The closed survey stays a child for its last second, so the parent must not be expected
        // empty yet.
        EXPECT_EQ(parent_->getChildrenCount(), 1u);
        // Just past the one second delay; the checks after it show that leaving does not run the
        // continuation again.
        run(1.05f);
        EXPECT_EQ(parent_->getChildrenCount(), 0u);
        EXPECT_EQ(parent_->done, 1);
    }

    SurveyParent* parent_ = nullptr;
};

TEST_F(PlayerSurveyTest, TheDialogIsCentredAndItsButtonsAnswerFirst) {
    ZRPlayerSurvey* survey = show(&ZRPlayerSurvey::showAgeDialogPink);
    ASSERT_NE(survey, nullptr);
    QZLayerJson* layout = survey->getLayout();
    // The middle of the 768 × 1024 stage. It centres the dialog only together with the two anchor
    // checks below, which make the position refer to the layout's middle.
    EXPECT_EQ(layout->getPosition(), Point(384, 512));
    EXPECT_FALSE(layout->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layout->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_TRUE(survey->getDialog()->isShowing());
    EXPECT_EQ(survey->getDialog()->touchPriority, ZRPlayerSurvey::kTouchPriority);
    auto* ok = dynamic_cast<QZBase*>(layout->getSubNodeByKey("btnOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->touchPriority, ZRPlayerSurvey::kButtonTouchPriority);
    // Keeps a tap on the button from also reaching what lies behind it.
    EXPECT_TRUE(ok->swallowsTouches);
    EXPECT_FALSE(cancelShown(survey)) << "Cancel waits for a digit";
    EXPECT_EQ(ageText(survey), "");
    EXPECT_EQ(parent_->done, 0);
}

// The layout key of the button to press and the exact report it must send. The key also names the
// generated test.
struct GenderCase {
    const char* button;
    const char* event;
};

class PlayerSurveyGenderTest : public PlayerSurveyTest, public ::testing::WithParamInterface<GenderCase> {};

TEST_P(PlayerSurveyGenderTest, AnswerIsReportedStoredAndNeverAskedAgain) {
    ZRPlayerSurvey* survey = show(&ZRPlayerSurvey::showGenderDialog);
    ASSERT_NE(survey, nullptr);
    EXPECT_FALSE(stored(ZRPlayerSurvey::kGenderKey));
    press(survey, GetParam().button);
    EXPECT_EQ(events(), (std::vector<std::string>{GetParam().event}));
    EXPECT_TRUE(stored(ZRPlayerSurvey::kGenderKey));
    // Gender and age are stored under separate keys, so answering one must leave the other
    // question open.
    EXPECT_FALSE(stored(ZRPlayerSurvey::kAgeKey));
    // Flushed: a fresh read of the settings file still has it.
    UserDefault::resetForTests();
    // The reset drops the settings held in memory, so the value read next can only come from the
    // file.
    UserDefault::getInstance()->setFilePathForTests(settings_);
    EXPECT_TRUE(stored(ZRPlayerSurvey::kGenderKey));
    expectAnsweredAndLeaving(survey);

    EXPECT_EQ(show(&ZRPlayerSurvey::showGenderDialog), nullptr) << "never asked again";
    // One run came from the answer and one from the refused second showing: a question already
    // answered still lets the caller go on, without a new report.
    EXPECT_EQ(parent_->done, 2) << "the continuation still runs";
    EXPECT_EQ(events().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PlayerSurveyGenderTest,
                         ::testing::Values(GenderCase{"btnGirl", "gender,girl"},
                                           GenderCase{"btnBoy", "gender,boy"}),
                         [](const ::testing::TestParamInfo<GenderCase>& info) {
                             return std::string(info.param.button);
                         });

// The order in which the two colours are shown. Both orders are run, so neither dialog can be the
// only one that stores or honours the shared answer.
struct AgeCase {
    const char* name;
    ShowFunction first;
    ShowFunction second;
};

class PlayerSurveyAgeTest : public PlayerSurveyTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(PlayerSurveyAgeTest, PadKeepsTwoDigitsAndOneAnswerServesBothColours) {
    ZRPlayerSurvey* survey = show(GetParam().first);
    ASSERT_NE(survey, nullptr);
    press(survey, "num1");
    EXPECT_TRUE(cancelShown(survey));
    press(survey, "num2");
    press(survey, "num3");
    EXPECT_EQ(ageText(survey), "12") << "a third digit is ignored";

    // Clearing is needed before new digits: the display already holds two and would ignore more.
    press(survey, "btnCancel");
    EXPECT_EQ(ageText(survey), "");
    EXPECT_FALSE(cancelShown(survey));
    press(survey, "num0");
    EXPECT_TRUE(cancelShown(survey)) << "the next digit shows Cancel again";
    press(survey, "num7");
    // The digits are kept as typed, leading zero included. "07" is accepted because its value is
    // not zero, and it is reported as "age,07" rather than "age,7".
    EXPECT_EQ(ageText(survey), "07");
    EXPECT_TRUE(events().empty());

    press(survey, "btnOK");
    EXPECT_EQ(events(), (std::vector<std::string>{"age,07"}));
    EXPECT_TRUE(stored(ZRPlayerSurvey::kAgeKey));
    EXPECT_FALSE(stored(ZRPlayerSurvey::kGenderKey));
    expectAnsweredAndLeaving(survey);

    EXPECT_EQ(show(GetParam().second), nullptr) << "the other colour shares the answer";
    EXPECT_EQ(show(GetParam().first), nullptr);
    // One run for the answer and one for each of the two showings that were refused.
    EXPECT_EQ(parent_->done, 3);
}

INSTANTIATE_TEST_SUITE_P(Colours, PlayerSurveyAgeTest,
                         ::testing::Values(AgeCase{"PinkThenGreen", &ZRPlayerSurvey::showAgeDialogPink,
                                                   &ZRPlayerSurvey::showAgeDialogGreen},
                                           AgeCase{"GreenThenPink", &ZRPlayerSurvey::showAgeDialogGreen,
                                                   &ZRPlayerSurvey::showAgeDialogPink}),
                         [](const ::testing::TestParamInfo<AgeCase>& info) {
                             return std::string(info.param.name);
                         });

// Goes through the three refused inputs in turn: an empty display, "0" and "00". A refusal leaves
// the digits in place, so the second 0 is added to the first.
TEST_F(PlayerSurveyTest, NoAgeOrZeroIsRefusedAndTheDialogStays) {
    ZRPlayerSurvey* survey = show(&ZRPlayerSurvey::showAgeDialogGreen);
    ASSERT_NE(survey, nullptr);
    press(survey, "btnOK");  // nothing entered
    press(survey, "num0");
    press(survey, "btnOK");
    press(survey, "num0");
    press(survey, "btnOK");  // "00"
    // One message for each press of OK, three in all.
    EXPECT_EQ(messages(), (std::vector<std::string>(3, "Please enter your Age.")));
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(stored(ZRPlayerSurvey::kAgeKey));
    EXPECT_TRUE(survey->getDialog()->isShowing());
    EXPECT_EQ(parent_->done, 0);

    // Without this the display would still be full with "00" and the 9 would be ignored. The
    // refusals do not block a later answer, and a single digit is enough.
    press(survey, "btnCancel");
    press(survey, "num9");
    press(survey, "btnOK");
    EXPECT_EQ(events(), (std::vector<std::string>{"age,9"}));
}

TEST_F(PlayerSurveyTest, TapsAfterTheAnswerChangeNothing) {
    ZRPlayerSurvey* survey = show(&ZRPlayerSurvey::showGenderDialog);
    ASSERT_NE(survey, nullptr);
    // Fetched before the answer, while the layout is certainly in use.
    Node* girl = survey->getLayout()->getSubNodeByKey("btnGirl");
    press(survey, "btnBoy");
    // Calls the handler directly, past the dispatcher, so the survey itself must remember that it
    // was answered. No frame runs in between, so the survey has not left yet.
    survey->onGenderButtonClick(girl, nullptr);  // even a tap that slips through
    EXPECT_EQ(events(), (std::vector<std::string>{"gender,boy"}));
    EXPECT_EQ(parent_->done, 1) << "the continuation runs once";
}

TEST_F(PlayerSurveyTest, AContinuationThatRemovesTheParentIsSafe) {
    // Once the continuation takes the parent out of the scene, this may be the last reference;
    // without it the reads of parent_ below could touch a destroyed node.
    parent_->retain();  // the test's own hold, to read the count after
    parent_->removeOnDone = true;
    ZRPlayerSurvey* survey = show(&ZRPlayerSurvey::showGenderDialog);
    ASSERT_NE(survey, nullptr);
    press(survey, "btnGirl");
    // Runs past the moment the survey would leave, so a delayed step that still relied on the
    // removed parent would show up here.
    run(1.1f);
    EXPECT_EQ(parent_->done, 1);
    EXPECT_EQ(parent_->getParent(), nullptr);
    parent_->release();
}

TEST_F(PlayerSurveyTest, BadTypeOrNoParentShowsNothing) {
    ScopedLogCapture log;
    EXPECT_EQ(ZRPlayerSurvey::showDialog(3, parent_, 0, callfunc_selector(SurveyParent::onDone)), nullptr);
    EXPECT_EQ(ZRPlayerSurvey::showDialog(-1, parent_, 0, callfunc_selector(SurveyParent::onDone)), nullptr);
    // Uses type 0 rather than one of the bad types above, so that the missing parent is what this
    // call tests.
    EXPECT_EQ(ZRPlayerSurvey::showDialog(0, nullptr, 0, callfunc_selector(SurveyParent::onDone)), nullptr);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
    // Unlike a question already answered, a bad call does not run the continuation.
    EXPECT_EQ(parent_->done, 0);
    // At least one log entry for each of the three calls; more are allowed.
    EXPECT_GE(log.sink().count(), 3u);
}

}  // namespace
