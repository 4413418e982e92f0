// An audio engine that plays nothing and records every call with its arguments,
// in order, as text ("playEffect(sound/pop.mp3, loop=0)") and as structured
// entries. Ids come from a counter (1, 2, 3 …). Queries (volumes, is-playing) are
// answered from the recorded state and are not recorded unless asked for.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace platform {

struct AudioCall {
    std::string name;               // "playEffect"
    std::vector<std::string> args;  // {"sound/pop.mp3", "loop=0"}
    std::string line() const;       // "playEffect(sound/pop.mp3, loop=0)"
};

class RecordingAudioEngine : public AudioEngine {
public:
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned soundId) override;
    void pauseEffect(unsigned soundId) override;
    void resumeEffect(unsigned soundId) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;

    bool preloadBackgroundMusic(const std::string& path) override;
    bool playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;
    void end() override;

    // ---- what was called
    std::vector<AudioCall> calls() const;
    std::vector<std::string> lines() const;
    size_t count(const std::string& name) const;  // calls of that operation
    AudioCall lastCall() const;                   // empty name when nothing was called
    void clear();                                 // forgets the calls, keeps the state
    void setRecordQueries(bool on);               // also record get…Volume / isBackgroundMusicPlaying

    // ---- the state the calls left
    std::string currentMusic() const;  // "" when none
    bool isMusicPaused() const;
    unsigned lastSoundId() const;

private:
    void record(std::string name, std::vector<std::string> args = {}) const;

    mutable std::mutex mutex_;
    mutable std::vector<AudioCall> calls_;
    bool recordQueries_ = false;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace platform
