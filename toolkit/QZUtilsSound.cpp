// Sound effects by key, one looping music track and the two mute switches. Muting
// in the volume-0 mode (the default) turns the volume down and lets the sound run
// on silently, so unmuting never has to find its place again.
#include "platform/audio/AudioEngine.h"
#include "platform/data/UserDefault.h"
#include "toolkit/QZUtils.h"

namespace {

// Handed back when nothing was started: the index is out of range, or effects are muted outside
// the volume-0 mode.
constexpr unsigned kNoSound = 0xFFFFFFFFu;

platform::AudioEngine* audio() {
    return platform::AudioEngine::shared();
}

int readMute(const char* key) {
    return platform::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

void writeMute(const char* key, bool mute) {
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    settings->setIntegerForKey(key, mute ? 1 : 0);
    settings->flush();
}

}  // namespace

// The two vectors run in parallel: the key at index i belongs to the file at index i, so both must
// grow and be cleared together.
std::vector<std::string> QZUtils::s_effectKeyVector;
std::vector<std::string> QZUtils::s_effectVector;
std::string QZUtils::s_currentBGMusic;
// True means that unmuting outside the volume-0 mode must start s_currentBGMusic from the
// beginning; false means the engine holds that track paused and can resume it.
bool QZUtils::s_bgMusicChanged = true;
// Tells that a track is wanted, not that it is heard: it stays true through muting and pauseMusic,
// until stopBackgroundMusic or resetSoundState clears it.
bool QZUtils::s_bgMusicIsPlaying = false;
float QZUtils::s_bgMusicVolume = 1.0f;
bool QZUtils::s_volume0Mute = true;
// Both mute switches have three states: −1 not read yet, 0 on, 1 muted. The getters fetch the
// stored value on first use.
int QZUtils::s_bgMusicMute = -1;
int QZUtils::s_effectMute = -1;

// ---- the registry

std::string QZUtils::effectKeyOfFile(const char* file) {
    // "res/sound/click.mp3" gives "click". A dot in front of the last slash belongs to a folder,
    // so "res.v2/click" also gives "click"; null gives "".
    std::string name = file ? file : "";
    size_t slash = name.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < start) dot = name.size();
    return name.substr(start, dot - start);
}

void QZUtils::addEffect(const char* key, const char* file) {
    if (!key || !file) {
        qzLog("addEffect", "no key or file");
        return;
    }
    // Duplicates aren't rejected: a key added twice takes two indices, and lookups by key find the
    // earlier one.
    s_effectKeyVector.push_back(key);
    s_effectVector.push_back(file);
    // Decoded off the rendering thread: start-up registers every effect before its
    // first frame, and none plays before the title scene.
    audio()->preloadEffectInBackground(file);
}

void QZUtils::addEffect(const char* file) {
    if (!file) {
        qzLog("addEffect", "no file");
        return;
    }
    addEffect(effectKeyOfFile(file).c_str(), file);
}

void QZUtils::addEffectOnce(const char* file) {
    if (!file) return;
    // The check goes by key, not by path: once "a/click.mp3" is registered, "b/click.wav" counts
    // as present and is skipped.
    if (getEffectIndexByKey(effectKeyOfFile(file).c_str()) < 0) addEffect(file);
}

int QZUtils::getEffectIndexByKey(const char* key) {
    if (!key) return -1;
    for (size_t i = 0; i < s_effectKeyVector.size(); ++i)
        if (s_effectKeyVector[i] == key) return static_cast<int>(i);
    return -1;
}

void QZUtils::releaseEffect(const char* file) {
    if (file) audio()->unloadEffect(file);
}

void QZUtils::clearEffect() {
    for (const std::string& file : s_effectVector)
        audio()->unloadEffect(file);
    s_effectKeyVector.clear();
    s_effectVector.clear();
}

// ---- effects

unsigned QZUtils::playEffect(const char* key, bool loop) {
    return playEffectByIndex(getEffectIndexByKey(key), loop);
}

// When muted in the volume-0 mode the effect still starts, silently, and the caller gets the
// engine's id. In the other mode nothing is started.
unsigned QZUtils::playEffectByIndex(int index, bool loop) {
    if (getIsEffectMute()) {
        if (!s_volume0Mute) return kNoSound;
        audio()->setEffectsVolume(0);
    }
    return playEffectForceByIndex(index, loop);
}

unsigned QZUtils::playEffectForce(const char* key, bool loop) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop);
}

// Both the checked and the forced calls end here, so there is no mute test. The range test also
// catches the −1 of an unknown key.
unsigned QZUtils::playEffectForceByIndex(int index, bool loop) {
    if (index < 0 || static_cast<size_t>(index) >= s_effectVector.size()) return kNoSound;
    return audio()->playEffect(s_effectVector[static_cast<size_t>(index)], loop);
}

void QZUtils::stopEffect(unsigned id) {
    audio()->stopEffect(id);
}

void QZUtils::stopAllEffect() {
    audio()->stopAllEffects();
}

bool QZUtils::getIsEffectMute() {
    if (s_effectMute == -1) s_effectMute = readMute("isEffectMute");
    return s_effectMute == 1;
}

