// The snapshot layer's life with real touches: hidden and passing touches through
// after creation, the camera flash holding the controls back for 0.55 s, buttons
// reporting clicks, the close button hiding the layer, every other touch on the
// window swallowed while a photo shows, and bad input answered with false or null.
#include <gtest/gtest.h>

#include <string>

#include "SnapshotFixture.h"
#include "platform/base/Log.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;
using snapshottest::sizedTexture;
using snapshottest::SnapshotFixture;

namespace {

// A click-able sprite under the whole window at an ordinary priority: it sees what
// the snapshot layer lets through.
class Behind : public Ref {
public:
    // Counts the touches that got past the snapshot layer; a count of 0 proves that they were
    // swallowed.
    void clicked(Node*, void*) { ++clicks; }
    int clicks = 0;
};

// Puts a clickable backdrop under the snapshot layer, so that each test can tell a touch the layer
// answered from one it swallowed and one it let through.
class SnapshotControlsTest : public SnapshotFixture {
protected:
    void SetUp() override {
        SnapshotFixture::SetUp();
        // Created before the assertions below: when one of them fails, the test body is skipped
        // but TearDown still runs and releases this object.
        behind_ = new Behind();
        QZSprite* backdrop = QZSprite::create("snapshotBg.png");  // 768 × 1024, the whole window
        ASSERT_NE(backdrop, nullptr);
        backdrop->setPosition(384, 512);
        backdrop->clickAble = true;
        backdrop->setOnClick(behind_, callfuncND_selector(Behind::clicked));
        scene_->addChild(backdrop);
        layer_ = gameLayer();
        ASSERT_NE(layer_, nullptr);
        run(0.1f);
    }
    void TearDown() override {
        SnapshotFixture::TearDown();
        // Released after the base has taken its things down, since the backdrop keeps pointing at
        // this listener as its click target.
        behind_->release();
    }

    QZSprite* button(int tag) {
        for (QZSprite* b : layer_->getButtons())
            if (b->getTag() == tag) return b;
        // An unknown tag gives null, so callers have to pass a tag that the game's layer really
        // has.
        return nullptr;
    }
    // The controls as the player sees them: every button, frame and photo shown and enabled (or none).
    void expectControls(bool on) {
        // The layer's own visibility is deliberately left out: during the flash the layer is
        // already visible while all its controls are still off.
        QZSprite* close = layer_->getCloseButton();
        EXPECT_EQ(close->isVisible(), on);
        EXPECT_EQ(close->isEnabled(), on);
        for (QZSprite* b : layer_->getButtons()) {
            EXPECT_EQ(b->isVisible(), on) << "tag " << b->getTag();
            EXPECT_EQ(b->isEnabled(), on) << "tag " << b->getTag();
        }
        EXPECT_EQ(layer_->getFrameSprite()->isVisible(), on);
        EXPECT_EQ(layer_->getPhotoSprite()->isVisible(), on);
        EXPECT_EQ(layer_->isEnabled(), on);
    }

    Behind* behind_ = nullptr;
    ZRSnapshotLayer* layer_ = nullptr;
};

}  // namespace

TEST_F(SnapshotControlsTest, StartsHiddenAndLetsTouchesThrough) {
    EXPECT_FALSE(layer_->isVisible());
    EXPECT_FALSE(layer_->isEnabled());
    EXPECT_EQ(layer_->touchPriority, ZRSnapshotLayer::kDefaultTouchPriority);
    // The layer is set up to take clicks and swallow touches even while hidden. That the tap below
    // still reaches the backdrop therefore depends on the layer being hidden and disabled, not on
    // these settings.
    EXPECT_TRUE(layer_->swallowsTouches);
    EXPECT_TRUE(layer_->clickAble);
    EXPECT_EQ(layer_->getCustomizeTouchRect(), Rect(0, 0, 768, 1024));
    for (QZSprite* b : layer_->getButtons())
        EXPECT_FALSE(b->isEnabled());
    tap(384, 512);
    EXPECT_EQ(behind_->clicks, 1);
    EXPECT_TRUE(recorder_->tags.empty());
}

