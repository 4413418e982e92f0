// The SDL_mixer backend on whatever driver opens here (the dummy one on machines
// without sound hardware: its mixing thread still runs in real time).
#include "platform/audio/SdlMixerAudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "tests/platform/data/TempFolder.h"

namespace platform {
namespace {

using platform::testing::TempFolder;

// A 16-bit mono PCM tone.
std::string wavBytes(double seconds, int rate = 22050) {
    // The cast drops any part of a sample. 2.0 s at 22050 Hz gives 44100 samples, and at two bytes
    // each 88200 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataSize = samples * 2;
    std::string out;
    // WAV numbers are little-endian. Shifting out the lowest byte first gives that order on any
    // host: 22050 is 0x5622 and comes out as 22 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight leading bytes: the header is 44 bytes long, so 36 of
    // them count, plus the data.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    // Length of the format fields that follow, up to the data chunk: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample. With one channel of 16
    // bits these must agree as rate * 2, 2 and 16.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataSize);
    // A 440 Hz sine at about a quarter of full scale. The value goes through int16_t first because
    // converting a negative double straight to an unsigned type is undefined, while int16_t to
    // uint16_t keeps the bit pattern.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return out;
}

// Waits (up to a generous limit) for the mixer thread to get somewhere.
bool eventually(const std::function<bool()>& condition, double seconds = 5.0) {
    // The steady clock is used so that a change of the system time cannot stretch or cut the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the deadline, for a condition that came true during the final sleep. It
    // also makes a limit of zero seconds still test once.
    return condition();
}

// Gives each test an opened engine and a fresh folder of sounds. The engine is declared after the
// folder and so is destroyed before it, while the files still exist.
class SdlMixerAudioEngineTest : public ::testing::Test {
protected:
    // The environment variable, read at run time, wins over the path compiled in, so a moved
    // source tree can still be found.
    static std::string fixture(const std::string& name) {
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        return (source ? std::string(source) + "/tests/fixtures/audio"
                       : std::string(VELMORA_AUDIO_FIXTURES)) +
               "/" + name;
    }
    void SetUp() override {
        // FileUtils is one object shared by the whole process, so the root and search paths of an
        // earlier test are dropped before new ones are set.
        FileUtils::resetForTests();
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        std::string fixtures =
            source ? std::string(source) + "/tests/fixtures/audio" : VELMORA_AUDIO_FIXTURES;
        // The lengths matter to the tests: 0.3 s is short enough to wait for its end, while 2 s
        // outlasts the checks made right after a start.
        dir.write("sound/tone.wav", wavBytes(0.3));
        dir.write("sound/long.wav", wavBytes(2.0));
        // It begins with the letters of an ID3 tag, as an MP3 may, but holds no audio frame. The
        // file is therefore found and opened, and fails only when it is decoded.
        dir.write("sound/broken.mp3", "ID3 this is no sound at all, only words");
        FileUtils::getInstance()->setResourceRoot(dir.path());
        // With two places to search, the generated sounds and the checked-in tones are both
        // reached by short relative names such as sound/tone.wav and tone.mp3.
        FileUtils::getInstance()->setSearchPaths({"", fixtures});
        // A fatal failure here skips the test body, so no test runs on an engine that did not
        // open. TearDown still runs.
        ASSERT_TRUE(audio.open());
    }
    void TearDown() override {
        // The engine ends before FileUtils is reset, so its worker is no longer decoding files
        // when the paths go away.
        audio.end();
        FileUtils::resetForTests();
    }

    TempFolder dir;
    SdlMixerAudioEngine audio;
};

TEST_F(SdlMixerAudioEngineTest, OpensOnSomeDriverWithoutBeingTold) {
    EXPECT_TRUE(audio.isOpen());
    EXPECT_FALSE(audio.driverName().empty());
    EXPECT_GE(audio.channelCount(), SdlMixerAudioEngine::kInitialChannels);
}

// This stands outside the fixture because the fixture opens the engine in SetUp, and the first
// driver has to be named before open().
TEST(SdlMixerAudioEngineFallbackTest, FallsBackWhenTheFirstDriverCannotOpen) {
    SdlMixerAudioEngine audio;
    audio.setFirstDriverForTests("no-such-driver");
    ScopedLogCapture log;
    ASSERT_TRUE(audio.open());
    EXPECT_NE(audio.driverName(), "no-such-driver");
    EXPECT_FALSE(audio.driverName().empty());
    // A driver that fails is not reported as long as a later one opens.
    EXPECT_EQ(log->countContaining("cannot open"), 0u);
    audio.end();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), nullptr) << "nothing was left in the environment";
}

