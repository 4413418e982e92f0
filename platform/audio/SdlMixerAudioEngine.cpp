#include "platform/audio/SdlMixerAudioEngine.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDriverChoice.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/audio/SoundFileCheck.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

namespace platform {

namespace {
// Every mixer call comes after the device opened, which loaded the library.
const MixerLibrary& mix() {
    return MixerLibrary::loaded();
}
}  // namespace

struct SdlMixerAudioEngine::Impl {
    mutable std::mutex mutex;
    bool open = false;
    bool openFailedReported = false;
    // The device is opened without the lock held (drivers that find no hardware take
    // a tenth of a second to say so); whoever needs it meanwhile waits for `openDone`.
    bool opening = false;
    std::condition_variable openDone;
    // Set by openInBackground: the worker opens the device, never the caller. Only a
    // host that makes no SDL calls of its own meanwhile asks for it (SDL's hints,
    // which pick the driver, are not locked).
    bool openOnWorker = false;
    // Ended for a process about to end: sound stopped and freed, the device left
    // running silent for the system to close (SDL would wait for it to drain).
    bool leftForExit = false;
    std::string driver;
    std::string firstDriver;  // tests
    int initFlags = 0;

    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;

    std::map<std::string, Mix_Chunk*> chunks;  // by full path
    std::set<std::string> reported;            // paths whose failure was already logged
    std::unordered_map<unsigned, int> channelOf;
    std::vector<unsigned> idOnChannel;  // 0 = nobody
    unsigned nextId = 1;
    bool idsWrapped = false;

    Mix_Music* music = nullptr;
    std::string musicPath;  // full path of `music`
    int musicLoops = 1;

    // Sounds decoded on a worker thread (start-up registration), by full path: those
    // still wanted, in order; a play or an unload takes a sound out of `wanted`.
    // The same worker opens the device first when asked to (`openRequested`).
    std::deque<std::string> toDecode;
    std::set<std::string> wanted;
    std::condition_variable decodeWake;
    std::thread decoder;
    bool stopDecoder = false;
    bool openRequested = false;

    void startWorker() {
        if (!decoder.joinable())
            decoder = std::thread([this] {
                workLoop();
                // SDL keeps per-thread state (its error text) for threads that call it,
                // and frees it on its own threads only.
                if (MixerLibrary::isLoaded()) mix().SDL_TLSCleanup();
            });
        decodeWake.notify_one();
    }