TEST_F(SnapshotControlsTest, FlashHoldsTheControlsBackThenShowsThem) {
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), true));
    EXPECT_TRUE(layer_->isVisible());
    Sprite* flash = layer_->getFlashSprite();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->getZOrder(), ZRSnapshotLayer::kFlashZOrder);
    EXPECT_FLOAT_EQ(flash->getScaleX(), 5.0f);
    EXPECT_EQ(flash->getPosition(), Point(384, 512));
    expectControls(false);

    // At 0.3 s the flash is gone but the 0.55 s are not over, so the controls must still be off.
    // This separates the end of the fade from the end of the wait.
    run(0.3f);  // faded out and hidden, the pause running
    EXPECT_FALSE(flash->isVisible());
    expectControls(false);
    tapNode(button(110));  // nothing answers yet, and nothing behind sees it either
    EXPECT_TRUE(recorder_->tags.empty());

    // Brings the total to 0.6 s, just past the 0.55 s wait.
    run(0.3f);
    expectControls(true);

    // The flash is made once and reused.
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), true));
    EXPECT_EQ(layer_->getFlashSprite(), flash);
    // The first flash ended faded out, so using the same sprite again works only if show() puts it
    // back to full opacity.
    EXPECT_EQ(flash->getOpacity(), 255);
    expectControls(false);
}

TEST_F(SnapshotControlsTest, WithoutFlashTheControlsShowAtOnce) {
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), false));
    expectControls(true);
    EXPECT_EQ(layer_->getFlashSprite(), nullptr);
}

TEST_F(SnapshotControlsTest, ButtonsReportTheirClicksAndOtherTouchesAreSwallowed) {
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), false));
    for (int tag : {104, 115, 102, 110})
        tapNode(button(tag));
    // Compares the whole list, so a missing click, a double one or a wrong order would all fail.
    EXPECT_EQ(recorder_->tags, (std::vector<int>{104, 115, 102, 110}));
    EXPECT_TRUE(layer_->isVisible());  // sharing keeps the photo up

    tap(10, 10);    // outside the frame
    tap(384, 500);  // on the photo
    // Neither tap hit a button: the backdrop must stay at 0 clicks and the recorder at the four
    // from before.
    EXPECT_EQ(behind_->clicks, 0);
    EXPECT_EQ(recorder_->tags.size(), 4u);
}

TEST_F(SnapshotControlsTest, CloseHidesTheLayerBeforeTellingTheCallback) {
    // Notes the layer's visibility at the moment of the call, since a check after the tap could
    // not tell which came first. The flag starts as true, so it turns false only if the callback
    // ran with the layer already hidden.
    struct Watcher : Ref {
        ZRSnapshotLayer* layer = nullptr;
        bool visibleWhenTold = true;
        int calls = 0;
        void clicked(Ref*) {
            ++calls;
            visibleWhenTold = layer->isVisible();
        }
    };
    Watcher* watcher = new Watcher();
    watcher->layer = layer_;
    // Takes the place of the fixture's recorder as the layer's button listener for this test.
    layer_->setOnButtonClick(watcher, menu_selector(Watcher::clicked));
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), false));
    tapNode(layer_->getCloseButton());
    EXPECT_EQ(watcher->calls, 1);
    EXPECT_FALSE(watcher->visibleWhenTold);
    EXPECT_FALSE(layer_->isVisible());
    expectControls(false);
    // Closing must also give up the touches: the same spot that was swallowed under a photo now
    // reaches the backdrop.
    tap(384, 512);  // the scene underneath answers again
    EXPECT_EQ(behind_->clicks, 1);
    watcher->release();
}

TEST_F(SnapshotControlsTest, HideNotifiesWithTheCloseButtonOnlyWhenAsked) {
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), false));
    layer_->hide(false);
    EXPECT_TRUE(recorder_->tags.empty());
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), false));
    layer_->hide(true);
    // Asserted, not just expected, because the next line reads the first element and must not run
    // on an empty list.
    ASSERT_EQ(recorder_->senders.size(), 1u);
    // hide(true) looks to the listener like a tap on the close button, which is passed as the
    // sender.
    EXPECT_EQ(recorder_->senders[0], layer_->getCloseButton());
    EXPECT_FALSE(layer_->isVisible());
}