TEST_F(SdlMixerAudioEngineTest, EachFormatDecodesPlaysAndStopsById) {
    for (const char* file : {"tone.mp3", "sound/tone.wav", "tone.ogg"}) {
        // A new capture for each file, so that a line logged for one format cannot be counted
        // against the next.
        ScopedLogCapture log;
        EXPECT_TRUE(audio.preloadEffect(file)) << file;
        unsigned id = audio.playEffect(file, false);
        ASSERT_NE(id, AudioEngine::kInvalidSoundId) << file;
        EXPECT_TRUE(audio.isEffectPlaying(id)) << file;
        audio.stopEffect(id);
        EXPECT_FALSE(audio.isEffectPlaying(id)) << file;
        audio.stopEffect(id);  // again: harmless and quiet
        EXPECT_EQ(log->count(), 0u) << file;
    }
}

TEST_F(SdlMixerAudioEngineTest, SoundsDecodedInTheBackgroundPlayAtOnceAndGoWithTheEngine) {
    ScopedLogCapture log;
    for (const char* file : {"tone.mp3", "sound/tone.wav", "tone.ogg", "sound/long.wav"})
        EXPECT_TRUE(audio.preloadEffectInBackground(file)) << file;
    // Whether the file exists is settled in the call itself, not later by the worker, so the
    // caller learns of it from the return value. This is also the one line the count below
    // expects.
    EXPECT_FALSE(audio.preloadEffectInBackground("sound/missing.mp3"));
    // Played right away, before the worker may have reached it: decoded here.
    unsigned id = audio.playEffect("tone.ogg");
    EXPECT_NE(id, AudioEngine::kInvalidSoundId);
    audio.unloadEffect("sound/long.wav");  // perhaps still queued: it stays unloaded
    // The sounds play whatever the worker has managed by now: one already decoded is used, and the
    // unloaded one is loaded afresh.
    for (const char* file : {"tone.mp3", "sound/tone.wav", "sound/long.wav"})
        EXPECT_NE(audio.playEffect(file), AudioEngine::kInvalidSoundId) << file;
    EXPECT_EQ(log->count(), 1u) << "only the missing file is reported";
    // Queued again and ended at once: the worker stops and nothing is left running.
    audio.unloadEffect("tone.mp3");
    audio.preloadEffectInBackground("tone.mp3");
    audio.end();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(audio.preloadEffectInBackground("tone.mp3")) << "a later start opens again";
}

TEST_F(SdlMixerAudioEngineTest, AFinishedEffectsIdBecomesHarmless) {
    // Two short sounds, one of them looping. When the first has ended by itself, the second shows
    // that the engine tells the end of a sound from the end of one round.
    unsigned once = audio.playEffect("sound/tone.wav");
    unsigned looped = audio.playEffect("tone.ogg", true);
    ASSERT_NE(once, AudioEngine::kInvalidSoundId);
    ASSERT_NE(looped, AudioEngine::kInvalidSoundId);
    EXPECT_TRUE(eventually([&] { return !audio.isEffectPlaying(once); })) << "a 0.3 s sound ends";
    EXPECT_TRUE(audio.isEffectPlaying(looped)) << "the looping one goes on past its length";

    // The channel the finished sound had may now carry another one: the old id must not reach it.
    unsigned next = audio.playEffect("sound/long.wav");
    // An id that was handed out once is ignored without a word after its sound has ended. This
    // differs from an id that was never handed out, which leaves a debug line.
    ScopedLogCapture log;
    audio.stopEffect(once);
    audio.pauseEffect(once);
    EXPECT_TRUE(audio.isEffectPlaying(next));
    EXPECT_FALSE(audio.isEffectPaused(next));
    EXPECT_EQ(log->count(), 0u);

    audio.stopEffect(looped);
    EXPECT_FALSE(audio.isEffectPlaying(looped));
    EXPECT_TRUE(audio.isEffectPlaying(next));
}

TEST_F(SdlMixerAudioEngineTest, IdsStayUniqueWhileChannelsAreReused) {
    // Each round stops its sound before the next begins, so channels come free while the ids must
    // go on. An id made from the channel number alone would repeat here, and insert() would then
    // report false.
    std::set<unsigned> seen;
    for (int i = 0; i < 50; ++i) {
        unsigned id = audio.playEffect("sound/long.wav", true);
        ASSERT_NE(id, AudioEngine::kInvalidSoundId);
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
        audio.stopEffect(id);
    }
    unsigned first = audio.playEffect("sound/long.wav", true);
    audio.stopEffect(first);
    unsigned second = audio.playEffect("sound/long.wav", true);  // most likely on the same channel
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(second)) << "a stopped id does not stop its channel's next sound";
}