    // The worker: opens the device, then decodes outside the lock, keeping a result
    // only if it is still wanted and nobody decoded it meanwhile.
    void workLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            decodeWake.wait(lock, [this] { return stopDecoder || openRequested || !toDecode.empty(); });
            if (stopDecoder) return;
            openRequested = false;
            if (!ensureOpen(lock)) {
                // Nothing decodes without a device; a later sound tries again.
                toDecode.clear();
                wanted.clear();
                continue;
            }
            if (stopDecoder) return;
            if (toDecode.empty()) continue;
            const std::string full = toDecode.front();
            toDecode.pop_front();
            if (!wanted.count(full) || chunks.count(full)) continue;
            lock.unlock();
            Mix_Chunk* chunk = mix().Mix_LoadWAV(full.c_str());
            lock.lock();
            const bool keep = wanted.erase(full) > 0 && !chunks.count(full) && !stopDecoder;
            if (!keep) {
                if (chunk) mix().Mix_FreeChunk(chunk);
                continue;
            }
            accept(full, full, chunk);
        }
    }

    // Stops the worker and waits for it; called with the lock held, which is let go meanwhile.
    void joinDecoder(std::unique_lock<std::mutex>& lock) {
        stopDecoder = true;
        decodeWake.notify_all();
        if (decoder.joinable()) {
            lock.unlock();
            decoder.join();
            lock.lock();
        }
        stopDecoder = false;
        openRequested = false;
        toDecode.clear();
        wanted.clear();
    }

    // ---- device

    static bool tryOpen(const char* driverName) {
        if (driverName) mix().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverName, SDL_HINT_OVERRIDE);
        bool ok = mix().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (ok && mix().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            mix().SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ok = false;
        }
        // The driver is chosen; later SDL users see the environment again.
        if (driverName) mix().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        return ok;
    }

    // SDL's own choice, but for a driver that plainly has nothing to play on.
    static std::string defaultDrivers() {
        std::vector<std::string> built;
        for (int i = 0, n = mix().SDL_GetNumAudioDrivers(); i < n; ++i)
            if (const char* name = mix().SDL_GetAudioDriver(i)) built.push_back(name);
        const bool chosenByUser = std::getenv("SDL_AUDIODRIVER") != nullptr;
        return defaultAudioDrivers(built, chosenByUser, !chosenByUser && alsaMayPlay());
    }

    struct Opened {
        bool ok = false;
        std::string driver;
        int initFlags = 0;
        int channels = 0;
    };

    // The device and the decoders; touches no member, so it runs without the lock.
    static Opened openDevice(const std::string& firstDriver) {
        Opened result;
        if (!MixerLibrary::load()) return result;
        std::string firstError;
        bool ok = false;
        if (!firstDriver.empty()) ok = tryOpen(firstDriver.c_str());
        if (!ok) {
            const std::string drivers = defaultDrivers();
            ok = tryOpen(drivers.empty() ? nullptr : drivers.c_str());
        }
        if (!ok) {
            firstError = mix().SDL_GetError();
            ok = tryOpen("dummy");
            if (ok)
                PLATFORM_LOG_DEBUG("AudioEngine: no audio device (%s); playing on the dummy driver",
                                   firstError.c_str());
        }
        if (!ok) return result;
        result.ok = true;
        const char* name = mix().SDL_GetCurrentAudioDriver();
        result.driver = name ? name : "";
        int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        result.initFlags = mix().Mix_Init(wanted);
        if ((result.initFlags & wanted) != wanted)
            PLATFORM_LOG_WARN("AudioEngine: decoders missing (MP3 %s, OGG %s): %s",
                              (result.initFlags & MIX_INIT_MP3) ? "ok" : "missing",
                              (result.initFlags & MIX_INIT_OGG) ? "ok" : "missing", mix().SDL_GetError());
        result.channels = mix().Mix_AllocateChannels(kInitialChannels);
        return result;
    }

    // Called and left with the lock held; it is let go while the device opens.
    bool ensureOpen(std::unique_lock<std::mutex>& lock) {
        openDone.wait(lock, [this] { return !opening; });
        if (open) return true;
        if (leftForExit) {
            // The device never closed: it only has to be heard again.
            leftForExit = false;
            open = true;
            idOnChannel.assign(static_cast<size_t>(std::max(mix().Mix_AllocateChannels(-1), 0)), 0u);
            applyVolumes();
            return true;
        }
        opening = true;
        const std::string first = firstDriver;
        lock.unlock();
        Opened opened = openDevice(first);
        lock.lock();
        opening = false;
        openDone.notify_all();
        if (!opened.ok) {
            if (!openFailedReported)
                PLATFORM_LOG_ERROR("AudioEngine: cannot open any audio driver: %s",
                                   MixerLibrary::load() ? mix().SDL_GetError() : "no mixer library");
            openFailedReported = true;
            return false;
        }
        open = true;
        driver = opened.driver;
        initFlags = opened.initFlags;
        idOnChannel.assign(static_cast<size_t>(std::max(opened.channels, 0)), 0u);
        applyVolumes();
        return true;
    }

    void applyVolumes() {
        mix().Mix_Volume(-1, toMixer(effectsVolume));
        mix().Mix_VolumeMusic(toMixer(musicVolume));
    }

    // Stops every sound and lets go of its data; the device itself stays open.
    void stopAndFree() {
        mix().Mix_HaltChannel(-1);
        mix().Mix_HaltMusic();
        for (auto& entry : chunks)
            mix().Mix_FreeChunk(entry.second);
        chunks.clear();
        if (music) mix().Mix_FreeMusic(music);
        music = nullptr;
        musicPath.clear();
        channelOf.clear();
        idOnChannel.clear();
    }

    // Ending a process: halting takes the mixer's lock, so once it returns no
    // mixing reads the freed data; the silent device goes with the process.
    void leaveForExit() {
        if (!open) return;
        stopAndFree();
        open = false;
        leftForExit = true;  // `driver` is kept: it is the one heard if the program plays on
    }

    void close() {
        if (!open && !leftForExit) return;
        stopAndFree();
        mix().Mix_CloseAudio();
        if (initFlags) mix().Mix_Quit();
        initFlags = 0;
        mix().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
        leftForExit = false;
        driver.clear();
    }

    static int toMixer(float volume) { return static_cast<int>(clampVolume(volume) * MIX_MAX_VOLUME + 0.5f); }

    // ---- files

    // The full path of a sound, or "" after logging (once per name) that it is missing.
    std::string locate(const std::string& name) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
            reportOnce(name, "sound file not found: " + name);
            return "";
        }
        return full;
    }

    // A file cut short still plays as far as it goes, but a developer hears of it.
    void checkWhole(const std::string& name, const std::string& full) {
        std::vector<uint8_t> bytes;
        std::string why;
        if (FileUtils::getInstance()->getFileData(full, bytes) && !soundFileLooksWhole(bytes, why))
            reportOnce(full + "#whole", "sound file " + name + " is " + why);
    }

    void reportOnce(const std::string& key, const std::string& message) {
        if (!reported.insert(key).second) return;
        PLATFORM_LOG_ERROR("AudioEngine: %s", message.c_str());
    }

    // Keeps a decoded chunk (or reports why it is refused); null when refused.
    Mix_Chunk* accept(const std::string& name, const std::string& full, Mix_Chunk* chunk) {
        if (!chunk) {
            reportOnce(full, "cannot decode " + name + ": " + mix().SDL_GetError());
            return nullptr;
        }
        if (chunk->alen == 0) {  // it would play as silence
            mix().Mix_FreeChunk(chunk);
            reportOnce(full, "no sound decoded from " + name);
            return nullptr;
        }
        checkWhole(name, full);
        reported.erase(full);
        chunks[full] = chunk;
        return chunk;
    }

    Mix_Chunk* chunkFor(const std::string& name, std::unique_lock<std::mutex>& lock) {
        if (!ensureOpen(lock)) return nullptr;
        std::string full = locate(name);
        if (full.empty()) return nullptr;
        auto found = chunks.find(full);
        if (found != chunks.end()) return found->second;
        wanted.erase(full);  // decoded here and now; the worker lets it go
        return accept(name, full, mix().Mix_LoadWAV(full.c_str()));
    }

    // ---- ids

    bool everIssued(unsigned id) const {
        return id != kInvalidSoundId && id != 0 && (idsWrapped || id < nextId);
    }

    // The channel still playing (or paused on) that sound, else -1; forgets ids of
    // sounds that ended so they stay harmless.
    int channelFor(unsigned id) {
        auto it = channelOf.find(id);
        if (it == channelOf.end()) {
            if (!everIssued(id)) PLATFORM_LOG_DEBUG("AudioEngine: no sound with id %u", id);
            return -1;
        }
        int channel = it->second;
        bool ours =
            channel >= 0 && static_cast<size_t>(channel) < idOnChannel.size() && idOnChannel[channel] == id;
        if (!ours || !mix().Mix_Playing(channel)) {
            channelOf.erase(it);
            if (ours) idOnChannel[channel] = 0;
            return -1;
        }
        return channel;
    }

    unsigned issue(int channel) {
        if (static_cast<size_t>(channel) >= idOnChannel.size())
            idOnChannel.resize(static_cast<size_t>(channel) + 1, 0u);
        if (unsigned previous = idOnChannel[channel]) channelOf.erase(previous);
        unsigned id = nextId++;
        if (nextId == kInvalidSoundId) {
            nextId = 1;
            idsWrapped = true;
        }
        idOnChannel[channel] = id;
        channelOf[id] = channel;
        return id;
    }

    int playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
        int channel = mix().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        while (channel < 0) {
            int count = mix().Mix_AllocateChannels(-1);
            if (count >= kMaxChannels) {
                PLATFORM_LOG_ERROR("AudioEngine: all %d channels are busy; effect not played", count);
                return -1;
            }
            int grown = mix().Mix_AllocateChannels(std::min(std::max(count, 1) * 2, kMaxChannels));
            idOnChannel.resize(static_cast<size_t>(grown), 0u);
            for (int c = count; c < grown; ++c)
                mix().Mix_Volume(c, toMixer(effectsVolume));
            channel = mix().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (channel < 0 && grown <= count) return -1;
        }
        return channel;
    }

    // ---- music

    Mix_Music* musicFor(const std::string& name, std::unique_lock<std::mutex>& lock) {
        if (!ensureOpen(lock)) return nullptr;
        std::string full = locate(name);
        if (full.empty()) return nullptr;
        if (music && musicPath == full) return music;
        Mix_Music* loaded = mix().Mix_LoadMUS(full.c_str());
        if (!loaded) {
            reportOnce(full, "cannot decode music " + name + ": " + mix().SDL_GetError());
            return nullptr;
        }
        checkWhole(name, full);
        reported.erase(full);
        if (music) {
            mix().Mix_HaltMusic();
            mix().Mix_FreeMusic(music);
        }
        music = loaded;
        musicPath = full;
        return music;
    }
};

