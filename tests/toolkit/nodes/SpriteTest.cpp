// The interactive sprite: lazy pictures and the placeholder, tint and opacity that
// survive reloads, suffix swaps (and no reload when the name stays), the disabled
// picture, asynchronous loads delivered on a later frame, missing pictures, fades
// and clones.
#include <gtest/gtest.h>

#include <ostream>

#include "NodeFixture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "toolkit/QZSprite.h"

using namespace platform;
using nodetest::textureOf;

namespace {

class SpriteTest : public nodetest::NodeFixture {};

// Differs from white in all three channels, so a tint that was lost or wrongly applied to the
// placeholder shows up.
const Color3B kTint(10, 200, 30);

// A reload re-initialises the engine sprite, which clears the flips: a sprite
// still flipped has not been reloaded.
void markUnreloaded(QZSprite* sprite) {
    // The flip serves as a marker only; no test that uses it looks at the flip for its own sake.
    sprite->setFlipX(true);
}
bool wasReloaded(QZSprite* sprite) {
    return !sprite->isFlipX();
}

}  // namespace

TEST_F(SpriteTest, LazySpriteShowsThePlaceholderUntilLoadedAndTheTintWaits) {
    QZSprite* sprite = QZSprite::spriteWithoutLoad("pic/a.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), textureOf("base/none.png"));
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");

    // The "2" setters store the wanted look apart from the live color and opacity. While the
    // placeholder is shown only the stored values change; the load below copies them to the live
    // ones.
    sprite->setColor2(kTint);
    sprite->setOpacity2(120);
    EXPECT_EQ(sprite->getColor(), Color3B::white()) << "the placeholder is never tinted";
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor2(), kTint);

    // Set before the load because re-initialising the engine sprite would otherwise put the anchor
    // back to its default.
    sprite->setAnchorPoint(Point(0, 1));
    sprite->loadSpriteTexture(false);
    EXPECT_TRUE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), textureOf("pic/a.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
    EXPECT_EQ(sprite->getColor(), kTint);
    EXPECT_EQ(sprite->getOpacity(), 120);
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0, 1));

    // Unloading goes back to a plain placeholder and keeps the name for the next load.
    sprite->unloadSpriteTexture();
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), textureOf("base/none.png"));
    EXPECT_EQ(sprite->getColor(), Color3B::white());
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0, 1));
    // Nothing is set again after the unload, so the name and the tint must both come from what the
    // sprite kept.
    sprite->loadSpriteTexture(false);
    EXPECT_EQ(sprite->getTexture(), textureOf("pic/a.png"));
    EXPECT_EQ(sprite->getColor(), kTint);

    // Loading a loaded sprite does nothing.
    markUnreloaded(sprite);
    sprite->loadSpriteTexture(false);
    EXPECT_FALSE(wasReloaded(sprite));
}

namespace {

// One row of the swap table: load `start`, add or remove `suffix`, then compare the resulting name
// and whether the picture was loaded again.
struct SwapCase {
    const char* name;
    const char* start;
    // "|" is special: it stands for no text in the name but switches to replacing the whole file
    // name.
    const char* suffix;
    // With an ordinary suffix this text is appended after it, so "_" and "d" give "_d". With "|"
    // it is the complete new name. Removals do not use it.
    const char* fileName;  // for an add
    bool add;
    const char* expected;
    // False when the computed name equals the current one; the sprite must then be left untouched.
    bool reloads;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

class SuffixSwap : public nodetest::NodeFixture, public ::testing::WithParamInterface<SwapCase> {};

}  // namespace

TEST_P(SuffixSwap, ComputesTheNameAndReloadsOnlyWhenItChanges) {
    const SwapCase& c = GetParam();
    QZSprite* sprite = QZSprite::create(c.start);
    ASSERT_NE(sprite, nullptr);
    // Needed by the whole-name removal: "pic/b.png" holds no trace of the earlier name, so
    // "pic/a.png" can only come from here.
    sprite->setNormalFileName("pic/a.png");
    sprite->setColor2(kTint);
    sprite->setOpacity2(77);
    sprite->setAnchorPoint(Point(0.25f, 0.75f));
    // Marked last, after the set-up calls, so a cleared flip can only come from the swap below.
    markUnreloaded(sprite);
    if (c.add)
        sprite->loadSpriteTextureAddSuffix(c.suffix, c.fileName, false);
    else
        sprite->loadSpriteTextureRemoveSuffix(c.suffix, false);
    EXPECT_EQ(sprite->getSpriteFileName(), c.expected);
    EXPECT_EQ(wasReloaded(sprite), c.reloads);
    // textureOf answers the cached texture, so this compares identity: the sprite must share the
    // cache's texture, not merely show an equal picture.
    EXPECT_EQ(sprite->getTexture(), textureOf(c.expected));
    // What survives a reload: the anchor, the tint and the opacity.
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0.25f, 0.75f));
    EXPECT_EQ(sprite->getColor(), kTint);
    EXPECT_EQ(sprite->getOpacity(), 77);
}

