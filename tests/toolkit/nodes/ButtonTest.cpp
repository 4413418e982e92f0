// The button: the click bounce that drops taps landing while it runs, the click
// sound, the title label, and the idle effects started on entering the scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "NodeFixture.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/data/UserDefault.h"
#include "platform/render/nodes/LabelTTF.h"
#include "toolkit/QZButton.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

// Runs buttons against a recording audio engine and a settings file of its own, so that clicks and
// sounds can be counted without playing anything. The audio engine, the settings and the button
// defaults are shared by the whole process: SetUp points them at this fixture and TearDown puts
// them back. A test sets the click defaults first, then calls addButton(), then taps and moves
// time on with run().
class ButtonTest : public nodetest::NodeFixture {
protected:
    void SetUp() override {
        NodeFixture::SetUp();
        // The process id keeps test processes running side by side from sharing one settings file.
        settings_ = (std::filesystem::temp_directory_path() /
                     ("velmora-button-" + std::to_string(::getpid()) + ".plist"))
                        .string();
        UserDefault::resetForTests();
        UserDefault::getInstance()->setFilePathForTests(settings_);
        AudioEngine::setShared(&audio_);
        QZUtils::resetSoundState();
        QZUtils::addEffect("sound/button.mp3");
        QZUtils::addEffect("sound/pop.mp3");
        // Forgets whatever was recorded during the set-up, so that the counts in a test start from
        // nothing.
        audio_.clear();
    }
    void TearDown() override {
        QZUtils::resetSoundState();
        // The shared pointer leads to a member of this fixture, so it has to be cleared before the
        // fixture is destroyed.
        AudioEngine::setShared(nullptr);
        UserDefault::resetForTests();
        std::filesystem::remove(settings_);
        // These defaults are static and outlive the test; left changed, they would reach buttons
        // made by the next one.
        QZButton::setClickEffectDefault(QZClickEffectNone);
        QZButton::setClickButtonSoundName("button");
        NodeFixture::TearDown();
    }
    // A 10 × 20 button with its bottom-left corner at (100, 100), in the scene.
    QZButton* addButton() {
        // The click effect and sound are taken from the defaults when the button is made, so a
        // test has to set those before calling this.
        QZButton* button = QZButton::create("pic/a.png");
        button->setAnchorPoint(Point(0, 0));
        button->setPosition(100, 100);
        recorder_->listenTo(button);
        scene()->addChild(button);
        return button;
    }

    RecordingAudioEngine audio_;
    std::string settings_;
};

}  // namespace

// The second tap lands at 0.3 s, halfway through a bounce of 0.6 s. It must neither click nor
// play, and must not start the bounce again either: a restart would run until 0.9 s and still be
// there when the test looks at 0.65 s.
TEST_F(ButtonTest, BounceDropsTapsUntilItEnds) {
    QZButton::setClickEffectDefault(QZClickEffectScale);
    QZButton* button = addButton();
    ASSERT_EQ(button->clickEffectType, QZClickEffectScale);

    tap(1, 105, 105);
    EXPECT_EQ(recorder_->count("Click"), 1);
    EXPECT_NE(button->getActionByTag(QZButton::kBounceActionTag), nullptr);
    EXPECT_EQ(audio_.count("playEffect"), 1u);

    run(0.3f);
    EXPECT_GT(button->getScale(), 1.0f) << "still bouncing";
    tap(1, 105, 105);
    EXPECT_EQ(recorder_->count("Click"), 1) << "dropped: the listener is not told";
    EXPECT_EQ(recorder_->count("TouchEnded"), 2) << "the touch itself still ends";
    EXPECT_EQ(audio_.count("playEffect"), 1u);

    // 0.3 s and 0.35 s make 0.65 s, just past the end of the bounce.
    run(0.35f);  // the six 0.1 s steps are over
    EXPECT_EQ(button->getActionByTag(QZButton::kBounceActionTag), nullptr);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    tap(1, 105, 105);
    EXPECT_EQ(recorder_->count("Click"), 2);
    EXPECT_EQ(audio_.count("playEffect"), 2u);
}

