/*
 * Checks the effect registry, the mute switches and the background music logic of QZUtils by the
 * exact calls they make on a recording audio engine. Muting works in two ways: in volume 0 mode,
 * the default, sound keeps playing at volume 0, and otherwise it is paused or not started.
 * Switches are also written to the settings file, which is read back through a fresh UserDefault.
 * Takes of the recorded calls empty the record, so where a test calls takeCalls() decides which
 * calls the next check covers.
 */
#include "tests/toolkit/SoundFixture.h"

namespace {

// The id returned when nothing was played. All 32 bits are set, so it appears as 4294967295 in the
// recorded calls.
constexpr unsigned kNoSound = 0xFFFFFFFFu;

// The key is the text after the last "/" up to the last "." that follows it, so "x.tar.gz" keeps
// "x.tar" and the dot in "a.b/c" is ignored. Names with nothing before the dot give an empty key.
TEST(EffectKeys, BaseNameOfTheFile) {
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"sound/camera.wav", "camera"},
        {"sound/tools/comb_click.mp3", "comb_click"},
        {"a.b/c", "c"},
        {"plain", "plain"},
        {"x.tar.gz", "x.tar"},
        {"dir/", ""},
        {".mp3", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QZUtils::effectKeyOfFile(c.file), c.key) << c.file;
}

// addEffect appends and preloads even when the key is known, and lookup returns the lowest
// matching index. The keys and the files are held in two vectors that grow and shrink together, so
// an index found in one is used in the other.
TEST_F(SoundTest, RegistryKeepsDuplicatesAndLooksUpTheFirst) {
    QZUtils::addEffect("sound/pop.mp3");
    QZUtils::addEffect("sound/pop.mp3");
    QZUtils::addEffect("pop", "sound/other/pop.mp3");
    EXPECT_EQ(QZUtils::s_effectKeyVector.size(), 3u);
    EXPECT_EQ(QZUtils::getEffectIndexByKey("pop"), 0);
    EXPECT_EQ(QZUtils::getEffectIndexByKey("none"), -1);
    QZUtils::addEffectOnce("sound/pop.mp3");
    QZUtils::addEffectOnce("sound/bell.mp3");
    // addEffectOnce compares keys, not paths: "sound/x/bell.mp3" has the key "bell" of the line
    // before and is skipped, which leaves 3 + 1 = 4 entries.
    QZUtils::addEffectOnce("sound/x/bell.mp3");
    EXPECT_EQ(QZUtils::s_effectVector.size(), 4u);
    EXPECT_EQ(takeCalls(), (Lines{"preloadEffect(sound/pop.mp3)", "preloadEffect(sound/pop.mp3)",
                                  "preloadEffect(sound/other/pop.mp3)", "preloadEffect(sound/bell.mp3)"}));

    QZUtils::releaseEffect("sound/bell.mp3");
    EXPECT_EQ(QZUtils::s_effectVector.size(), 4u) << "releasing keeps the entry";
    QZUtils::clearEffect();
    EXPECT_TRUE(QZUtils::s_effectKeyVector.empty());
    EXPECT_TRUE(QZUtils::s_effectVector.empty());
    // clearEffect unloads entry by entry in the order of adding. The bell appears twice because
    // releaseEffect had unloaded it but left its entry in place.
    EXPECT_EQ(takeCalls(), (Lines{"unloadEffect(sound/bell.mp3)", "unloadEffect(sound/pop.mp3)",
                                  "unloadEffect(sound/pop.mp3)", "unloadEffect(sound/other/pop.mp3)",
                                  "unloadEffect(sound/bell.mp3)"}));
}

// With one effect registered, index 0 is the sole valid one, so 1 is just past the end. Bad keys
// and indices are stopped before the engine is called.
TEST_F(SoundTest, UnknownKeysAndIndicesPlayNothing) {
    QZUtils::addEffect("sound/pop.mp3");
    takeCalls();
    EXPECT_EQ(QZUtils::playEffect("nothing", false), kNoSound);
    EXPECT_EQ(QZUtils::playEffectForceByIndex(1, false), kNoSound);
    EXPECT_EQ(QZUtils::playEffectForceByIndex(-1, true), kNoSound);
    EXPECT_EQ(QZUtils::playEffect(nullptr, false), kNoSound);
    EXPECT_TRUE(takeCalls().empty());
    QZUtils::stopEffect(kNoSound);  // callers pass a failed id on harmlessly
    EXPECT_EQ(takeCalls(), Lines{"stopEffect(4294967295)"});
}