// The sounds loop, so none of them ends and frees a channel while the others start. Starting three
// times the initial number can then only succeed if channels are added, and adding them must
// neither stop the earlier sounds nor log anything.
TEST_F(SdlMixerAudioEngineTest, GrowsTheChannelsWhenAllAreBusy) {
    const int wanted = SdlMixerAudioEngine::kInitialChannels * 3;
    std::vector<unsigned> ids;
    ScopedLogCapture log;
    for (int i = 0; i < wanted; ++i)
        ids.push_back(audio.playEffect("sound/long.wav", true));
    // Checked in a second loop, after the last start, so that an early sound cut off by a later
    // growth would be noticed.
    for (unsigned id : ids) {
        EXPECT_NE(id, AudioEngine::kInvalidSoundId);
        EXPECT_TRUE(audio.isEffectPlaying(id));
    }
    EXPECT_GE(audio.channelCount(), wanted);
    EXPECT_EQ(log->count(), 0u);

    audio.stopAllEffects();
    for (unsigned id : ids)
        EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(SdlMixerAudioEngineTest, PausesAndResumesOneOrAllEffects) {
    // The second sound is the control: pausing one id must leave the other running, and only the
    // calls for all effects touch both.
    unsigned a = audio.playEffect("sound/long.wav", true);
    unsigned b = audio.playEffect("tone.mp3", true);
    audio.pauseEffect(a);
    EXPECT_TRUE(audio.isEffectPaused(a));
    EXPECT_FALSE(audio.isEffectPaused(b));
    audio.resumeEffect(a);
    EXPECT_FALSE(audio.isEffectPaused(a));
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(a));
    EXPECT_TRUE(audio.isEffectPaused(b));
    EXPECT_TRUE(audio.isEffectPlaying(a)) << "paused is not stopped";
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(a));
    EXPECT_FALSE(audio.isEffectPaused(b));
}

// Three ways to fail: a file that is not there, one that is found but cannot be decoded, and no
// name at all. The first play logs the failure. Playing again, preloading and playing as music
// then fail without another line, so the engine's memory of bad files serves effects and music
// alike.
TEST_F(SdlMixerAudioEngineTest, MissingOrUndecodableFilesAreHarmlessAndLoggedOnce) {
    for (const char* file : {"sound/missing.mp3", "sound/broken.mp3", ""}) {
        ScopedLogCapture log;
        EXPECT_EQ(audio.playEffect(file), AudioEngine::kInvalidSoundId) << file;
        EXPECT_EQ(log->count(), 1u) << file;
        EXPECT_EQ(audio.playEffect(file, true), AudioEngine::kInvalidSoundId) << file;
        EXPECT_FALSE(audio.preloadEffect(file)) << file;
        EXPECT_FALSE(audio.playBackgroundMusic(file)) << file;
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << file;
        EXPECT_EQ(log->count(), 1u) << file << ": one line per bad file, however often it is asked for";
    }
    // Nothing else happened: a good sound still plays.
    EXPECT_NE(audio.playEffect("tone.mp3"), AudioEngine::kInvalidSoundId);
}

