/*
 * Checks an audio engine that writes down the calls it gets, each as a name with its arguments as
 * text, and that answers questions from the state those calls left behind. The first test drives
 * one engine through its whole interface and compares the written lines in order. The second
 * follows music and volume state, and turns on the recording of queries only at its end. The third
 * puts the engine in the shared slot, where code that reaches audio through AudioEngine::shared()
 * finds it, and then takes it out again.
 */
#include "platform/audio/RecordingAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

TEST(RecordingAudioEngineTest, RecordsEveryCallWithItsArgumentsInOrder) {
    RecordingAudioEngine audio;
    audio.preloadEffect("sound/pop.mp3");
    unsigned a = audio.playEffect("sound/pop.mp3", false);
    unsigned b = audio.playEffect("sound/tools/dryer.mp3", true);
    audio.setEffectsVolume(0);
    audio.pauseEffect(b);
    audio.resumeEffect(b);
    audio.stopEffect(a);
    // The invalid id is recorded like any other. It prints as 4294967295, the largest 32-bit
    // unsigned value.
    audio.stopEffect(AudioEngine::kInvalidSoundId);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.unloadEffect("sound/pop.mp3");
    audio.preloadBackgroundMusic("sound/background1.mp3");
    audio.playBackgroundMusic("sound/background1.mp3", true);
    audio.setBackgroundMusicVolume(0.25f);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.rewindBackgroundMusic();
    audio.stopBackgroundMusic();
    audio.stopBackgroundMusic(true);
    audio.end();

    // Ids count up from 1 in the order of the plays. The preload before them uses none up, so the
    // pause and stop lines below can name 2 and 1.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(audio.lines(), (std::vector<std::string>{
                                 "preloadEffect(sound/pop.mp3)",
                                 "playEffect(sound/pop.mp3, loop=0)",
                                 "playEffect(sound/tools/dryer.mp3, loop=1)",
                                 "setEffectsVolume(0)",
                                 "pauseEffect(2)",
                                 "resumeEffect(2)",
                                 "stopEffect(1)",
                                 "stopEffect(4294967295)",
                                 "pauseAllEffects()",
                                 "resumeAllEffects()",
                                 "stopAllEffects()",
                                 "unloadEffect(sound/pop.mp3)",
                                 "preloadBackgroundMusic(sound/background1.mp3)",
                                 "playBackgroundMusic(sound/background1.mp3, loop=1)",
                                 "setBackgroundMusicVolume(0.25)",
                                 "pauseBackgroundMusic()",
                                 "resumeBackgroundMusic()",
                                 "rewindBackgroundMusic()",
                                 "stopBackgroundMusic(releaseData=0)",
                                 "stopBackgroundMusic(releaseData=1)",
                                 "end()",
                             }));
    // One entry for each call above, with index 2 the second playEffect. The size is asserted
    // first because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(audio.calls().size(), 21u);
    EXPECT_EQ(audio.calls()[2].name, "playEffect");
    EXPECT_EQ(audio.calls()[2].args, (std::vector<std::string>{"sound/tools/dryer.mp3", "loop=1"}));
    EXPECT_EQ(audio.count("stopEffect"), 2u);
    EXPECT_EQ(audio.lastCall().name, "end");
}

TEST(RecordingAudioEngineTest, AnswersQueriesFromTheStateTheCallsLeft) {
    RecordingAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio.calls().empty()) << "queries are not calls unless asked for";

    audio.playBackgroundMusic("m.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "m.mp3") << "data kept";
    audio.stopBackgroundMusic(true);
    EXPECT_EQ(audio.currentMusic(), "");

    // Values outside 0 to 1 move to the nearer end, and NaN becomes 0. NaN must not be kept, since
    // it compares unequal even to itself and to any limit tested later.
    struct Case {
        float given, kept;
    } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        audio.setEffectsVolume(c.given);
        audio.setBackgroundMusicVolume(c.given);
        EXPECT_EQ(audio.getEffectsVolume(), c.kept) << c.given;
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.given;
    }

    // The list is emptied first, so the earlier music and volume calls do not stand before the two
    // queries.
    audio.clear();
    audio.setRecordQueries(true);
    audio.getEffectsVolume();
    audio.isBackgroundMusicPlaying();
    EXPECT_EQ(audio.lines(), (std::vector<std::string>{"getEffectsVolume()", "isBackgroundMusicPlaying()"}));
}

TEST(RecordingAudioEngineTest, InstallsAsTheSharedEngineAndGivesWayAgain) {
    AudioEngine* original = AudioEngine::shared();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(AudioEngine::shared(), original) << "one default engine";

    RecordingAudioEngine audio;
    AudioEngine::setShared(&audio);
    EXPECT_EQ(AudioEngine::shared(), &audio);
    AudioEngine::shared()->playEffect("sound/button.mp3");
    AudioEngine::endShared();
    EXPECT_EQ(audio.lines(), (std::vector<std::string>{"playEffect(sound/button.mp3, loop=0)", "end()"}));

    // Null brings back the default engine, the same object as before. This has to happen before
    // the local engine goes out of scope, or the shared pointer would be left dangling.
    AudioEngine::setShared(nullptr);
    EXPECT_EQ(AudioEngine::shared(), original);
    AudioEngine::endShared();
    AudioEngine::endShared();  // twice is fine
}

}  // namespace
}  // namespace platform