TEST_F(SoundTest, MutedEffectsInVolume0ModePlaySilently) {
    QZUtils::addEffect("sound/pop.mp3");
    QZUtils::setIsEffectMute(true);
    // The fallback -1 can be told from both 0 and 1, so a switch that was never written would show
    // up.
    EXPECT_EQ(storedInt("isEffectMute", -1), 1);
    takeCalls();
    // A muted play in this mode still starts the sound and returns a real id. A looping effect
    // started while muted can therefore be heard once the volume goes back to 1.
    unsigned id = QZUtils::playEffect("pop", true);
    EXPECT_NE(id, kNoSound);
    EXPECT_EQ(id, audio_.lastSoundId());
    EXPECT_EQ(takeCalls(), (Lines{"setEffectsVolume(0)", "playEffect(sound/pop.mp3, loop=1)"}));
    QZUtils::setIsEffectMute(false);
    EXPECT_EQ(takeCalls(), Lines{"setEffectsVolume(1)"});
    EXPECT_EQ(storedInt("isEffectMute", -1), 0);
    QZUtils::playEffect("pop", false);
    EXPECT_EQ(takeCalls(), Lines{"playEffect(sound/pop.mp3, loop=0)"});
    EXPECT_NE(QZUtils::playEffectForce("pop", false), kNoSound);
}

// Here muting pauses the running effects and playEffect refuses new ones with the failure id.
// playEffectForce goes to the engine regardless of the switch.
TEST_F(SoundTest, MutedEffectsWithoutVolume0ModeArePaused) {
    QZUtils::setVolume0ToMute(false);
    QZUtils::addEffect("sound/pop.mp3");
    takeCalls();
    QZUtils::setIsEffectMute(true);
    EXPECT_EQ(takeCalls(), Lines{"pauseAllEffects()"});
    EXPECT_EQ(QZUtils::playEffect("pop", false), kNoSound);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_NE(QZUtils::playEffectForce("pop", false), kNoSound) << "forced plays ignore the switch";
    takeCalls();
    QZUtils::setIsEffectMute(true);
    EXPECT_TRUE(takeCalls().empty()) << "no change, no call";
    QZUtils::setIsEffectMute(false);
    EXPECT_EQ(takeCalls(), Lines{"resumeAllEffects()"});
}

TEST_F(SoundTest, FirstUnmuteWritesAndActsBecauseNothingWasReadYet) {
    // Before the first read the switch is neither on nor off, so even setting it to off counts as
    // a change, is written and reaches the engine. A later call with the same value would do
    // nothing.
    QZUtils::setIsEffectMute(false);
    EXPECT_EQ(takeCalls(), Lines{"setEffectsVolume(1)"});
    EXPECT_EQ(storedInt("isEffectMute", -1), 0);
    // The reset brings back the unread state for the second half, which uses the other mode. With
    // no track chosen there is nothing to resume, so the switch is merely stored.
    QZUtils::resetSoundState();
    QZUtils::setVolume0ToMute(false);
    QZUtils::setIsBGMusicMute(false);
    EXPECT_EQ(storedInt("isBGMusicMute", -1), 0);
    EXPECT_TRUE(takeCalls().empty()) << "no music wanted yet";
}

// Only a stored 1 means muted; 2 and -1 read as sound on, like 0.
TEST_F(SoundTest, MuteSwitchesAreReadFromTheStoredSettings) {
    const struct {
        int stored;
        bool muted;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        platform::UserDefault::getInstance()->setIntegerForKey("isBGMusicMute", c.stored);
        platform::UserDefault::getInstance()->setIntegerForKey("isEffectMute", c.stored);
        // The switches are kept in memory once read, so the reset is needed for the new stored
        // value to be seen.
        QZUtils::resetSoundState();
        EXPECT_EQ(QZUtils::getIsBGMusicMute(), c.muted) << c.stored;
        EXPECT_EQ(QZUtils::getIsEffectMute(), c.muted) << c.stored;
    }
    platform::UserDefault::getInstance()->deleteValueForKey("isBGMusicMute");
    QZUtils::resetSoundState();
    EXPECT_FALSE(QZUtils::getIsBGMusicMute()) << "a missing key is sound on";
}

// Mute, switch tracks while muted, unmute: the engine calls in order for both modes.
TEST_F(SoundTest, MusicStateMachineInVolume0Mode) {
    // The volume is 0.5 when the mute sets the engine to 0. Starting the second track while muted
    // sends 0 again before the play call, so that track cannot start audibly. The later 0.25 is
    // just remembered, and the unmute sends it without restarting the track.
    QZUtils::setBackgroundMusicVolume(0.5f);
    QZUtils::playBackgroundMusic("sound/background1.mp3");
    QZUtils::setIsBGMusicMute(true);
    QZUtils::playBackgroundMusic("sound/background2.mp3");
    QZUtils::setBackgroundMusicVolume(0.25f);
    QZUtils::setIsBGMusicMute(false);
    EXPECT_EQ(takeCalls(), (Lines{
                               "setBackgroundMusicVolume(0.5)",
                               "playBackgroundMusic(sound/background1.mp3, loop=1)",
                               "setBackgroundMusicVolume(0)",
                               "setBackgroundMusicVolume(0)",
                               "playBackgroundMusic(sound/background2.mp3, loop=1)",
                               // the new volume waited for the unmute
                               "setBackgroundMusicVolume(0.25)",
                           }));
    EXPECT_EQ(audio_.currentMusic(), "sound/background2.mp3");
    EXPECT_EQ(storedInt("isBGMusicMute", -1), 0);
}

