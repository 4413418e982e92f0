/*
 * Registers the game's sound effects and switches its background music, handing the actual
 * playback to QZUtils. The effect list is built once and walked again on each loadEffect. The two
 * playBgMusic overloads keep separate memories, one a number and the other a file name, and each
 * skips a request equal to its own. Stopping the music changes neither memory.
 */
#include "game/Common.h"

#include "toolkit/QZUtils.h"

namespace Common {

int s_bgMusicIndex = -1;
std::string s_playingBgMusic;

namespace {

std::vector<std::string> buildSoundFiles() {
    std::vector<std::string> files;
    for (const char* name : {"spring", "bg1_bird", "bg1_car", "bg1_flower", "bg1_picture", "bg2_grass",
                             "bg2_hobbyhorse", "bg2_radish", "bg3_brush", "bg3_pallet", "birds", "button"})
        files.push_back(std::string("sound/") + name + ".mp3");
    // Kept out of the loops because they append ".mp3" and this file is a ".wav".
    files.push_back("sound/camera.wav");
    for (const char* name :
         {"car", "children1", "children2", "close", "ferrisWheel", "monkey_hi", "bg_guidepost"})
        files.push_back(std::string("sound/") + name + ".mp3");
    for (const char* name : {"towel_click",
                             "bell",
                             "bubble",
                             "clipper",
                             "clipper_click",
                             "comb",
                             "comb_click",
                             "curlers",
                             "curlers_click",
                             "decorate_drag",
                             "decorate_on",
                             "decorate_trash",
                             "dryer",
                             "dryer_click",
                             "forfex",
                             "hair_dye",
                             "hair_dye_click",
                             "hair_restorer",
                             "hair_restorer_click",
                             "hair_straightener",
                             "hair_straightener_click",
                             "perm",
                             "perm_click",
                             "razor",
                             "razor_click",
                             "shampoo",
                             "shampoo_click",
                             "shower",
                             "towel"})
        files.push_back(std::string("sound/tools/") + name + ".mp3");
    // Four kinds times nine moods give 36 files, grouped by kind: "sound/expression/cat_a.mp3"
    // comes first and "sound/expression/rabbit_well.mp3" last.
    for (const char* kind : {"cat", "dog", "monkey", "rabbit"})
        for (const char* mood : {"a", "happy", "hello", "hi", "idle", "malaise", "smile", "surprise", "well"})
            files.push_back(std::string("sound/expression/") + kind + "_" + mood + ".mp3");
    return files;
}

}  // namespace

const std::vector<std::string>& soundFiles() {
    // Filled on the first call. Later calls return the same vector, so the reference stays valid
    // for callers.
    static const std::vector<std::string> files = buildSoundFiles();
    return files;
}

void loadEffect() {
    QZUtils::clearEffect();
    for (const std::string& file : soundFiles())
        QZUtils::addEffect(file.c_str());
}

void playBgMusic(int number) {
    if (number == s_bgMusicIndex) return;  // already running
    s_bgMusicIndex = number;
    QZUtils::playBackgroundMusic(("sound/background" + std::to_string(number) + ".mp3").c_str());
}

void playBgMusic(const char* name) {
    if (!name) return;
    // The converted name is what gets compared and remembered, with its folder kept: "ui/a.png"
    // becomes "ui/a.mp3". The null check above must come first, as a string cannot be made from
    // null.
    std::string file = QZUtils::replace(name, ".png", ".mp3");
    if (file != s_playingBgMusic) QZUtils::playBackgroundMusic(file.c_str());
    s_playingBgMusic = file;
}

void stopBgMusic() {
    QZUtils::stopBackgroundMusic();
}

void resetForTests() {
    // Only the memories are reset, and a running track is not stopped. Afterwards playBgMusic(1)
    // passes its check again, because 1 differs from −1.
    s_bgMusicIndex = -1;
    s_playingBgMusic.clear();
}

}  // namespace Common
