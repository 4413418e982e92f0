/*
 * Stands in for a real engine without touching files or a device. Each engine operation takes the
 * mutex, appends its name and arguments to one list, then updates a small model of volumes, music
 * and the next sound id. Getters answer from that model, and the inspection methods read the list
 * back as entries, text lines or counts. The list and the model are separate: clearing one leaves
 * the other as it was.
 */
#include "platform/audio/RecordingAudioEngine.h"

#include <cstdio>

namespace platform {

namespace {
std::string flag(const char* name, bool on) {
    return std::string(name) + "=" + (on ? "1" : "0");
}
// %g drops trailing zeros and keeps six significant digits, so 1.0f gives "1" and 0.25f gives
// "0.25"; expected lines must be written that way.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
std::string id(unsigned soundId) {
    return std::to_string(soundId);
}
}  // namespace

// A call without arguments still gets its brackets, as in "end()".
std::string AudioCall::line() const {
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += args[i];
    }
    return text + ")";
}

// Callers hold mutex_.
void RecordingAudioEngine::record(std::string name, std::vector<std::string> args) const {
    // Const because const getters record too, which is why calls_ is mutable. It must not lock:
    // std::mutex is not recursive.
    calls_.push_back(AudioCall{std::move(name), std::move(args)});
}

// Succeeds for any path, as no file is looked up. Background preloads also arrive here through the
// base class and are recorded under this name.
bool RecordingAudioEngine::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("preloadEffect", {path});
    return true;
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("unloadEffect", {path});
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("playEffect", {path, flag("loop", loop)});
    unsigned given = nextId_++;
    // Skips the invalid id: after 0xFFFFFFFE the counter returns to 1, so neither 0 nor
    // kInvalidSoundId is ever given out.
    if (nextId_ == kInvalidSoundId) nextId_ = 1;
    return given;
}

// Ids are recorded as passed, with no check that they were ever issued.
void RecordingAudioEngine::stopEffect(unsigned soundId) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("stopEffect", {id(soundId)});
}

void RecordingAudioEngine::pauseEffect(unsigned soundId) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("pauseEffect", {id(soundId)});
}

void RecordingAudioEngine::resumeEffect(unsigned soundId) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("resumeEffect", {id(soundId)});
}

void RecordingAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("stopAllEffects");
}

void RecordingAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("pauseAllEffects");
}

void RecordingAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("resumeAllEffects");
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The list keeps the volume as asked, the state keeps it clamped: 1.5 is recorded as "1.5" but
    // read back as 1.
    record("setEffectsVolume", {number(volume)});
    effectsVolume_ = clampVolume(volume);
}

float RecordingAudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Off by default, so code that polls a getter does not fill the list.
    if (recordQueries_) record("getEffectsVolume");
    return effectsVolume_;
}

bool RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("preloadBackgroundMusic", {path});
    return true;
}

bool RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("playBackgroundMusic", {path, flag("loop", loop)});
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    return true;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("stopBackgroundMusic", {flag("releaseData", releaseData)});
    musicPlaying_ = false;
    musicPaused_ = false;
    // Without releaseData the path stays, so currentMusic() still names the stopped track.
    if (releaseData) music_.clear();
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("pauseBackgroundMusic");
    // Pausing with nothing playing is recorded but leaves no paused state behind.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("resumeBackgroundMusic");
    // Only lifts a pause; a stopped track stays stopped because musicPlaying_ is untouched.
    musicPaused_ = false;
}

void RecordingAudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("rewindBackgroundMusic");
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recordQueries_) record("isBackgroundMusicPlaying");
    return musicPlaying_ && !musicPaused_;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("setBackgroundMusicVolume", {number(volume)});
    musicVolume_ = clampVolume(volume);
}

float RecordingAudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recordQueries_) record("getBackgroundMusicVolume");
    return musicVolume_;
}

// Volumes, the id counter and the recorded calls survive.
void RecordingAudioEngine::end() {
    std::lock_guard<std::mutex> lock(mutex_);
    record("end");
    musicPlaying_ = false;
    musicPaused_ = false;
    music_.clear();
}

// Returns a copy, so calls made later do not change what the caller holds.
std::vector<AudioCall> RecordingAudioEngine::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingAudioEngine::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& call : calls_)
        out.push_back(call.line());
    return out;
}

// Matches the whole name exactly, without brackets or arguments.
size_t RecordingAudioEngine::count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& call : calls_)
        if (call.name == name) ++n;
    return n;
}

AudioCall RecordingAudioEngine::lastCall() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // back() on an empty vector is undefined, hence the blank entry.
    return calls_.empty() ? AudioCall{} : calls_.back();
}

void RecordingAudioEngine::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void RecordingAudioEngine::setRecordQueries(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    recordQueries_ = on;
}

std::string RecordingAudioEngine::currentMusic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_;
}

bool RecordingAudioEngine::isMusicPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPaused_;
}

unsigned RecordingAudioEngine::lastSoundId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The counter holds the next id: after ids 1 and 2 it stands at 3, giving 2. Before the first
    // play the answer is 0.
    return nextId_ == 1 ? 0 : nextId_ - 1;
}

}  // namespace platform
