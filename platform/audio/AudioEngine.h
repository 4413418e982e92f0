// The audio engine: short sound effects played by file and stopped by id, and one
// background music track. One shared instance serves the program (the SDL_mixer
// backend unless a test installs its own, e.g. the recording backend). Bad files
// and stale ids are harmless: a log line and kInvalidSoundId, nothing more.
// Calls come from the rendering thread; backends still lock their own state.
#pragma once

#include <string>

namespace platform {

class AudioEngine {
public:
    static constexpr unsigned kInvalidSoundId = 0xFFFFFFFFu;

    virtual ~AudioEngine() = default;

    // The engine in use: the installed one, else the SDL_mixer backend made on first use.
    static AudioEngine* shared();
    // Installs `engine` (not owned) as the shared one; null restores the default.
    static void setShared(AudioEngine* engine);
    // Ends the installed engine and the default backend if it was ever made
    // (safe to call any number of times, e.g. from the director's teardown).
    static void endShared();

    // ---- effects (paths are found through FileUtils' search paths)
    virtual bool preloadEffect(const std::string& path) = 0;
    // The same without waiting for the decoding, for start-up: the sound is decoded
    // off the rendering thread where the backend can (a play before that decodes it
    // at once, as an unloaded sound does). False when the file is missing.
    virtual bool preloadEffectInBackground(const std::string& path) { return preloadEffect(path); }
    virtual void unloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path,
                                bool loop = false) = 0;  // kInvalidSoundId on failure
    virtual void stopEffect(unsigned soundId) = 0;       // stale or unknown ids do nothing
    virtual void pauseEffect(unsigned soundId) = 0;
    virtual void resumeEffect(unsigned soundId) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // clamped to 0…1
    virtual float getEffectsVolume() const = 0;

    // ---- the one music track
    virtual bool preloadBackgroundMusic(const std::string& path) = 0;
    virtual bool playBackgroundMusic(const std::string& path, bool loop = false) = 0;
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;        // false while paused or stopped
    virtual void setBackgroundMusicVolume(float volume) = 0;  // clamped to 0…1
    virtual float getBackgroundMusicVolume() const = 0;

    // Start-up: the device starts opening off the calling thread (it can take a
    // tenth of a second), and opens there from now on; whatever needs it before it
    // is open waits for it. For hosts that make no SDL calls of their own meanwhile.
    virtual void openInBackground() {}

    // Stops everything and lets go of the device and all sound data. Calling it
    // again does nothing; a later play opens the engine again.
    virtual void end() = 0;

    // The program is quitting: engines ended from now on stop and free every sound
    // but may leave the device to the system, which closes it with the process
    // (closing it ourselves waits for its buffers to drain).
    static void setProcessEnding(bool ending);
    static bool processEnding();

    // 0…1; anything else (NaN included) is brought to the nearest end.
    static float clampVolume(float volume) {
        if (!(volume > 0.0f)) return 0.0f;
        return volume > 1.0f ? 1.0f : volume;
    }
};

}  // namespace platform