// Unmuting depends on whether the wanted track is the one the engine holds paused. The first time
// it is, so it resumes; after the switch to background2 it is not, so the new track is played from
// its start and no resume is sent.
TEST_F(SoundTest, MusicStateMachineWithoutVolume0Mode) {
    QZUtils::setVolume0ToMute(false);
    QZUtils::playBackgroundMusic("sound/background1.mp3");
    QZUtils::setIsBGMusicMute(true);
    QZUtils::setIsBGMusicMute(false);  // the paused track is still the current one
    QZUtils::setIsBGMusicMute(true);
    QZUtils::playBackgroundMusic("sound/background2.mp3");  // muted: not started
    QZUtils::setIsBGMusicMute(false);
    EXPECT_EQ(takeCalls(), (Lines{
                               "playBackgroundMusic(sound/background1.mp3, loop=1)",
                               "pauseBackgroundMusic()",
                               "resumeBackgroundMusic()",
                               "pauseBackgroundMusic()",
                               "playBackgroundMusic(sound/background2.mp3, loop=1)",
                           }));
}

// Playing marks music as wanted and stopping clears that mark, so a stop before any play and a
// second stop in a row do not reach the engine.
TEST_F(SoundTest, StopOnlyWhenMusicIsWanted) {
    QZUtils::stopBackgroundMusic();
    EXPECT_TRUE(takeCalls().empty());
    QZUtils::playBackgroundMusic("sound/background1.mp3");
    QZUtils::stopBackgroundMusic();
    QZUtils::stopBackgroundMusic();
    QZUtils::setIsBGMusicMute(true);  // nothing wanted: stored, no engine call
    EXPECT_EQ(takeCalls(), (Lines{"playBackgroundMusic(sound/background1.mp3, loop=1)",
                                  "stopBackgroundMusic(releaseData=0)"}));
    EXPECT_EQ(storedInt("isBGMusicMute", -1), 1);
}

// pauseMusic stops the track but keeps its name as the wanted one, and resumeMusic plays that name
// again. Sound effects are stopped too and are not started again.
TEST_F(SoundTest, BackgroundStopsAndForegroundRestartsTheTrackFromItsStart) {
    QZUtils::playBackgroundMusic("sound/background2.mp3");
    takeCalls();
    QZUtils::pauseMusic();
    QZUtils::resumeMusic();
    EXPECT_EQ(takeCalls(), (Lines{"stopBackgroundMusic(releaseData=0)", "stopAllEffects()",
                                  "playBackgroundMusic(sound/background2.mp3, loop=1)"}));
    // With the music muted both calls do nothing at all, not even the stop of the effects.
    QZUtils::setIsBGMusicMute(true);
    takeCalls();
    QZUtils::pauseMusic();
    QZUtils::resumeMusic();
    EXPECT_TRUE(takeCalls().empty()) << "muted music is left alone";
}

TEST_F(SoundTest, BackgroundAfterAVolume0MuteRestartsOnUnmuteWithoutMode) {
    // pauseMusic marks the engine's track as stale, so a later unmute starts it afresh.
    QZUtils::setVolume0ToMute(false);
    QZUtils::playBackgroundMusic("sound/background1.mp3");
    QZUtils::setIsBGMusicMute(true);
    // Without this call the unmute below would resume the paused track, as in the test without
    // volume 0 mode.
    QZUtils::pauseMusic();
    takeCalls();
    QZUtils::setIsBGMusicMute(false);
    EXPECT_EQ(takeCalls(), Lines{"playBackgroundMusic(sound/background1.mp3, loop=1)"});
}

// These events pause and resume in place, unlike pauseMusic, which stops the track. Restoring the
// volume sends the last chosen music volume, here 0.5, and 1 for the effects.
TEST_F(SoundTest, HostSoundEvents) {
    QZUtils::setBackgroundMusicVolume(0.5f);
    takeCalls();
    QZUtils::onHostPauseSound();
    QZUtils::onHostResumeSound();
    QZUtils::onHostRestoreVolume();
    EXPECT_EQ(takeCalls(),
              (Lines{"pauseBackgroundMusic()", "pauseAllEffects()", "resumeBackgroundMusic()",
                     "resumeAllEffects()", "setBackgroundMusicVolume(0.5)", "setEffectsVolume(1)"}));

    QZUtils::setIsBGMusicMute(true);
    QZUtils::setIsEffectMute(true);
    takeCalls();
    QZUtils::onHostRestoreVolume();
    EXPECT_TRUE(takeCalls().empty()) << "muted sound keeps its volume 0";

    // With volume 0 mode off, the restore event sends resume calls instead of volumes.
    QZUtils::setVolume0ToMute(false);
    QZUtils::onHostRestoreVolume();
    EXPECT_EQ(takeCalls(), (Lines{"resumeBackgroundMusic()", "resumeAllEffects()"}));
}

}  // namespace