SdlMixerAudioEngine::SdlMixerAudioEngine() : impl_(new Impl()) {}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    end();
}

bool SdlMixerAudioEngine::open() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->ensureOpen(lock);
}

void SdlMixerAudioEngine::openInBackground() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->openOnWorker = true;
    if (impl_->open || impl_->opening) return;
    impl_->openRequested = true;
    impl_->startWorker();
}

bool SdlMixerAudioEngine::isOpen() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->open;
}

std::string SdlMixerAudioEngine::driverName() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->open ? impl_->driver : std::string();
}

int SdlMixerAudioEngine::channelCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->open ? mix().Mix_AllocateChannels(-1) : 0;
}

void SdlMixerAudioEngine::setFirstDriverForTests(const std::string& name) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->firstDriver = name;
}

void SdlMixerAudioEngine::end() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // The worker is waited for even when the process ends: SDL's driver probing
    // starts threads of its own that must not outlive it into the exit.
    impl_->joinDecoder(lock);
    impl_->openDone.wait(lock, [this] { return !impl_->opening; });
    if (processEnding())
        impl_->leaveForExit();
    else
        impl_->close();
}

// ---- effects

bool SdlMixerAudioEngine::preloadEffect(const std::string& path) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->chunkFor(path, lock) != nullptr;
}