// Sounds the decoders take without a word: a file cut short plays as far as it
// goes, one that decodes to nothing would play as silence. Each is reported once.
TEST_F(SdlMixerAudioEngineTest, CutShortOrSilentSoundsAreReportedOnce) {
    const std::string mp3 = TempFolder::read(fixture("tone.mp3"));
    const std::string wav = wavBytes(0.5);
    // Noise that is the same on every run, from a linear congruential generator with a fixed seed.
    // The unsigned arithmetic wraps at 32 bits by definition. The top byte is taken because the
    // low bits of such a generator repeat after short periods.
    std::string garbage;
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(seed >> 24);
    }
    // The cut WAV shows the idea: 0.5 s makes 22050 bytes of data and a file of 22094, of which a
    // third, 7364 bytes, is kept, while its header still promises all 22050. The MP3 cases keep
    // the first 200 or 400 bytes and differ in what follows: nothing, noise or zeros. Only the
    // zeros leave nothing to play.
    struct Case {
        const char* file;
        std::string bytes;
        bool plays;
        const char* reported;
    } cases[] = {
        {"sound/cut.wav", wav.substr(0, wav.size() / 3), true, "is cut short"},
        {"sound/cut.mp3", mp3.substr(0, 400), true, "is cut short"},
        {"sound/damaged.mp3", mp3.substr(0, 200) + garbage, true, "is damaged after"},
        {"sound/silent.mp3", mp3.substr(0, 200) + std::string(3000, '\0'), false, "no sound decoded"},
    };
    for (const auto& c : cases) {
        dir.write(c.file, c.bytes);
        ScopedLogCapture log;
        unsigned id = audio.playEffect(c.file);
        EXPECT_EQ(id != AudioEngine::kInvalidSoundId, c.plays) << c.file;
        // Stopped here so that the unload below is tested on its own and not on a playing sound.
        if (id != AudioEngine::kInvalidSoundId) audio.stopEffect(id);
        // Unloading makes the next play read and decode the file again. The report must still not
        // come twice, so the note that a file was reported has to outlive its data.
        audio.unloadEffect(c.file);
        audio.playEffect(c.file);
        audio.preloadEffect(c.file);
        // Both counts are needed: the first finds the expected reason, the second shows that
        // nothing else was logged beside it.
        EXPECT_EQ(log->countContaining(c.reported), 1u) << c.file;
        EXPECT_EQ(log->count(), 1u) << c.file << (log->count() ? ": " + log->lines()[0].text : "");
        for (const LogLine& line : log->lines())
            EXPECT_GE(line.priority, LogPriority::Warn) << c.file << ": " << line.text;
    }
    ScopedLogCapture log;
    EXPECT_NE(audio.playEffect("tone.mp3"), AudioEngine::kInvalidSoundId);
    EXPECT_NE(audio.playEffect("sound/tone.wav"), AudioEngine::kInvalidSoundId);
    EXPECT_EQ(log->count(), 0u) << "whole files pass unremarked";
}

TEST_F(SdlMixerAudioEngineTest, UnknownIdsAreHarmlessAndLoggedOnce) {
    // A real sound runs throughout, to show that a made-up id never lands on somebody else's
    // channel.
    unsigned playing = audio.playEffect("sound/long.wav", true);
    for (unsigned id : {12345u, 0u, AudioEngine::kInvalidSoundId}) {
        ScopedLogCapture log;
        audio.stopEffect(id);
        // Here each call leaves its own line: one after the stop, three after the pause and
        // resume. They are kept at debug level, since a caller holding a stale or invalid id is
        // nothing to warn about.
        EXPECT_EQ(log->count(), 1u) << id;
        audio.pauseEffect(id);
        audio.resumeEffect(id);
        EXPECT_EQ(log->count(), 3u) << id;
        for (const auto& line : log->lines())
            EXPECT_EQ(line.priority, LogPriority::Debug) << line.text;
    }
    EXPECT_TRUE(audio.isEffectPlaying(playing));
    EXPECT_FALSE(audio.isEffectPaused(playing));
}

// A playing channel reads the decoded samples, so they cannot be freed until it has stopped. The
// id dies with the sound, and the name can be played again from the file.
TEST_F(SdlMixerAudioEngineTest, UnloadingAPlayingEffectStopsItFirst) {
    unsigned id = audio.playEffect("sound/long.wav", true);
    ASSERT_TRUE(audio.isEffectPlaying(id));
    audio.unloadEffect("sound/long.wav");
    EXPECT_FALSE(audio.isEffectPlaying(id));
    audio.unloadEffect("sound/long.wav");  // not loaded any more: nothing to do
    EXPECT_NE(audio.playEffect("sound/long.wav"), AudioEngine::kInvalidSoundId) << "loads again";
}

