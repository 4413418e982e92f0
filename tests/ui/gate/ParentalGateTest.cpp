// The parental gate through real touches on the manual clock: the number shown
// and the bird counted, a pass 1.5 s after the right count, failure on one tap too
// many or a 2 s pause, the close button, one gate at a time, the analytics events
// and sounds, and a gate taken away while open not blocking the next one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../menus/UiFixture.h"
#include "layout/QZSpritePList.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZSpriteAni.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRForParent.h"
#include "ui/ZRModalDialog.h"

using namespace platform;

namespace {

// The gate's caller: the callback runs on the parent node.
class GateParent : public Node {
public:
    // The new node starts with one reference, which autorelease gives up later, so addChild in
    // SetUp must take hold of it. The fixture's raw pointer is good only while the scene, or a
    // retain, keeps the node.
    static GateParent* create() {
        GateParent* node = new GateParent();
        node->init();
        node->autorelease();
        return node;
    }
    // Records the call first and removes the node last: leaving the scene can drop the final
    // reference, so no member may be touched after that. A null text is stored as "(null)", since
    // a std::string can't be built from a null pointer.
    void onPassed(int tag, const char* text) {
        tags.push_back(tag);
        texts.push_back(text ? text : "(null)");
        if (removeOnPass) removeFromParentAndCleanup(true);
    }
    std::vector<int> tags;
    std::vector<std::string> texts;
    bool removeOnPass = false;
};

class ParentalGateTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A skip raised in the base's SetUp only returns from that function, so without this check
        // the lines below would still run in a skipped test.
        if (IsSkipped()) return;
        ZRForParent::s_isShowing = -1;
        QZUtils::addEffect("sound/close.mp3");
        QZUtils::addEffect("sound/forParentBird.mp3");
        parent_ = GateParent::create();
        scene()->addChild(parent_);
    }
    void TearDown() override {
        UiFixture::TearDown();
        // Reset after the base teardown, because a gate that goes away while open writes 0 here
        // and the static outlives the test.
        ZRForParent::s_isShowing = -1;
    }

    // Opens a gate on parent_ with touch priority 0, which stands for the default one. The checks
    // are EXPECT because ASSERT can't be used in a function that returns a value, so a failed
    // opening comes back as null.
    ZRForParent* open(int tag = 7, const char* text = "settings") {
        EXPECT_TRUE(ZRForParent::show(parent_, 5, forparent_selector(GateParent::onPassed), tag, text, 0));
        ZRForParent* gate = ZRForParent::current();
        EXPECT_NE(gate, nullptr);
        run(0.5f);  // the pop settles
        return gate;
    }
    void tapBird(ZRForParent* gate) { tapNode(gate->getBird()); }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& call : host_.callsOf(43))
            out.push_back(call.argument);
        return out;
    }
    size_t plays(const std::string& file) const {
        size_t n = 0;
        for (const AudioCall& call : audio_.calls())
            if (call.name == "playEffect" && !call.args.empty() && call.args[0] == file) ++n;
        return n;
    }
    // Only show() adds children to parent_ here, so a child means a gate still attached, including
    // one that has closed but not yet been removed.
    bool gateOnStage() const { return parent_->getChildrenCount() > 0; }

    GateParent* parent_ = nullptr;
};

TEST_F(ParentalGateTest, OpensWithTheNumberItAsksForAndABirdInPlace) {
    ZRForParent* gate = open();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(ZRForParent::s_isShowing, 1);
    EXPECT_GE(gate->getRequiredTaps(), 2);
    EXPECT_LE(gate->getRequiredTaps(), 4);
    EXPECT_TRUE(gate->getDialog()->isShowing());
    EXPECT_EQ(gate->getDialog()->touchPriority, ZRForParent::kDefaultTouchPriority);

    QZSpritePList* layout = gate->getLayout();
    EXPECT_EQ(layout->getPosition(), Point(384, 512)) << "centred in the window";
    // The picture's name carries the number: 3 taps asks for forParent/003.png. The fixed "00"
    // fits because the number has one digit.
    EXPECT_EQ(layout->getSubSpriteByKey("num")->getSpriteFileName(),
              "forParent/00" + std::to_string(gate->getRequiredTaps()) + ".png");
    QZSpriteAni* bird = gate->getBird();
    EXPECT_EQ(layout->getSubNodeByKey("bird"), bird) << "the animated bird took the picture's slot";
    EXPECT_EQ(bird->getTag(), ZRForParent::kBirdTag);
    EXPECT_EQ(bird->getPosition(), Point(360, 140));
    // One lower than the dialog's priority, and lower numbers are served first, so the bird gets a
    // touch before the dialog can take it.
    EXPECT_EQ(bird->touchPriority, ZRForParent::kDefaultTouchPriority - 1);
    EXPECT_FALSE(bird->clickEffect) << "no press effect on the bird";
    ASSERT_NE(bird->getAnimation(), nullptr);
    EXPECT_EQ(layout->getSubSpriteByKey("btnClose")->getTag(), ZRForParent::kCloseTag);
    EXPECT_EQ(events(), (std::vector<std::string>{"parentControl,show"}));
}

