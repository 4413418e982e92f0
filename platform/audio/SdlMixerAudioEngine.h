// The audio engine on SDL2_mixer: MP3, WAV and OGG effects on mixing channels
// (more channels are made when all are busy) and one music stream. It opens the
// audio device on first use, or on its worker when start-up asks for that, and
// falls back to SDL's "dummy" driver when no real device opens, so headless runs
// play (silently) instead of failing.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioEngine.h"

namespace platform {

class SdlMixerAudioEngine : public AudioEngine {
public:
    SdlMixerAudioEngine();
    ~SdlMixerAudioEngine() override;  // ends the engine
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    bool preloadEffect(const std::string& path) override;
    bool preloadEffectInBackground(const std::string& path) override;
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
    void openInBackground() override;
    void end() override;  // when the process is ending, the device is left for the system to close

    // Opens the device now rather than at the first sound; false (logged) when not
    // even the dummy driver opens.
    bool open();
    bool isOpen() const;
    std::string driverName() const;                // the SDL audio driver in use, "" when closed
    int channelCount() const;                      // mixing channels allocated now
    bool isEffectPlaying(unsigned soundId) const;  // playing or paused; false once stopped or finished
    bool isEffectPaused(unsigned soundId) const;
    // Tests: the driver to try before the default one (a name that cannot open
    // drives the engine onto the fallback path).
    void setFirstDriverForTests(const std::string& name);

    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 256;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