// An add first drops whatever follows the suffix in the old name, so suffixes do not pile up:
// "pic/a_s.png" with "_" and "d" loses "_s" and becomes "pic/a_d.png", not "pic/a_s_d.png". For
// the same reason adding "_s" twice gives the same name and no reload.
INSTANTIATE_TEST_SUITE_P(
    Table, SuffixSwap,
    ::testing::Values(SwapCase{"add", "pic/a.png", "_s", "", true, "pic/a_s.png", true},
                      SwapCase{"add_again_same_name", "pic/a_s.png", "_s", "", true, "pic/a_s.png", false},
                      SwapCase{"add_replaces_other_value", "pic/a_s.png", "_", "d", true, "pic/a_d.png",
                               true},
                      SwapCase{"remove", "pic/a_s.png", "_s", nullptr, false, "pic/a.png", true},
                      SwapCase{"remove_absent", "pic/a.png", "_s", nullptr, false, "pic/a.png", false},
                      SwapCase{"whole_name_on", "pic/a.png", "|", "pic/b.png", true, "pic/b.png", true},
                      SwapCase{"whole_name_off", "pic/b.png", "|", nullptr, false, "pic/a.png", true}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// The pressed look of the touch behaviour goes through the suffix loaders.
TEST_F(SpriteTest, PressedSuffixSwapsThePictureWhileTheFingerIsDown) {
    QZSprite* sprite = QZSprite::create("pic/a.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(100, 100);
    // The listeners go on before addChild, because the touch flags are read when the node enters
    // the scene.
    recorder_->listenTo(sprite);
    sprite->setSelectedSpriteSuffix("_s", nullptr, false);
    scene()->addChild(sprite);

    // With its anchor at (0, 0) the sprite covers x 100 to 110 and y 100 to 120, so the finger
    // lands inside. The pressed picture is 12×22 and still covers that point, so the release
    // counts as a click.
    Touch* t = down(1, 105, 105);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a_s.png");
    EXPECT_EQ(sprite->getTexture(), textureOf("pic/a_s.png"));
    up(t);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");
    EXPECT_EQ(sprite->getTexture(), textureOf("pic/a.png"));
    EXPECT_EQ(recorder_->count("Click"), 1);
}

TEST_F(SpriteTest, DisabledSuffixFollowsTheEnabledStateDownTheTree) {
    QZSprite* parent = QZSprite::create("pic/a.png");
    QZSprite* child = QZSprite::create("pic/a.png");
    ASSERT_TRUE(parent && child);
    // Neither sprite enters a scene: the disabled look follows setEnabled alone. No frame is
    // stepped either, so the fixture's pool keeps both alive.
    parent->addChild(child);
    parent->setDisabledSpriteSuffix("_d", nullptr);
    child->setDisabledSpriteSuffix("_d", nullptr);

    // The second argument decides whether children follow. With false the child stays enabled even
    // under a disabled parent.
    parent->setEnabled(false, false);
    EXPECT_FALSE(parent->isEnabled());
    EXPECT_EQ(parent->getSpriteFileName(), "pic/a_d.png");
    EXPECT_TRUE(child->isEnabled());

    // The parent is already disabled here, yet the call must still reach the child; returning
    // early on an unchanged state would break this.
    parent->setEnabled(false, true);
    EXPECT_FALSE(child->isEnabled());
    EXPECT_EQ(child->getSpriteFileName(), "pic/a_d.png");

    parent->setEnabled(true, true);
    EXPECT_EQ(parent->getSpriteFileName(), "pic/a.png");
    EXPECT_EQ(child->getSpriteFileName(), "pic/a.png");

    // Whole-name mode: the disabled file, then the normal one.
    QZSprite* named = QZSprite::create("pic/a.png");
    // Both names have to be set: the disabled one to switch to, and the normal one to find the way
    // back.
    named->setNormalFileName("pic/a.png");
    named->setDisabledFileName("pic/b.png");
    named->setEnabled(false, false);
    EXPECT_EQ(named->getTexture(), textureOf("pic/b.png"));
    named->setEnabled(true, false);
    EXPECT_EQ(named->getTexture(), textureOf("pic/a.png"));
}

TEST_F(SpriteTest, AsyncLoadIsLoadedAtOnceAndShowsThePictureOnALaterFrame) {
    QZSprite* sprite = QZSprite::spriteWithoutLoad("pic/b.png");
    sprite->setColor2(kTint);
    scene()->addChild(sprite);
    sprite->loadSpriteTexture(true);
    EXPECT_TRUE(sprite->isSpriteLoaded()) << "loaded while the picture is still on its way";
    // This waits for the decoding only. Handing the texture to the sprite happens inside the next
    // frame, which is why the placeholder is still there.
    TextureCache::getInstance()->waitForAsyncDecoding();
    EXPECT_EQ(sprite->getTexture(), textureOf("base/none.png")) << "decoded is not delivered";

    step(1.0f / 60);
    // Asks the cache by key on purpose: textureOf would load a picture that is absent and so hide
    // a delivery that never put it in the cache.
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->textureForKey("pic/b.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    // The tint was set while the placeholder was up, so the late delivery has to apply it just as
    // a direct load does.
    EXPECT_EQ(sprite->getColor(), kTint);
    EXPECT_EQ(TextureCache::getInstance()->pendingAsyncCount(), 0u);
}

// A load that arrives after the sprite moved on must not bring the old picture back.
TEST_F(SpriteTest, OvertakenAsyncLoadsAreIgnored) {
    // In the scene: a frame ends by draining the autorelease pool.
    QZSprite* unloaded = QZSprite::spriteWithoutLoad("pic/b.png");
    scene()->addChild(unloaded);
    unloaded->loadSpriteTexture(true);
    // The load is still pending at this point. Its result must be dropped when it arrives, or the
    // sprite would show a picture while reporting itself unloaded.
    unloaded->unloadSpriteTexture();

    QZSprite* renamed = QZSprite::spriteWithoutLoad("pic/b.png");
    scene()->addChild(renamed);
    renamed->loadSpriteTexture(true);
    // The direct load finishes at once, so the older request for pic/b.png arrives after the newer
    // picture and must lose to it.
    renamed->loadSpriteTexture(std::string("pic/a.png"), false);

    TextureCache::getInstance()->waitForAsyncDecoding();
    // This frame is when the two overtaken loads would be delivered; without it the checks below
    // would pass without testing anything.
    step(1.0f / 60);
    EXPECT_FALSE(unloaded->isSpriteLoaded());
    EXPECT_EQ(unloaded->getTexture(), textureOf("base/none.png"));
    EXPECT_EQ(renamed->getTexture(), textureOf("pic/a.png"));
    // The size is checked as well as the texture, since a stale delivery could leave the 16×8 of
    // pic/b.png behind.
    EXPECT_EQ(renamed->getContentSize(), Size(10, 20));
}

TEST_F(SpriteTest, MissingPicturesLeaveTheSpriteAsItWasWithOneLogLine) {
    {
        ScopedLogCapture log;
        QZSprite* lazy = QZSprite::spriteWithoutLoad("pic/missing.png");
        lazy->loadSpriteTexture(false);
        // "Loaded" tells that a load was asked for, not that it succeeded, so code that needs a
        // real picture cannot rely on this flag alone.
        EXPECT_TRUE(lazy->isSpriteLoaded());
        EXPECT_EQ(lazy->getTexture(), textureOf("base/none.png"));
        EXPECT_EQ(log->count(), 1u);
        EXPECT_TRUE(log->contains("pic/missing.png"));
    }
    {
        // A swap to a picture that is not there keeps the shown one.
        QZSprite* sprite = QZSprite::create("pic/a.png");
        // The capture starts after the sprite is created, so the count of one belongs to the swap
        // alone.
        ScopedLogCapture log;
        sprite->loadSpriteTextureAddSuffix("_x", "", false);
        // Name and picture part ways here: the name already has the suffix while the old texture
        // stays up. Later suffix changes start from the new name.
        EXPECT_EQ(sprite->getSpriteFileName(), "pic/a_x.png");
        EXPECT_TRUE(sprite->isSpriteLoaded());
        EXPECT_EQ(sprite->getTexture(), textureOf("pic/a.png"));
        EXPECT_EQ(log->count(), 1u);
    }
    {
        // The creating functions differ from a lazy load: with no picture they answer null instead
        // of a sprite with a placeholder, so callers must check the result.
        ScopedLogCapture log;
        EXPECT_EQ(QZSprite::create("pic/missing.png"), nullptr);
        EXPECT_EQ(QZSprite::create(static_cast<const char*>(nullptr)), nullptr);
        EXPECT_EQ(QZSprite::createWithSpriteFrameName("no-such-frame"), nullptr);
        EXPECT_EQ(QZSprite::createWithSpriteFrame(nullptr), nullptr);
        EXPECT_GE(log->count(), 4u);
    }
    {
        // An asynchronous load of a missing picture delivers nothing and leaves the placeholder.
        QZSprite* lazy = QZSprite::spriteWithoutLoad("pic/missing-async.png");
        // The scene holds the sprite through the step below, which drains the autorelease pool.
        scene()->addChild(lazy);
        ScopedLogCapture log;
        lazy->loadSpriteTexture(true);
        TextureCache::getInstance()->waitForAsyncDecoding();
        step(1.0f / 60);
        EXPECT_EQ(lazy->getTexture(), textureOf("base/none.png"));
        EXPECT_TRUE(log->contains("pic/missing-async.png"));
    }
}

TEST_F(SpriteTest, FrameNamedSpritesReloadTheirFrame) {
    Texture2D* sheet = textureOf("pic/b.png");
    // The left half of the 16×8 sheet. Being smaller than the texture, it lets the size check
    // below tell the frame from the whole picture.
    SpriteFrame* left = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 8, 8));
    // No file has this name; it exists in the frame cache only, so a reload that went to the disk
    // would fail.
    SpriteFrameCache::getInstance()->addSpriteFrame(left, "left.png");
    QZSprite* sprite = QZSprite::createWithSpriteFrameName("left.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isSpriteFrameNamed());
    EXPECT_EQ(sprite->getSpriteFileName(), "left.png");
    sprite->setColor2(kTint);
    sprite->unloadSpriteTexture();
    EXPECT_EQ(sprite->getTexture(), textureOf("base/none.png"));
    // No frame is stepped before the checks, so the asynchronous flag must make no difference for
    // a frame.
    sprite->loadSpriteTexture(true);  // a frame comes from the cache at once
    EXPECT_EQ(sprite->getTexture(), sheet);
    // 8×8 and not 16×8: the reload restored the frame's rect, not just its texture.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    EXPECT_EQ(sprite->getColor(), kTint);
}

TEST_F(SpriteTest, FadesRunOnlyOnAShownLoadedSpriteAndFadeInEndsAtOpacity2) {
    QZSprite* sprite = QZSprite::create("pic/a.png");
    scene()->addChild(sprite);
    sprite->setOpacity2(200);
    // A fade of 0.5 s after a delay of 0.25 s ends at 0.75 s. The first run stops at 0.2 s, inside
    // the delay, and the second reaches 0.9 s, past the end. The true asks for the sprite to be
    // hidden once it is transparent.
    sprite->runActionFadeOut(0.5f, 0.25f, true, 0, false);
    run(0.2f);
    EXPECT_EQ(sprite->getOpacity(), 200) << "still in the delay";
    run(0.7f);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_FALSE(sprite->isVisible());

    // Hidden and not asked to show: nothing.
    sprite->runActionFadeIn(0.5f, 0, false, 0, false);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    // With a delay it is transparent at once, shown after the delay, then back at opacity2.
    sprite->runActionFadeIn(0.5f, 0.25f, true, 0, false);
    EXPECT_EQ(sprite->getOpacity(), 0);
    run(0.2f);
    EXPECT_FALSE(sprite->isVisible());
    run(0.7f);
    EXPECT_TRUE(sprite->isVisible());
    // The fade ends at the stored 200, not at full opacity. The fade-out left that value alone and
    // changed the live opacity only.
    EXPECT_EQ(sprite->getOpacity(), 200);

    // The stop flag ends what runs before the fade starts.
    sprite->runActionFadeTo(10, 50, 0, false);
    sprite->runActionFadeTo(0.1f, 120, 0, true);
    run(0.3f);
    EXPECT_EQ(sprite->getOpacity(), 120);

    QZSprite* lazy = QZSprite::spriteWithoutLoad("pic/a.png");
    scene()->addChild(lazy);
    // Both calls pass true for hiding or showing, so the only thing left to refuse them is that no
    // picture is loaded.
    lazy->runActionFadeOut(0.5f, 0, true, 0, false);
    lazy->runActionFadeIn(0.5f, 0, true, 0, false);
    EXPECT_EQ(lazy->numberOfRunningActions(), 0u) << "a placeholder does not fade";
}

TEST_F(SpriteTest, ClonesKeepNamesLoadStateLookAndTouchSettings) {
    QZSprite* loaded = QZSprite::create("pic/a.png");
    loaded->setPosition(30, 40);
    loaded->setScaleX(-1);
    // Sets the live opacity directly, unlike setColor2 below, so the clone has to copy the live
    // value too and not just the stored one.
    loaded->setOpacity(90);
    loaded->setColor2(kTint);
    loaded->setBlendFunc(BlendFunc::additive());
    recorder_->listenTo(loaded);
    loaded->touchPriority = -5;

    // The first argument decides whether the event settings go along. The cast checks that the
    // clone is a QZSprite again and not merely a node of some base class.
    auto* withEvents = dynamic_cast<QZSprite*>(loaded->clone(true, false));
    ASSERT_NE(withEvents, nullptr);
    EXPECT_NE(withEvents, loaded);
    EXPECT_TRUE(withEvents->isSpriteLoaded());
    EXPECT_EQ(withEvents->getTexture(), textureOf("pic/a.png"));
    EXPECT_EQ(withEvents->getPosition(), Point(30, 40));
    EXPECT_EQ(withEvents->getScaleX(), -1);
    EXPECT_EQ(withEvents->getOpacity(), 90);
    EXPECT_EQ(withEvents->getColor2(), kTint);
    EXPECT_EQ(withEvents->getColor(), kTint);
    EXPECT_EQ(withEvents->getBlendFunc(), BlendFunc::additive());
    EXPECT_TRUE(withEvents->clickAble);
    EXPECT_EQ(withEvents->touchPriority, -5);
    // The clone reports to the same recorder object; the target is shared, not cloned.
    EXPECT_EQ(withEvents->getEventTarget(), recorder_);

    auto* withoutEvents = dynamic_cast<QZSprite*>(loaded->clone(false, false));
    ASSERT_NE(withoutEvents, nullptr);
    // Without events the copy must not stay clickable, or it would take touches and have nobody to
    // report them to.
    EXPECT_FALSE(withoutEvents->clickAble);
    EXPECT_EQ(withoutEvents->getEventTarget(), nullptr);

    QZSprite* lazy = QZSprite::spriteWithoutLoad("pic/b.png");
    auto* lazyCopy = dynamic_cast<QZSprite*>(lazy->clone(false, false));
    ASSERT_NE(lazyCopy, nullptr);
    // Cloning must not trigger the load that the original put off.
    EXPECT_FALSE(lazyCopy->isSpriteLoaded());
    EXPECT_EQ(lazyCopy->getSpriteFileName(), "pic/b.png");

    // A sprite with no file name at all is the edge case: the clone must succeed without trying to
    // load an empty name.
    auto* emptyCopy = dynamic_cast<QZSprite*>(QZSprite::create()->clone(false, false));
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_TRUE(emptyCopy->getSpriteFileName().empty());
}