TEST_F(ParentalGateTest, OnlyOneGateAtATime) {
    ZRForParent* gate = open();
    EXPECT_FALSE(ZRForParent::show(parent_, 5, forparent_selector(GateParent::onPassed), 1, "x", 0));
    EXPECT_EQ(ZRForParent::current(), gate);
    EXPECT_EQ(parent_->getChildrenCount(), 1u);
    EXPECT_EQ(events().size(), 1u) << "the refused gate reports nothing";
}

TEST_F(ParentalGateTest, AGivenTouchPriorityIsUsedAndNothingBehindCanBeTouched) {
    QZSprite* behind = QZSprite::create("forParent/bg.png");
    behind->setScale(4.0f);
    behind->setPosition(384, 512);
    behind->clickAble = true;
    behind->setOnClick(presses_, callfuncND_selector(uitest::Presses::onNodeEvent));
    scene()->addChild(behind, -1);
    ASSERT_TRUE(ZRForParent::show(parent_, 5, forparent_selector(GateParent::onPassed), 1, nullptr, -500));
    ZRForParent* gate = ZRForParent::current();
    ASSERT_NE(gate, nullptr);
    run(0.5f);
    EXPECT_EQ(gate->getDialog()->touchPriority, -500);
    EXPECT_EQ(gate->getBird()->touchPriority, -501);
    EXPECT_EQ(gate->getLayout()->getSubSpriteByKey("btnClose")->touchPriority, -501);

    tap(60, 60);    // on the mask
    tap(384, 512);  // on the card between the number and the bird
    EXPECT_TRUE(presses_->tags.empty()) << "the gate takes every touch";
    EXPECT_TRUE(gate->getDialog()->isShowing());
    // A bird tap that counts shows that touches are still delivered, so the empty list above is
    // not just dead input.
    tapBird(gate);
    EXPECT_EQ(gate->getTapCount(), 1);
}

TEST_F(ParentalGateTest, RightCountPassesOneAndAHalfSecondsAfterTheLastTap) {
    ZRForParent* gate = open(9, "photo");
    const int n = gate->getRequiredTaps();
    for (int i = 0; i < n; ++i) {
        tapBird(gate);
        // One second is under both the 1.5 s wait and the 2 s pause limit, and each tap starts the
        // time again: with 4 taps the last comes 3 s after the first and the gate still passes.
        if (i + 1 < n) run(1.0f);
    }
    EXPECT_EQ(gate->getTapCount(), n);
    run(1.4f);
    EXPECT_TRUE(parent_->tags.empty()) << "not before 1.5 s";
    run(0.2f);
    EXPECT_EQ(parent_->tags, (std::vector<int>{9}));
    EXPECT_EQ(parent_->texts, (std::vector<std::string>{"photo"}));
    EXPECT_FALSE(gateOnStage()) << "removed at once";
    EXPECT_EQ(ZRForParent::s_isShowing, 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"parentControl,show", "parentControl,passed"}));
    EXPECT_EQ(plays("sound/forParentBird.mp3"), static_cast<size_t>(n));
    EXPECT_EQ(audio_.count("stopEffect"), static_cast<size_t>(n)) << "each tap stops the last bird sound";
}

// Ways to fail, counted from the number the gate shows.
struct FailCase {
    const char* name;
    int tapsBeyond;     // taps relative to the number: +1 one too many, −1 one short
    float gap;          // seconds between taps
    bool pressClose;    // the close button after the taps
    // 0 means the last tap or the close button has to close the dialog at once, so nothing is
    // waited for.
    float closesAfter;  // seconds from the last tap until the dialog closes
};