bool SdlMixerAudioEngine::preloadEffectInBackground(const std::string& path) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // Opened on the worker, when asked to, before it decodes: start-up waits for neither.
    if (!impl_->openOnWorker && !impl_->ensureOpen(lock)) return false;
    const std::string full = impl_->locate(path);
    if (full.empty()) return false;
    if (impl_->chunks.count(full) || !impl_->wanted.insert(full).second) return true;
    impl_->toDecode.push_back(full);
    impl_->startWorker();
    return true;
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    impl_->wanted.erase(full);
    auto found = impl_->chunks.find(full);
    if (found == impl_->chunks.end()) return;
    // Channels still playing the chunk stop first: the mixer must not read freed samples.
    for (size_t c = 0; c < impl_->idOnChannel.size(); ++c) {
        if (mix().Mix_GetChunk(static_cast<int>(c)) != found->second) continue;
        mix().Mix_HaltChannel(static_cast<int>(c));
        if (unsigned id = impl_->idOnChannel[c]) impl_->channelOf.erase(id);
        impl_->idOnChannel[c] = 0;
    }
    mix().Mix_FreeChunk(found->second);
    impl_->chunks.erase(found);
}

unsigned SdlMixerAudioEngine::playEffect(const std::string& path, bool loop) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    Mix_Chunk* chunk = impl_->chunkFor(path, lock);
    if (!chunk) return kInvalidSoundId;
    int channel = impl_->playOnFreeChannel(chunk, loop);
    if (channel < 0) return kInvalidSoundId;
    return impl_->issue(channel);
}