TEST_F(SnapshotControlsTest, ClosedDuringTheFlashStaysClosed) {
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), true));
    run(0.1f);
    layer_->hide(false);
    // Runs well beyond the 0.55 s, so a step of the flash that was still pending would have shown
    // the controls again by now.
    run(1.0f);
    EXPECT_FALSE(layer_->isVisible());
    expectControls(false);
    tap(384, 512);
    EXPECT_EQ(behind_->clicks, 1);
}

TEST_F(SnapshotControlsTest, AShowWithoutFlashEndsAFlashStillRunning) {
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), true));
    run(0.1f);
    // The second show() comes 0.1 s into the flash. It has to hide the flash sprite and also drop
    // the delayed step, which the checks before and after the long run cover separately.
    ASSERT_TRUE(layer_->show(sizedTexture(768, 1024), false));
    expectControls(true);
    EXPECT_FALSE(layer_->getFlashSprite()->isVisible());
    run(1.0f);
    expectControls(true);
}

// Uses the base fixture directly, as no backdrop is needed. A button's visibility is recorded when
// its layer first enters the stage, and show() later restores that record instead of showing every
// button.
TEST_F(SnapshotFixture, AButtonHiddenBeforeTheStageStaysHidden) {
    ZRSnapshotLayer* layer = gameLayer();  // already in the running scene: recorded as visible
    ASSERT_NE(layer, nullptr);
    ZRSnapshotLayer* late = ZRSnapshotLayer::create();
    ASSERT_NE(late, nullptr);
    QZSprite* hidden =
        late->addButton("button/snapshot/contest.png", 115, 0.65f, 0, 0, "_", "selected", -200);
    QZSprite* shown = late->addButton("button/snapshot/email.png", 102, 0.65f, 0, 0, "_", "selected", -200);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(shown, nullptr);
    // Has to happen before the layer is added to the scene, because the record is taken on
    // entering.
    hidden->setVisible(false);
    scene_->addChild(late);
    // The second round matters: hide() has made both buttons invisible by then, so a record taken
    // anew on re-entry would keep the second button hidden for good.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(late->show(sizedTexture(768, 1024), false));
        EXPECT_FALSE(hidden->isVisible());
        // Only the visibility follows the record; show() enables the hidden button like the
        // others.
        EXPECT_TRUE(hidden->isEnabled());
        EXPECT_TRUE(shown->isVisible());
        late->hide(false);
        // Hidden by the layer itself now, but the record stays from the first entry.
        late->removeFromParentAndCleanup(false);
        scene_->addChild(late);
    }
    // The record is kept as a number in the button's second user data pointer, with 1 for a button
    // that was visible on entry. All buttons of the game's layer were.
    for (QZSprite* b : layer->getButtons())
        EXPECT_EQ(reinterpret_cast<intptr_t>(b->getUserData2()), 1) << "tag " << b->getTag();
}

TEST_F(SnapshotFixture, BadInputIsRefusedWithALogLine) {
    ZRSnapshotLayer* layer = gameLayer();
    ASSERT_NE(layer, nullptr);
    ScopedLogCapture capture;
    EXPECT_FALSE(layer->show(nullptr, true));
    EXPECT_FALSE(layer->show(sizedTexture(0, 0), false));
    // The casts choose between the overloads of snapShow for a node and for a file name, which a
    // bare nullptr would leave ambiguous.
    EXPECT_FALSE(layer->snapShow(static_cast<Node*>(nullptr), true, false));
    EXPECT_FALSE(layer->snapShow(static_cast<const char*>(nullptr), true));
    EXPECT_FALSE(layer->snapShow("no/such/picture.png", true));
    EXPECT_EQ(layer->addButton(nullptr, 1, 1, 0, 0, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(layer->addButton("no/such/button.png", 1, 1, 0, 0, nullptr, nullptr, 0), nullptr);
    EXPECT_FALSE(layer->isVisible());
    // The two refused addButton calls must leave the layer's four buttons as they were.
    EXPECT_EQ(layer->getButtons().size(), 4u);
    // One line for each of the seven refused calls above, so none of them fails silently or logs
    // twice.
    EXPECT_EQ(capture->countContaining("ZRSnapshotLayer::"), 7u);
}
