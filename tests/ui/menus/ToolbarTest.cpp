// The toolbar: presses of both kinds of button reach the one callback through
// real touches, the music button flips both mute switches and its picture, the
// back key presses the back button and the menu key asks the host at most once a second.
#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"
#include "platform/base/Clock.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Menu.h"
#include "platform/render/nodes/MenuItemImage.h"
#include "platform/render/nodes/Sprite.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace {

class ToolbarTest : public uitest::UiFixture {
protected:
    // The toolbar is not put in the scene here, because entering the stage has effects of its own,
    // such as choosing the music picture, and tests need to pick that moment.
    ZRToolbar* makeToolbar() {
        ZRToolbar* toolbar = ZRToolbar::create(presses_, menu_selector(uitest::Presses::onPress));
        EXPECT_NE(toolbar, nullptr);
        return toolbar;
    }
};

// Sprite buttons are children of the toolbar itself while image items sit in its inner Menu, so
// touches take two routes to the same callback. The Menu at (0, 0) keeps both kinds in one
// coordinate space.
TEST_F(ToolbarTest, BothKindsOfButtonReachTheCallbackWithTheirNode) {
    ZRToolbar* toolbar = makeToolbar();
    QZSprite* home =
        toolbar->addSpriteMenuItem("button/home.png", 100, 900, 7, 1.0f, nullptr, nullptr, 2, -130);
    MenuItemImage* next = toolbar->addMenuItem("button/next.png", nullptr, 600, 120, 8, 1.0f, nullptr, 1);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(next, nullptr);
    scene()->addChild(toolbar);
    step(1.0f / 60);

    EXPECT_EQ(toolbar->getChildByTag(ZRToolbar::kMenuTag), toolbar->getMenu());
    EXPECT_EQ(toolbar->getMenu()->getPosition(), Point(0, 0));
    EXPECT_EQ(home->getParent(), toolbar);
    EXPECT_EQ(next->getParent(), toolbar->getMenu());

    tapNode(home);
    tapNode(next);
    tap(384, 512);  // between the buttons: nobody
    ASSERT_EQ(presses_->tags, (std::vector<int>{7, 8}));
    EXPECT_EQ(presses_->senders[0], home);
    EXPECT_EQ(presses_->senders[1], next);
}

// Tag 5 is given to a button of each kind, the sprite first, so the answer is not simply the first
// one added. Tag 6 exists only as a sprite and is still found.
TEST_F(ToolbarTest, ItemLookupPrefersTheMenuAndAnswersNullForUnknownTags) {
    ZRToolbar* toolbar = makeToolbar();
    QZSprite* sprite = toolbar->addSpriteMenuItem("button/home.png", 0, 0, 5, 1, nullptr, nullptr, 0, 0);
    MenuItemImage* item = toolbar->addMenuItem("button/next.png", nullptr, 0, 0, 5, 1, nullptr, 0);
    QZSprite* other = toolbar->addSpriteMenuItem("button/rate.png", 0, 0, 6, 1, nullptr, nullptr, 0, 0);
    EXPECT_EQ(toolbar->getItemByTag(5), item);
    EXPECT_NE(toolbar->getItemByTag(5), sprite);
    EXPECT_EQ(toolbar->getItemByTag(6), other);
    EXPECT_EQ(toolbar->getItemByTag(99), nullptr);
}