// Dropping taps depends on the effect type and not only on a running bounce: with no effect, both
// taps click although a bounce is under way, and no sound is played.
TEST_F(ButtonTest, WithoutAnEffectEveryTapClicksSilently) {
    QZButton* button = addButton();
    ASSERT_EQ(button->clickEffectType, QZClickEffectNone);
    button->playEffectScale();  // a bounce started by the owner does not matter then
    tap(1, 105, 105);
    tap(1, 105, 105);
    EXPECT_EQ(recorder_->count("Click"), 2);
    EXPECT_EQ(audio_.count("playEffect"), 0u);
}

TEST_F(ButtonTest, ClickSoundComesFromTheDefaultAtConstruction) {
    QZButton::setClickEffectDefault(QZClickEffectScale);
    QZButton::setClickButtonSoundName("pop");
    QZButton* pop = addButton();
    // A null name means no sound for buttons made from now on; the button made before keeps "pop".
    QZButton::setClickButtonSoundName(nullptr);
    QZButton* silent = QZButton::create("pic/a.png");
    EXPECT_EQ(pop->clickSoundName, "pop");
    EXPECT_TRUE(silent->clickSoundName.empty());
    // Only the first button is in the scene, so it alone can take the tap.
    tap(1, 105, 105);
    ASSERT_EQ(audio_.count("playEffect"), 1u);
    EXPECT_NE(audio_.lastCall().args.at(0).find("pop"), std::string::npos);
}

// The label is made by the first setTitle() and kept from then on. Later setters change that same
// label, and an empty or null title hides it without removing it, so a pointer to it stays good.
TEST_F(ButtonTest, TitleIsCentredAndShownOnlyWithText) {
    QZButton* button = QZButton::create("pic/b.png");  // 16 × 8
    EXPECT_EQ(button->getTitleControl(), nullptr) << "made on first use";
    button->setTitle("Go");
    LabelTTF* label = button->getTitleControl();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), button);
    EXPECT_EQ(label->getString(), "Go");
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_EQ(label->getFontSize(), 20);
    // Half of the 16 × 8 picture, with the label anchored at its own middle.
    EXPECT_EQ(label->getPosition(), Point(8, 4));
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_TRUE(label->isVisible());

    button->setTitleFontSize(31);
    button->setTitleColor(Color3B(9, 8, 7));
    button->setTitleFont("Arial Bold");
    EXPECT_EQ(label->getFontSize(), 31);
    EXPECT_EQ(label->getColor(), Color3B(9, 8, 7));
    button->setTitle("");
    EXPECT_FALSE(label->isVisible());
    button->setTitle(nullptr);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(button->getTitleControl(), label);
}

TEST_F(ButtonTest, IdleEffectsStartOnEnteringTheScene) {
    QZButton* bounce = QZButton::create("pic/a.png");
    // Set before addChild(), because the effect is chosen when the button enters the scene.
    bounce->idleEffect = 1;
    QZButton* breathe = QZButton::create("pic/a.png");
    breathe->idleEffect = 2;
    QZButton* still = QZButton::create("pic/a.png");
    scene()->addChild(bounce);
    scene()->addChild(breathe);
    scene()->addChild(still);

    run(1.0f);
    EXPECT_FLOAT_EQ(bounce->getScale(), 1.0f) << "waits 5 s first";
    EXPECT_NEAR(breathe->getScale(), 0.8f, 0.01f);
    run(1.0f);
    EXPECT_NEAR(breathe->getScale(), 1.0f, 0.01f);
    // The total is now 5.1 s, just past the 5 s wait, so the first idle bounce has begun.
    // Breathing takes 2 s a round: 0.8 after one second and full size after two.
    run(3.1f);
    EXPECT_GT(bounce->getScale(), 1.0f);
    EXPECT_EQ(still->numberOfRunningActions(), 0u);
    EXPECT_EQ(bounce->getActionByTag(QZButton::kBounceActionTag), nullptr) << "idle bounce never drops taps";

    // Moved to another parent without clean-up: still one breathing, not two.
    Node* elsewhere = Node::create();
    scene()->addChild(elsewhere);
    // False keeps the breathing action on the button across the move, so entering the new parent
    // must not add a second one.
    breathe->removeFromParentAndCleanup(false);
    elsewhere->addChild(breathe);
    EXPECT_EQ(breathe->numberOfRunningActions(), 1u);
}
