// The audio engine in a browser, on WebAudio: the browser decodes each sound file
// once (MP3, WAV, OGG as it can) into a buffer; effects and the music track are
// buffer sources through two gain nodes. The page may only start sound after the
// first touch or key, so the context is resumed then; sounds asked for before
// that are simply silent, as on a muted phone. Paths, ids and volumes behave as
// in every backend: bad files and stale ids are a log line and nothing more.
#pragma once

#include <set>
#include <string>

#include "platform/audio/AudioEngine.h"

namespace platform {

class WebAudioEngine : public AudioEngine {
public:
    WebAudioEngine() = default;
    ~WebAudioEngine() override;
    WebAudioEngine(const WebAudioEngine&) = delete;
    WebAudioEngine& operator=(const WebAudioEngine&) = delete;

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
    float getEffectsVolume() const override { return effectsVolume_; }

    bool preloadBackgroundMusic(const std::string& path) override;
    bool playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void end() override;

private:
    // The full path of a sound handed to the browser's decoder, or "" (logged once).
    std::string load(const std::string& path);

    std::set<std::string> loaded_;    // full paths the page holds a buffer (or a decode) for
    std::set<std::string> reported_;  // paths whose failure was logged
    std::string musicPath_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace platform