TEST_F(ToolbarTest, MissingPicturesMakeNoButtonAndSayWhy) {
    ScopedLogCapture log;
    ZRToolbar* toolbar = makeToolbar();
    EXPECT_EQ(toolbar->addSpriteMenuItem(nullptr, 0, 0, 1, 1, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(toolbar->addSpriteMenuItem("", 0, 0, 1, 1, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(toolbar->addMenuItem(nullptr, nullptr, 0, 0, 2, 1, nullptr, 0), nullptr);
    EXPECT_EQ(toolbar->addMenuItem("button/no-such.png", nullptr, 0, 0, 2, 1, nullptr, 0), nullptr);
    // A refused button must leave nothing behind under its tag.
    EXPECT_EQ(toolbar->getItemByTag(1), nullptr);
    EXPECT_EQ(toolbar->getItemByTag(2), nullptr);
    EXPECT_GE(log.sink().count(), 3u);
}

// Null files stand for the default pictures. The on file is shown while the music sounds, the off
// file while it is muted.
struct MusicCase {
    const char* name;
    bool mutedBefore;
    const char* onFile;
    const char* offFile;
    const char* pictureBefore;
    const char* pictureAfter;
};

std::ostream& operator<<(std::ostream& out, const MusicCase& c) {
    return out << c.name;
}

const MusicCase kMusicCases[] = {
    {"UnmutesFromMuted", true, nullptr, nullptr, "button/music_def_off.png", "button/music_def_on.png"},
    {"MutesFromSounding", false, nullptr, nullptr, "button/music_def_on.png", "button/music_def_off.png"},
    {"CustomPictures", false, "button/rate.png", "button/award.png", "button/rate.png", "button/award.png"},
};

class MusicButtonTest : public ToolbarTest, public ::testing::WithParamInterface<MusicCase> {};

// The effects setting follows the music's new one and is not flipped on its own: with music muted
// and effects sounding, the press leaves both sounding, where two separate flips would have muted
// the effects.
TEST_P(MusicButtonTest, OneButtonFlipsMusicAndEffectsAndShowsTheMatchingPicture) {
    const MusicCase& c = GetParam();
    QZUtils::setIsBGMusicMute(c.mutedBefore);
    QZUtils::setIsEffectMute(!c.mutedBefore);  // out of step: the press brings both together
    ZRToolbar* toolbar = makeToolbar();
    toolbar->setMusicButtonFile(c.onFile, c.offFile);
    QZSprite* music = toolbar->addSpriteMenuItem("button/music_def_on.png", 700, 950,
                                                 ZRToolbar::kMusicItemTag, 1, nullptr, nullptr, 0, -130);
    ASSERT_NE(music, nullptr);
    // The button is created with the on picture in every case, so the off picture expected in the
    // muted case shows that the stored state replaced it.
    scene()->addChild(toolbar);  // entering the stage shows the stored state
    EXPECT_EQ(music->getSpriteFileName(), c.pictureBefore);

    tapNode(music);
    EXPECT_EQ(QZUtils::getIsBGMusicMute(), !c.mutedBefore);
    EXPECT_EQ(QZUtils::getIsEffectMute(), !c.mutedBefore);
    EXPECT_EQ(music->getSpriteFileName(), c.pictureAfter);
    EXPECT_EQ(music->getTexture(), TextureCache::getInstance()->addImage(c.pictureAfter));
    EXPECT_EQ(presses_->tags, (std::vector<int>{ZRToolbar::kMusicItemTag})) << "the callback hears it too";
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicButtonTest, ::testing::ValuesIn(kMusicCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both taps are repeated after enabling again, which shows that the first two were well aimed and
// were stopped by the disabled state alone.
TEST_F(ToolbarTest, ADisabledToolbarTakesNoPressOfEitherKind) {
    ZRToolbar* toolbar = makeToolbar();
    QZSprite* home = toolbar->addSpriteMenuItem("button/home.png", 100, 900, 7, 1, nullptr, nullptr, 0, -130);
    MenuItemImage* next = toolbar->addMenuItem("button/next.png", nullptr, 600, 120, 8, 1, nullptr, 1);
    scene()->addChild(toolbar);
    step(1.0f / 60);
    toolbar->setEnabled(false, true);
    tapNode(home);
    tapNode(next);
    EXPECT_TRUE(presses_->tags.empty());
    toolbar->setEnabled(true, true);
    tapNode(home);
    tapNode(next);
    EXPECT_EQ(presses_->tags, (std::vector<int>{7, 8}));
}

// Here the files arrive after the toolbar has entered the stage, so setMusicButtonFile has to
// refresh the button itself. The music is muted, so the second file is the one to show.
TEST_F(ToolbarTest, MusicPicturesSetOnTheStageShowAtOnce) {
    QZUtils::setIsBGMusicMute(true);
    ZRToolbar* toolbar = makeToolbar();
    QZSprite* music = toolbar->addSpriteMenuItem("base/none.png", 700, 950, ZRToolbar::kMusicItemTag, 1,
                                                 nullptr, nullptr, 0, -128);
    scene()->addChild(toolbar);
    EXPECT_EQ(music->getSpriteFileName(), "button/music_def_off.png");
    toolbar->setMusicButtonFile("button/rate.png", "button/award.png");
    EXPECT_EQ(music->getSpriteFileName(), "button/award.png");
}

TEST_F(ToolbarTest, AnImageMusicItemGetsANewNormalPicture) {
    QZUtils::setIsBGMusicMute(false);
    ZRToolbar* toolbar = makeToolbar();
    MenuItemImage* music = toolbar->addMenuItem("button/music_def_on.png", nullptr, 700, 950,
                                                ZRToolbar::kMusicItemTag, 1, nullptr, 0);
    ASSERT_NE(music, nullptr);
    scene()->addChild(toolbar);
    step(1.0f / 60);
    tapNode(music);
    EXPECT_TRUE(QZUtils::getIsBGMusicMute());
    // Fetched only after the tap, because the press may have put a new node there.
    auto* normal = dynamic_cast<Sprite*>(music->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->getTexture(), TextureCache::getInstance()->addImage("button/music_def_off.png"));
}

TEST_F(ToolbarTest, BackKeyPressesTheBackButtonOnlyWhenThereIsOne) {
    ZRToolbar* toolbar = makeToolbar();
    scene()->addChild(toolbar);
    key(KeypadKey::Back);
    EXPECT_TRUE(presses_->tags.empty());

    // The button is added with the toolbar already on stage and the next key press reaches it, so
    // a back button need not exist when the toolbar enters.
    toolbar->addSpriteMenuItem("button/back.png", 60, 60, ZRToolbar::kBackItemTag, 1, nullptr, nullptr, 0, 0);
    key(KeypadKey::Back);
    EXPECT_EQ(presses_->tags, (std::vector<int>{ZRToolbar::kBackItemTag}));

    toolbar->removeFromParent();
    key(KeypadKey::Back);
    EXPECT_EQ(presses_->tags.size(), 1u) << "a toolbar off the stage hears no keys";
}

// A gap of exactly 1000 ms is long enough for a second request, 999 ms is not. `requests` is the
// total for both key presses, so 1 means that the second was dropped.
struct MenuKeyCase {
    int64_t gapMs;
    size_t requests;
};

std::ostream& operator<<(std::ostream& out, const MenuKeyCase& c) {
    return out << c.gapMs << " ms apart";
}

class MenuKeyTest : public ToolbarTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, AsksTheHostAtMostOnceASecond) {
    ScopedLogCapture log;
    ZRToolbar* toolbar = makeToolbar();
    scene()->addChild(toolbar);
    key(KeypadKey::Menu);
    // The clock is manual, so this step alone sets the gap between the two presses. It takes
    // microseconds: 999 ms becomes 999000.
    Clock::advanceMicros(GetParam().gapMs * 1000);
    key(KeypadKey::Menu);
    const auto calls = host_.callsOf(16);
    ASSERT_EQ(calls.size(), GetParam().requests);
    for (const auto& call : calls) {
        EXPECT_EQ(call.kind, RecordingHostChannel::Kind::Void);
        EXPECT_EQ(call.argument, "");
    }
    EXPECT_EQ(log.sink().countContaining("keyMenuClicked: android on menu button click."), 2u)
        << "every press is logged, accepted or not";
}

// GoogleTest names may hold only letters, digits and underscores, so the gap goes in as Gap999 and
// not as the text from operator<<, which has spaces.
INSTANTIATE_TEST_SUITE_P(Gaps, MenuKeyTest,
                         ::testing::Values(MenuKeyCase{999, 1}, MenuKeyCase{1000, 2}, MenuKeyCase{0, 1}),
                         [](const auto& info) { return "Gap" + std::to_string(info.param.gapMs); });

// The stored time lies 3,600,000 ms ahead, so the time since the last press comes out negative.
// Testing only for less than 1000 ms would drop presses for an hour. The press must be accepted
// and must also store the present time, or the second one would get through as well.
TEST_F(ToolbarTest, AClockSetBackDoesNotSilenceTheMenuKey) {
    ZRToolbar* toolbar = makeToolbar();
    scene()->addChild(toolbar);
    ZRToolbar::s_keyMenuClickedTime = QZUtils::millisecond() + 3600 * 1000;  // pressed "an hour from now"
    key(KeypadKey::Menu);
    EXPECT_EQ(host_.callsOf(16).size(), 1u);
    key(KeypadKey::Menu);
    EXPECT_EQ(host_.callsOf(16).size(), 1u) << "and the next press within a second is dropped again";
}

// The first toolbar to hear the key stamps the static time; the second then sees 0 ms gone by and
// stays quiet. A time kept by each toolbar would give two requests for one key press.
TEST_F(ToolbarTest, TheMenuKeyClockIsSharedByEveryToolbar) {
    ZRToolbar* a = makeToolbar();
    ZRToolbar* b = makeToolbar();
    scene()->addChild(a);
    scene()->addChild(b);
    key(KeypadKey::Menu);  // both hear it; only the first asks
    EXPECT_EQ(host_.callsOf(16).size(), 1u);
    EXPECT_EQ(ZRToolbar::s_keyMenuClickedTime, QZUtils::millisecond());
}

// Remover drops the toolbar from the scene from inside the press.
class Remover : public Ref {
public:
    // Runs in the middle of the toolbar's own touch handling, so that code may not use the toolbar
    // after the callback unless something still keeps it alive.
    void onPress(Ref*) {
        ++presses;
        if (toolbar) toolbar->removeFromParent();
    }
    ZRToolbar* toolbar = nullptr;
    int presses = 0;
};

TEST_F(ToolbarTest, ACallbackMayRemoveTheToolbar) {
    Remover* remover = new Remover();
    ZRToolbar* toolbar = ZRToolbar::create(remover, menu_selector(Remover::onPress));
    remover->toolbar = toolbar;
    QZSprite* home = toolbar->addSpriteMenuItem("button/home.png", 100, 100, 7, 1, nullptr, nullptr, 0, 0);
    MenuItemImage* next = toolbar->addMenuItem("button/next.png", nullptr, 300, 100, 8, 1, nullptr, 0);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(next, nullptr);
    scene()->addChild(toolbar);
    step(1.0f / 60);
    // While the pool held a reference, removing the toolbar would not free it and the test could
    // not notice a use after the callback. The fresh pool is needed by TearDown, which does
    // nothing when pool_ is empty.
    pool_.reset();  // only the scene holds the toolbar now
    pool_ = std::make_unique<AutoreleasePool>();
    tap(100, 100);
    EXPECT_EQ(remover->presses, 1);
    EXPECT_EQ(scene()->getChildren().size(), 0u);
    remover->release();
}

}  // namespace
