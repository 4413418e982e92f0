// The game's static helpers: its whole sound vocabulary, registered at start-up and
// again on every return to the foreground, and the background track of each scene
// (by number: 1 welcome, 2 salon, 10 + backdrop in the show; or by backdrop picture).
#pragma once

#include <string>
#include <vector>

namespace platform {
class Node;
}

namespace Common {

extern int s_bgMusicIndex;            // the track last chosen by number; −1 at start
extern std::string s_playingBgMusic;  // the file last chosen by name; "" at start

// Every sound file of the game, in registration order.
const std::vector<std::string>& soundFiles();
// Clears the effect registry, then registers every file of soundFiles() by its base name.
void loadEffect();
void playBgMusic(int number);        // "sound/background<number>.mp3"; the same number again: nothing
void playBgMusic(const char* name);  // a backdrop picture's music: its first ".png" made ".mp3"
void stopBgMusic();                  // the remembered number stays
void resetForTests();                // forgets the remembered tracks

// The tip banner: one picture per parent (child tag 3456) that slides in from the
// left to (x, y above the visible bottom; x 0 = centred) and out to the right.
extern std::string s_lastShowTipFileName;  // the picture of the last tip shown; "" at start
void showTip(platform::Node* parent, const char* file, float y, float x, float scale);
void hideTip(platform::Node* parent, bool animated);
bool isTipShowing(platform::Node* parent, const char* file);  // file null: any tip

}  // namespace Common
