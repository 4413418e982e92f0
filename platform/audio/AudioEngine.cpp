/*
 * Hands out the one engine the program uses. An engine installed through setShared wins; otherwise
 * the platform's default is made under a mutex on first demand and kept. Ending reaches both, and
 * the process-ending flag is only stored here for engines to read.
 */
#include "platform/audio/AudioEngine.h"

#include <atomic>
#include <memory>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include "platform/audio/web/WebAudioEngine.h"
#else
#include "platform/audio/SdlMixerAudioEngine.h"
#endif

namespace platform {

namespace {
#ifdef __EMSCRIPTEN__
using DefaultEngine = WebAudioEngine;
#else
using DefaultEngine = SdlMixerAudioEngine;
#endif
std::atomic<AudioEngine*> installed{nullptr};
std::atomic<bool> ending{false};
std::mutex defaultMutex;
std::unique_ptr<DefaultEngine>& defaultEngine() {
    static std::unique_ptr<DefaultEngine> engine;
    return engine;
}
}  // namespace

AudioEngine* AudioEngine::shared() {
    if (AudioEngine* engine = installed.load()) return engine;
    std::lock_guard<std::mutex> lock(defaultMutex);
    auto& engine = defaultEngine();
    if (!engine) engine.reset(new DefaultEngine());  // opens the device at its first sound
    return engine.get();
}

// The pointer is not owned, so its owner must install null before destroying the engine.
void AudioEngine::setShared(AudioEngine* engine) {
    installed.store(engine);
}

void AudioEngine::setProcessEnding(bool value) {
    ending.store(value);
}

bool AudioEngine::processEnding() {
    return ending.load();
}

void AudioEngine::endShared() {
    if (AudioEngine* engine = installed.load()) engine->end();
    std::lock_guard<std::mutex> lock(defaultMutex);
    // Ended but not destroyed, so pointers from shared() stay valid.
    if (auto& engine = defaultEngine()) engine->end();
}

}  // namespace platform