class ParentalGateFailTest : public ParentalGateTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ParentalGateFailTest, ClosesWithoutCallingBack) {
    const FailCase& c = GetParam();
    ZRForParent* gate = open();
    // With 3 asked for, the cases make 4, 2, -97 and 3 taps. A count below zero just skips the
    // loop, so -100 means no tap whatever number was drawn.
    const int taps = gate->getRequiredTaps() + c.tapsBeyond;
    for (int i = 0; i < taps; ++i) {
        tapBird(gate);
        if (i + 1 < taps) run(c.gap);
    }
    if (c.pressClose) tapNode(gate->getLayout()->getSubSpriteByKey("btnClose"));
    if (c.closesAfter > 0) {
        // For a limit of 2 s this looks at 1.9 s and then at 2.1 s.
        run(c.closesAfter - 0.1f);
        EXPECT_TRUE(gate->getDialog()->isShowing()) << "still open just before the limit";
        run(0.2f);
    }
    EXPECT_FALSE(gate->getDialog()->isShowing());
    EXPECT_EQ(ZRForParent::s_isShowing, 0);
    EXPECT_EQ(plays("sound/close.mp3"), 1u);
    EXPECT_TRUE(gateOnStage()) << "the dialog closes first";
    run(1.05f);
    EXPECT_FALSE(gateOnStage()) << "the gate goes a second after closing";
    // Together with the 1.05 s above this runs well past the 1.5 s wait, so a pass left pending at
    // closing would have called back by now.
    run(2.0f);
    EXPECT_TRUE(parent_->tags.empty());
    EXPECT_EQ(events(), (std::vector<std::string>{"parentControl,show"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParentalGateFailTest,
    ::testing::Values(FailCase{"OneTapTooManyInsideTheWait", 1, 0.5f, false, 0},
                      FailCase{"PauseOfTwoSecondsBeforeTheNumber", -1, 1.0f, false, 2.0f},
                      FailCase{"CloseButtonBeforeAnyTap", -100, 0, true, 0},
                      // The pass still waiting when the gate is closed must not call back.
                      FailCase{"CloseButtonWhileThePassWaits", 0, 1.0f, true, 0}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(ParentalGateTest, TapsAfterClosingChangeNothing) {
    ZRForParent* gate = open();
    tapNode(gate->getLayout()->getSubSpriteByKey("btnClose"));
    const int count = gate->getTapCount();
    // Calling the handler directly goes around the touch system. The gate stays on its parent for
    // about a second after closing, so the pointer is still good here, but not after the run
    // below.
    gate->onButtonClick(gate->getBird(), nullptr);  // even a tap that slips through
    gate->onButtonClick(gate->getLayout()->getSubSpriteByKey("btnClose"), nullptr);
    EXPECT_EQ(gate->getTapCount(), count);
    EXPECT_EQ(plays("sound/close.mp3"), 1u);
    run(3.0f);
    EXPECT_TRUE(parent_->tags.empty());
}

// A new gate can open while earlier ones, closed but not yet removed, are still on parent_:
// opening takes half a second of clock time and removal a full one. What lets the next one in is
// the closing, not the removal.
TEST_F(ParentalGateTest, ANewGateOpensOnceTheLastHasClosedAndShowsTwoToFour) {
    std::set<int> numbers;
    for (int i = 0; i < 24; ++i) {
        ZRForParent* gate = open();
        ASSERT_NE(gate, nullptr) << "gate " << i;
        numbers.insert(gate->getRequiredTaps());
        tapNode(gate->getLayout()->getSubSpriteByKey("btnClose"));
    }
    for (int n : numbers) {
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
    }
    // If the three numbers were equally likely, 24 equal draws in a row would have a chance of 1
    // in 3^23, so this hardly fails by luck.
    EXPECT_GE(numbers.size(), 2u) << "the number is drawn anew for each gate";
    run(1.1f);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
}

TEST_F(ParentalGateTest, AGateTakenAwayWhileOpenDoesNotBlockTheNext) {
    open();
    // The gate is not closed first, so its removal has to clear the flag; otherwise the open()
    // below would be refused.
    parent_->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(ZRForParent::s_isShowing, 0);
    EXPECT_EQ(ZRForParent::current(), nullptr);
    EXPECT_NE(open(), nullptr);
}

// The callback pulls parent_ out of the scene while the gate on it is still handling the pass, so
// the gate may lose its last owner in the middle of that call.
TEST_F(ParentalGateTest, ACallbackThatRemovesTheParentIsSafe) {
    parent_->retain();  // the test's own hold, so the recorded calls can be read after
    parent_->removeOnPass = true;
    ZRForParent* gate = open();
    for (int i = 0; i < gate->getRequiredTaps(); ++i)
        tapBird(gate);
    run(1.6f);
    EXPECT_EQ(parent_->tags.size(), 1u);
    EXPECT_EQ(parent_->getParent(), nullptr);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
    EXPECT_EQ(events().back(), "parentControl,passed");
    parent_->release();
}

TEST_F(ParentalGateTest, NoParentOpensNothing) {
    ScopedLogCapture log;
    EXPECT_FALSE(ZRForParent::show(nullptr, 0, forparent_selector(GateParent::onPassed), 0, nullptr, 0));
    EXPECT_EQ(ZRForParent::current(), nullptr);
    EXPECT_GE(log.sink().count(), 1u);
}

}  // namespace