void QZUtils::setIsEffectMute(bool mute) {
    if (s_effectMute == (mute ? 1 : 0)) return;  // an unread −1 never matches
    s_effectMute = mute ? 1 : 0;
    writeMute("isEffectMute", mute);
    if (mute) {
        if (s_volume0Mute)
            audio()->setEffectsVolume(0);
        else
            audio()->pauseAllEffects();
    } else {
        if (s_volume0Mute)
            audio()->setEffectsVolume(1.0f);
        else
            audio()->resumeAllEffects();
    }
}

// ---- music

void QZUtils::playBackgroundMusic(const char* file) {
    if (!file) {
        qzLog("playBackgroundMusic", "no file");
        return;
    }
    // Track and flags are recorded before the mute test, because a later setIsBGMusicMute(false)
    // reads them to decide what to start.
    s_currentBGMusic = file;
    s_bgMusicChanged = true;
    s_bgMusicIsPlaying = true;
    if (getIsBGMusicMute()) {
        if (!s_volume0Mute) return;  // it starts when the music is unmuted
        audio()->setBackgroundMusicVolume(0);
    }
    audio()->playBackgroundMusic(s_currentBGMusic, true);
}

void QZUtils::stopBackgroundMusic() {
    if (s_bgMusicIsPlaying) audio()->stopBackgroundMusic(false);
    s_bgMusicIsPlaying = false;
}

bool QZUtils::getIsBGMusicMute() {
    if (s_bgMusicMute == -1) s_bgMusicMute = readMute("isBGMusicMute");
    return s_bgMusicMute == 1;
}

void QZUtils::setIsBGMusicMute(bool mute) {
    if (s_bgMusicMute == (mute ? 1 : 0)) return;
    s_bgMusicMute = mute ? 1 : 0;
    writeMute("isBGMusicMute", mute);
    if (!s_bgMusicIsPlaying) return;
    // Outside the volume-0 mode, muting during track A pauses it and clears s_bgMusicChanged, so
    // unmuting resumes A. If playBackgroundMusic was called for B in between, the flag is set
    // again and B starts instead.
    if (!mute) {
        if (s_volume0Mute)
            audio()->setBackgroundMusicVolume(s_bgMusicVolume);
        else if (!s_bgMusicChanged)
            audio()->resumeBackgroundMusic();
        else
            audio()->playBackgroundMusic(s_currentBGMusic, true);
        return;
    }
    if (s_volume0Mute)
        audio()->setBackgroundMusicVolume(0);
    else
        audio()->pauseBackgroundMusic();
    s_bgMusicChanged = false;  // what the engine holds paused is the current track
}

void QZUtils::setBackgroundMusicVolume(float volume) {
    s_bgMusicVolume = volume;
    if (s_volume0Mute && getIsBGMusicMute()) return;  // applied on unmute
    audio()->setBackgroundMusicVolume(volume);
}

float QZUtils::getBackgroundMusicVolume() {
    return s_bgMusicVolume;
}

void QZUtils::pauseMusic() {
    // The track is stopped below, not paused, so there is nothing to resume: the flag makes a
    // later unmute start it again.
    s_bgMusicChanged = true;
    if (getIsBGMusicMute()) return;
    if (s_bgMusicIsPlaying) audio()->stopBackgroundMusic(false);
    audio()->stopAllEffects();
}

void QZUtils::resumeMusic() {
    if (!getIsBGMusicMute() && s_bgMusicIsPlaying) audio()->playBackgroundMusic(s_currentBGMusic, true);
}

void QZUtils::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}

void QZUtils::resumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}

// Only the mode flag changes. Volumes and paused sounds are left alone, so a mute already in force
// isn't carried over.
void QZUtils::setVolume0ToMute(bool on) {
    s_volume0Mute = on;
}

bool QZUtils::isVolume0ToMute() {
    return s_volume0Mute;
}

// ---- the host's sound events

void QZUtils::onHostPauseSound() {
    audio()->pauseBackgroundMusic();
    audio()->pauseAllEffects();
}

void QZUtils::onHostResumeSound() {
    audio()->resumeBackgroundMusic();
    audio()->resumeAllEffects();
}

void QZUtils::onHostRestoreVolume() {
    // Outside the volume-0 mode muting never touched the volumes, so resuming is enough. Otherwise
    // a muted channel keeps its 0.
    if (!s_volume0Mute) {
        onHostResumeSound();
        return;
    }
    if (!getIsBGMusicMute()) audio()->setBackgroundMusicVolume(s_bgMusicVolume);
    if (!getIsEffectMute()) audio()->setEffectsVolume(1.0f);
}

// Forgets the state without calling the engine, so nothing is stopped or unloaded here. The −1
// values make the getters read the stored switches again.
void QZUtils::resetSoundState() {
    s_effectKeyVector.clear();
    s_effectVector.clear();
    s_currentBGMusic.clear();
    s_bgMusicChanged = true;
    s_bgMusicIsPlaying = false;
    s_bgMusicVolume = 1.0f;
    s_volume0Mute = true;
    s_bgMusicMute = -1;
    s_effectMute = -1;
}