TEST_F(SdlMixerAudioEngineTest, MusicPlaysPausesResumesRewindsAndStops) {
    for (const char* file : {"tone.mp3", "tone.ogg", "sound/long.wav"}) {
        ScopedLogCapture log;
        ASSERT_TRUE(audio.playBackgroundMusic(file, true)) << file;
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << file;
        audio.pauseBackgroundMusic();
        // Paused music counts as not playing. Effects differ: a paused effect still answers true
        // to isEffectPlaying and has isEffectPaused to tell the two apart.
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << file;
        audio.resumeBackgroundMusic();
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << file;
        audio.rewindBackgroundMusic();
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << file;
        audio.stopBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << file;
        EXPECT_TRUE(audio.playBackgroundMusic(file, true)) << file << ": the kept data plays again";
        // With true the track's data goes as well, while the plain stop before it kept the data
        // for the replay. The next file then starts with nothing loaded.
        audio.stopBackgroundMusic(true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << file;
        EXPECT_EQ(log->count(), 0u) << file;
    }
}

TEST_F(SdlMixerAudioEngineTest, MusicWithoutLoopEndsAndLoopedMusicGoesOn) {
    ASSERT_TRUE(audio.playBackgroundMusic("tone.ogg", false));
    EXPECT_TRUE(eventually([&] { return !audio.isBackgroundMusicPlaying(); })) << "a 0.3 s track ends";
    ASSERT_TRUE(audio.playBackgroundMusic("tone.ogg", true));
    // Twice the length of the 0.3 s track, so without the loop it would be over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    ASSERT_TRUE(audio.playBackgroundMusic("tone.mp3", true)) << "another track replaces it";
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioEngineTest, PlayingAfterAPauseIsHeard) {
    // Muting pauses; unmuting after the track changed plays the new one: it must not stay paused.
    ASSERT_TRUE(audio.playBackgroundMusic("tone.mp3", true));
    audio.pauseBackgroundMusic();
    ASSERT_TRUE(audio.playBackgroundMusic("tone.ogg", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    // The same file goes through the engine again while paused. A shortcut for a track that is
    // already loaded must still clear the pause.
    ASSERT_TRUE(audio.playBackgroundMusic("tone.ogg", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the same track again";

    unsigned before = audio.playEffect("sound/long.wav", true);
    // Pausing all effects acts on those sounding at that moment. It is no lasting mode, so a sound
    // started afterwards is heard while the earlier one stays paused.
    audio.pauseAllEffects();
    unsigned after = audio.playEffect("sound/long.wav", true);
    EXPECT_TRUE(audio.isEffectPaused(before));
    EXPECT_TRUE(audio.isEffectPlaying(after));
    EXPECT_FALSE(audio.isEffectPaused(after));
}

TEST_F(SdlMixerAudioEngineTest, VolumesAreClampedAndKeptAcrossAReopen) {
    struct Case {
        // The limits are 0 and 1, and NaN counts as 0. The expected value is never NaN, which
        // EXPECT_EQ could not match.
        float given, kept;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        audio.setEffectsVolume(c.given);
        audio.setBackgroundMusicVolume(c.given);
        EXPECT_EQ(audio.getEffectsVolume(), c.kept) << c.given;
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.given;
    }
    // A value that is neither a limit nor the last one set by the loop, and that a float holds
    // exactly. It must be readable while the engine is closed and still hold after the next play
    // has opened it again.
    audio.setEffectsVolume(0.25f);
    audio.end();
    EXPECT_EQ(audio.getEffectsVolume(), 0.25f);
    EXPECT_NE(audio.playEffect("tone.mp3"), AudioEngine::kInvalidSoundId);
    EXPECT_EQ(audio.getEffectsVolume(), 0.25f);
}

TEST_F(SdlMixerAudioEngineTest, EndIsSafeTwiceAndALaterSoundOpensAgain) {
    unsigned id = audio.playEffect("sound/long.wav", true);
    ASSERT_TRUE(audio.playBackgroundMusic("tone.mp3", true));
    audio.end();
    audio.end();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isEffectPlaying(id));
    // None of these calls may open the device or fail for want of it. Only a request to play or
    // preload starts the engine again, as the next play does.
    audio.stopEffect(id);
    audio.stopAllEffects();
    audio.pauseBackgroundMusic();
    audio.rewindBackgroundMusic();
    audio.stopBackgroundMusic(true);

    unsigned after = audio.playEffect("tone.mp3");
    EXPECT_NE(after, AudioEngine::kInvalidSoundId);
    EXPECT_NE(after, id) << "ids stay unique over the run, across a reopen too";
    EXPECT_TRUE(audio.isOpen());
}

// Start-up hands the device to the worker: whatever needs it meanwhile waits, and
// calls that need no device answer at once without opening anything themselves.
TEST(SdlMixerAudioEngineBackgroundOpenTest, SoundsAskedForWhileTheDeviceOpensWaitForItAndPlay) {
    // Built by hand instead of with the fixture, whose SetUp would already have opened the device
    // that this test needs closed.
    FileUtils::resetForTests();
    TempFolder dir;
    dir.write("sound/tone.wav", wavBytes(0.3));
    dir.write("sound/long.wav", wavBytes(2.0));
    FileUtils::getInstance()->setResourceRoot(dir.path());
    SdlMixerAudioEngine audio;
    ScopedLogCapture log;
    audio.openInBackground();
    audio.setEffectsVolume(0.5f);  // before the device is there: kept and applied
    // A query made while the device is opening. With no music asked for, the answer is known
    // without waiting.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.preloadEffectInBackground("sound/tone.wav"));
    EXPECT_FALSE(audio.preloadEffectInBackground("sound/missing.wav"))
        << "a missing file is still known at once";
    // This call blocks until the worker has opened the device, and then plays. That is why
    // isOpen() can be checked right after it without polling.
    unsigned id = audio.playEffect("sound/long.wav", true);
    ASSERT_NE(id, AudioEngine::kInvalidSoundId) << "the play waited for the device";
    EXPECT_TRUE(audio.isOpen());
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_EQ(audio.getEffectsVolume(), 0.5f);
    EXPECT_NE(audio.playEffect("sound/tone.wav"), AudioEngine::kInvalidSoundId);
    EXPECT_EQ(log->countContaining("cannot"), 0u);
    EXPECT_EQ(log->countContaining("missing.wav"), 1u);
    // Ended while the worker may still decode: it stops, and a later start opens again.
    audio.end();
    EXPECT_FALSE(audio.isOpen());
    // The same path a second time: the worker has to be able to start again after an end, and the
    // play below again waits for it.
    audio.openInBackground();
    EXPECT_NE(audio.playEffect("sound/tone.wav"), AudioEngine::kInvalidSoundId);
    audio.end();
    FileUtils::resetForTests();
}

// Quitting: every sound stops and its data goes, but the device is left to the
// system instead of being drained and closed; if the program plays on after all,
// the same device is heard again.
TEST_F(SdlMixerAudioEngineTest, EndingTheProcessStopsAndFreesSoundsButLeavesTheDevice) {
    unsigned id = audio.playEffect("sound/long.wav", true);
    ASSERT_TRUE(audio.playBackgroundMusic("tone.mp3", true));
    // Read before the end, to compare with the driver in use once sound has come back.
    const std::string driver = audio.driverName();
    // The flag is static and so concerns every engine in the process. It is set around this one
    // end() and cleared at once, or later ends in this and other tests would leave their devices
    // open too.
    AudioEngine::setProcessEnding(true);
    audio.end();
    AudioEngine::setProcessEnding(false);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // No channels are reported once the engine has ended, although the device itself is still
    // there.
    EXPECT_EQ(audio.channelCount(), 0);
    unsigned after = audio.playEffect("sound/tone.wav");
    EXPECT_NE(after, AudioEngine::kInvalidSoundId);
    EXPECT_NE(after, id);
    EXPECT_EQ(audio.driverName(), driver);
    EXPECT_TRUE(audio.playBackgroundMusic("tone.ogg"));
    // Not ending after all: the next end closes for real.
    audio.end();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_NE(audio.playEffect("sound/tone.wav"), AudioEngine::kInvalidSoundId) << "and opens again";
}

// Quitting while the worker still opens the device or decodes: the end waits for it
// and the program ends cleanly, with the device left open and silent (in a child
// process, so this one's device is not the one left).
TEST(SdlMixerAudioEngineExitTest, AProgramEndingWhileTheWorkerIsBusyExitsCleanly) {
    // In this style the child starts the test program anew and runs only this test. A plain fork
    // would copy just the calling thread, without any audio or worker threads of earlier tests but
    // with the locks they may have held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: status stays 3 unless the ended engine is silent,
    // and a crash or abort gives no clean 0 either. The inner block closes before std::exit, which
    // does not run the destructors of local objects, so the temporary folder is removed. The
    // engine is deleted by hand before that, while its files still exist.
    EXPECT_EXIT(
        {
            int status = 3;
            {
                TempFolder dir;
                for (int i = 0; i < 8; ++i)
                    dir.write("sound/long" + std::to_string(i) + ".wav", wavBytes(2.0));
                FileUtils::getInstance()->setResourceRoot(dir.path());
                auto* audio = new SdlMixerAudioEngine();
                audio->openInBackground();
                for (int i = 0; i < 8; ++i)
                    audio->preloadEffectInBackground("sound/long" + std::to_string(i) + ".wav");
                AudioEngine::setProcessEnding(true);
                audio->end();
                const bool silent = !audio->isEffectPlaying(1) && !audio->isBackgroundMusicPlaying();
                delete audio;
                if (silent) status = 0;
            }
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