void SdlMixerAudioEngine::stopEffect(unsigned soundId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return;
    int channel = impl_->channelFor(soundId);
    if (channel < 0) return;
    mix().Mix_HaltChannel(channel);
    impl_->channelOf.erase(soundId);
    impl_->idOnChannel[channel] = 0;
}

void SdlMixerAudioEngine::pauseEffect(unsigned soundId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return;
    int channel = impl_->channelFor(soundId);
    if (channel >= 0) mix().Mix_Pause(channel);
}

void SdlMixerAudioEngine::resumeEffect(unsigned soundId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return;
    int channel = impl_->channelFor(soundId);
    if (channel >= 0) mix().Mix_Resume(channel);
}

bool SdlMixerAudioEngine::isEffectPlaying(unsigned soundId) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return false;
    auto it = impl_->channelOf.find(soundId);
    if (it == impl_->channelOf.end()) return false;
    int channel = it->second;
    return impl_->idOnChannel[channel] == soundId && mix().Mix_Playing(channel);
}

bool SdlMixerAudioEngine::isEffectPaused(unsigned soundId) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return false;
    auto it = impl_->channelOf.find(soundId);
    if (it == impl_->channelOf.end()) return false;
    int channel = it->second;
    return impl_->idOnChannel[channel] == soundId && mix().Mix_Playing(channel) && mix().Mix_Paused(channel);
}

void SdlMixerAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return;
    mix().Mix_HaltChannel(-1);
    impl_->channelOf.clear();
    std::fill(impl_->idOnChannel.begin(), impl_->idOnChannel.end(), 0u);
}

void SdlMixerAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->open) mix().Mix_Pause(-1);
}

void SdlMixerAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->open) mix().Mix_Resume(-1);
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->effectsVolume = clampVolume(volume);
    if (impl_->open) mix().Mix_Volume(-1, Impl::toMixer(impl_->effectsVolume));
}

float SdlMixerAudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->effectsVolume;
}

// ---- music

bool SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->musicFor(path, lock) != nullptr;
}

bool SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    Mix_Music* music = impl_->musicFor(path, lock);
    if (!music) return false;
    impl_->musicLoops = loop ? -1 : 1;
    if (mix().Mix_PlayMusic(music, impl_->musicLoops) != 0) {
        PLATFORM_LOG_ERROR("AudioEngine: cannot play music %s: %s", path.c_str(), mix().SDL_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open) return;
    mix().Mix_HaltMusic();
    if (releaseData && impl_->music) {
        mix().Mix_FreeMusic(impl_->music);
        impl_->music = nullptr;
        impl_->musicPath.clear();
    }
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->open) mix().Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->open) mix().Mix_ResumeMusic();
}

void SdlMixerAudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->open || !impl_->music || !mix().Mix_PlayingMusic()) return;
    // Not every decoder can seek; starting the track again rewinds it just as well.
    if (mix().Mix_SetMusicPosition(0.0) != 0) {
        bool paused = mix().Mix_PausedMusic();
        mix().Mix_PlayMusic(impl_->music, impl_->musicLoops);
        if (paused) mix().Mix_PauseMusic();
    }
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->open && mix().Mix_PlayingMusic() && !mix().Mix_PausedMusic();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->musicVolume = clampVolume(volume);
    if (impl_->open) mix().Mix_VolumeMusic(Impl::toMixer(impl_->musicVolume));
}

float SdlMixerAudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->musicVolume;
}

}  // namespace platform
