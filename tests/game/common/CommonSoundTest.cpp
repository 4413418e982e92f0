/*
 * Checks the table of effect files, how it is registered, and when background music starts. The
 * table goes from Common into two parallel lists in QZUtils, one of files and one of keys, and
 * playing an effect looks its key up there. The music tests compare the recorded audio calls, and
 * taking the calls also empties the record. Common remembers the last track in static state, so
 * each test starts and ends with a reset.
 */
#include <algorithm>

#include "assets/generator/SoundTable.h"

#include "game/Common.h"
#include "tests/toolkit/SoundFixture.h"

namespace {

class CommonSound : public SoundTest {
protected:
    // A track remembered from another test would keep playBgMusic silent here. The reset runs
    // inside the base fixture's lifetime at both ends.
    void SetUp() override {
        SoundTest::SetUp();
        Common::resetForTests();
    }
    void TearDown() override {
        Common::resetForTests();
        SoundTest::TearDown();
    }
};

TEST_F(CommonSound, TableHoldsEightyFiveFilesInOrder) {
    const auto& files = Common::soundFiles();
    ASSERT_EQ(files.size(), 85u);
    const struct {
        size_t position;  // 1-based, as the table is read
        const char* file;
    } spots[] = {
        {1, "sound/spring.mp3"},
        {13, "sound/camera.wav"},
        {19, "sound/monkey_hi.mp3"},
        {20, "sound/bg_guidepost.mp3"},
        {21, "sound/tools/towel_click.mp3"},
        {27, "sound/tools/comb_click.mp3"},
        {49, "sound/tools/towel.mp3"},
        {50, "sound/expression/cat_a.mp3"},
        {58, "sound/expression/cat_well.mp3"},
        {59, "sound/expression/dog_a.mp3"},
        {71, "sound/expression/monkey_hi.mp3"},
        {85, "sound/expression/rabbit_well.mp3"},
    };
    // Positions count from 1, so 19 reads files[18].
    for (const auto& s : spots)
        EXPECT_EQ(files[s.position - 1], s.file) << s.position;
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.find(".wav") != std::string::npos; }),
              1);
}

TEST_F(CommonSound, TableMatchesTheResourcePack) {
    // The pack's generator writes exactly the files the game registers.
    std::vector<std::string> pack(std::begin(assets::kSoundEffectFiles), std::end(assets::kSoundEffectFiles));
    // Comparing whole lists checks the order as well as the names.
    EXPECT_EQ(Common::soundFiles(), pack);
}

TEST_F(CommonSound, LoadEffectRegistersEveryFileAndMonkeyHiPlaysTheFirst) {
    // Gives loadEffect something to clear: one unload, and 86 preloads with the table's 85.
    QZUtils::addEffect("sound/stale.mp3");
    Common::loadEffect();
    ASSERT_EQ(QZUtils::s_effectVector, Common::soundFiles()) << "cleared first, then the table in order";
    // Keys drop folder and extension, so two files share this one and the lookup returns the lower
    // index.
    EXPECT_EQ(QZUtils::s_effectKeyVector[18], "monkey_hi");
    EXPECT_EQ(QZUtils::s_effectKeyVector[70], "monkey_hi");
    EXPECT_EQ(QZUtils::s_effectKeyVector[12], "camera");
    EXPECT_EQ(QZUtils::getEffectIndexByKey("monkey_hi"), 18);
    EXPECT_EQ(audio_.count("preloadEffect"), 86u);
    EXPECT_EQ(audio_.count("unloadEffect"), 1u);
    takeCalls();
    QZUtils::playEffect("monkey_hi", false);
    EXPECT_EQ(takeCalls(), Lines{"playEffect(sound/monkey_hi.mp3, loop=0)"});

    Common::loadEffect();  // on every return to the foreground
    // A second load that appended would give 170.
    EXPECT_EQ(QZUtils::s_effectVector.size(), 85u);
}

TEST_F(CommonSound, TrackByNumberStartsOnce) {
    // Only a change of number starts a track: 2, 1 and 2 play, the repeats do not.
    Common::playBgMusic(2);
    Common::playBgMusic(2);
    Common::playBgMusic(1);
    Common::playBgMusic(2);
    Common::stopBgMusic();
    Common::playBgMusic(2);  // the number is remembered across a stop
    EXPECT_EQ(takeCalls(), (Lines{"playBackgroundMusic(sound/background2.mp3, loop=1)",
                                  "playBackgroundMusic(sound/background1.mp3, loop=1)",
                                  "playBackgroundMusic(sound/background2.mp3, loop=1)",
                                  "stopBackgroundMusic(releaseData=0)"}));
    EXPECT_EQ(Common::s_bgMusicIndex, 2);
}

TEST_F(CommonSound, TrackByBackdropPictureSharesItsBaseName) {
    Common::playBgMusic("bg/x.png");
    Common::playBgMusic("bg/x.png");
    Common::playBgMusic(12);  // the two memories are separate
    // Silent although track 12 started last, because the picture's name is still remembered.
    Common::playBgMusic("bg/x.png");
    EXPECT_EQ(takeCalls(), (Lines{"playBackgroundMusic(bg/x.mp3, loop=1)",
                                  "playBackgroundMusic(sound/background12.mp3, loop=1)"}));
    EXPECT_EQ(Common::s_playingBgMusic, "bg/x.mp3");
}

}  // namespace
