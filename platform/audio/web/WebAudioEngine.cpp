/*
 * Plays sounds through the browser's Web Audio: load() resolves a path, checks the file and hands
 * its bytes to the page, where the other methods steer voices by number. Decoding is asynchronous,
 * so a voice made before its buffer exists is marked waiting and the decode callback starts it.
 * loaded_ holds the full paths handed over, the same strings that key the page's buffers, so the
 * two must be emptied together. Until velmora_audio_init has made the shared state, the other page
 * functions do nothing.
 */
#include "platform/audio/web/WebAudioEngine.h"

#include <emscripten.h>

#include <vector>

#include "platform/audio/SoundFileCheck.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

// The page's half: one AudioContext, the decoded buffers by path, the voices by id
// (id 0 is the music track).
// clang-format off
EM_JS(void, velmora_audio_init, (), {
    if (Module.velmoraAudio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { Module.velmoraAudio = null; return; }
    var ctx = new Context();
    var a = { ctx: ctx, buffers: {}, voices: {}, fx: ctx.createGain(), music: ctx.createGain() };
    a.fx.connect(ctx.destination);
    a.music.connect(ctx.destination);
    var wake = function() { if (ctx.state !== 'running') ctx.resume(); };
    ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function(type) {
        // Listening in the capture phase lets wake run even when a page handler stops the event.
        // The listeners stay on, so a context suspended later is resumed too.
        window.addEventListener(type, wake, true);
    });
    a.start = function(id, v) {
        var buffer = a.buffers[v.key];
        if (!(buffer instanceof AudioBuffer)) return;  // still decoding: started when it is done
        var source = ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = v.loop;
        source.connect(id === 0 ? a.music : a.fx);
        // A looping voice's position can exceed the buffer: 10 s into a 4 s loop continues at 2 s.
        // Backdating startedAt by the offset lets a later pause read the position as currentTime -
        // startedAt.
        var offset = v.offset % buffer.duration;
        // This also fires after stop(), but a.halt has cleared v.source by then, so a paused or
        // replaced source does not mark its voice done. A finished effect is forgotten, while the
        // music voice stays for a rewind.
        source.onended = function() {
            if (v.source === source && !v.loop) { v.source = null; if (!v.paused) v.done = true; }
            if (id !== 0 && v.done && a.voices[id] === v) delete a.voices[id];
        };
        v.source = source;
        v.startedAt = ctx.currentTime - offset;
        source.start(0, offset);
    };
    a.halt = function(v) {
        if (!v.source) return;
        var source = v.source;
        v.source = null;
        try { source.stop(); } catch (e) {}
    };
    Module.velmoraAudio = a;
});

// The bytes are copied out of the heap because the caller's vector does not outlive load(), and
// because decodeAudioData detaches the buffer it is given.
EM_JS(void, velmora_audio_decode, (const char* key, const unsigned char* bytes, int length), {
    var a = Module.velmoraAudio;
    if (!a) return;
    var name = UTF8ToString(key);
    var copy = HEAPU8.slice(bytes, bytes + length).buffer;
    a.buffers[name] = 'decoding';
    a.ctx.decodeAudioData(copy).then(function(buffer) {
        if (a.buffers[name] !== 'decoding') return;  // unloaded meanwhile
        a.buffers[name] = buffer;
        // Keys from for-in are strings and a.start tests id === 0, hence Number(id). A paused
        // voice only stops waiting here, and its resume starts it.
        for (var id in a.voices) {
            var v = a.voices[id];
            if (v.key === name && v.waiting) { v.waiting = false; if (!v.paused) a.start(Number(id), v); }
        }
    }, function() {
        console.warn('velmora: the browser cannot decode ' + name);
        delete a.buffers[name];
    });
});

EM_JS(void, velmora_audio_unload, (const char* key), {
    var a = Module.velmoraAudio;
    if (a) delete a.buffers[UTF8ToString(key)];
});

// The voice is stored before a.start, which returns at once if the buffer is not ready, so that
// the decode callback can find it. Reusing an id halts the old voice, which is how new music
// replaces the current track.
EM_JS(void, velmora_audio_play, (int id, const char* key, int loop), {
    var a = Module.velmoraAudio;
    if (!a) return;
    // Before the first touch the page may make no sound: an effect asked for then is
    // dropped rather than played late, with the others, at that touch. Music waits for it.
    if (id !== 0 && a.ctx.state !== 'running') return;
    var old = a.voices[id];
    if (old) a.halt(old);
    var v = { key: UTF8ToString(key), loop: loop !== 0, offset: 0, paused: false, done: false, source: null };
    v.waiting = !(a.buffers[v.key] instanceof AudioBuffer);
    a.voices[id] = v;
    a.start(id, v);
});

// what: 0 stop, 1 pause, 2 resume, 3 rewind; id −1 = every effect.
EM_JS(void, velmora_audio_control, (int id, int what), {
    var a = Module.velmoraAudio;
    if (!a) return;
    var apply = function(key) {
        var v = a.voices[key];
        if (!v) return;
        if (what === 0) { a.halt(v); v.done = true; if (Number(key) !== 0) delete a.voices[key]; }
        if (what === 1 && !v.paused && !v.done) {
            // The position is read before a.halt clears v.source. With startedAt 5 and a pause at
            // 8, the offset is 3; a waiting voice has no source and keeps 0.
            if (v.source) v.offset = a.ctx.currentTime - v.startedAt;
            v.paused = true;
            a.halt(v);
        }
        if (what === 2 && v.paused) { v.paused = false; if (!v.waiting) a.start(Number(key), v); }
        // Clearing done lets finished or stopped music play again, while paused music stays paused
        // and resumes from the start. The fixed id 0 makes this a command for the music voice
        // alone.
        if (what === 3) { a.halt(v); v.offset = 0; v.done = false; if (!v.paused && !v.waiting) a.start(0, v); }
    };
    if (id >= 0) { apply(String(id)); return; }
    for (var key in a.voices) if (key !== '0') apply(key);
});

// Music still waiting for its decode or for the first touch counts as playing.
EM_JS(int, velmora_audio_music_playing, (), {
    var a = Module.velmoraAudio;
    var v = a && a.voices[0];
    return v && !v.paused && !v.done ? 1 : 0;
});

EM_JS(void, velmora_audio_volume, (int music, float volume), {
    var a = Module.velmoraAudio;
    if (a) (music ? a.music : a.fx).gain.value = volume;
});

// The context, gain nodes and volumes survive, so a later load carries on with them.
EM_JS(void, velmora_audio_end, (), {
    var a = Module.velmoraAudio;
    if (!a) return;
    for (var key in a.voices) a.halt(a.voices[key]);
    a.voices = {};
    a.buffers = {};
});
// clang-format on

namespace platform {

namespace {
// These values are repeated as bare numbers in the page code above, so both sides must change
// together.
constexpr int kMusicVoice = 0;
constexpr int kAllEffects = -1;
enum Control { kStop = 0, kPause = 1, kResume = 2, kRewind = 3 };
}  // namespace

WebAudioEngine::~WebAudioEngine() { end(); }

// Returns the page's key, or an empty string on failure. Success means the bytes were handed over,
// not that they are decoded. A failing path is tried again at each call but logged once.
std::string WebAudioEngine::load(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = path.empty() ? std::string() : files->fullPathForFilename(path);
    if (!full.empty() && loaded_.count(full)) return full;
    std::vector<uint8_t> bytes;
    std::string why = "not found";
    if (!full.empty() && files->getFileData(full, bytes) && soundFileLooksWhole(bytes, why) && !bytes.empty()) {
        velmora_audio_init();
        velmora_audio_decode(full.c_str(), bytes.data(), int(bytes.size()));
        loaded_.insert(full);
        return full;
    }
    if (reported_.insert(path).second)
        logPrintf(LogPriority::Warn, "WebAudioEngine", "cannot load sound '%s': %s", path.c_str(), why.c_str());
    return std::string();
}

bool WebAudioEngine::preloadEffect(const std::string& path) { return !load(path).empty(); }

void WebAudioEngine::unloadEffect(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() || !loaded_.erase(full)) return;
    velmora_audio_unload(full.c_str());
}

unsigned WebAudioEngine::playEffect(const std::string& path, bool loop) {
    std::string full = load(path);
    if (full.empty()) return kInvalidSoundId;
    unsigned id = nextId_++;
    if (nextId_ == kInvalidSoundId || nextId_ > 0x7FFFFFFFu) nextId_ = 1;  // ids stay positive ints for the page
    velmora_audio_play(int(id), full.c_str(), loop ? 1 : 0);
    return id;
}

// Id 0 is the music, and 0xFFFFFFFF would become -1, which means all effects. The range check
// keeps an effect id from reaching either.
void WebAudioEngine::stopEffect(unsigned soundId) {
    if (soundId != 0 && soundId <= 0x7FFFFFFFu) velmora_audio_control(int(soundId), kStop);
}
void WebAudioEngine::pauseEffect(unsigned soundId) {
    if (soundId != 0 && soundId <= 0x7FFFFFFFu) velmora_audio_control(int(soundId), kPause);
}
void WebAudioEngine::resumeEffect(unsigned soundId) {
    if (soundId != 0 && soundId <= 0x7FFFFFFFu) velmora_audio_control(int(soundId), kResume);
}
void WebAudioEngine::stopAllEffects() { velmora_audio_control(kAllEffects, kStop); }
void WebAudioEngine::pauseAllEffects() { velmora_audio_control(kAllEffects, kPause); }
void WebAudioEngine::resumeAllEffects() { velmora_audio_control(kAllEffects, kResume); }

void WebAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    velmora_audio_init();
    velmora_audio_volume(0, effectsVolume_);
}

bool WebAudioEngine::preloadBackgroundMusic(const std::string& path) { return !load(path).empty(); }

bool WebAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = load(path);
    if (full.empty()) return false;
    musicPath_ = full;
    velmora_audio_play(kMusicVoice, full.c_str(), loop ? 1 : 0);
    return true;
}

void WebAudioEngine::stopBackgroundMusic(bool releaseData) {
    velmora_audio_control(kMusicVoice, kStop);
    // Effects share loaded_, so erase finds nothing if unloadEffect has already released this
    // path, and the page is not asked twice.
    if (releaseData && !musicPath_.empty() && loaded_.erase(musicPath_)) velmora_audio_unload(musicPath_.c_str());
    if (releaseData) musicPath_.clear();
}
void WebAudioEngine::pauseBackgroundMusic() { velmora_audio_control(kMusicVoice, kPause); }
void WebAudioEngine::resumeBackgroundMusic() { velmora_audio_control(kMusicVoice, kResume); }
void WebAudioEngine::rewindBackgroundMusic() { velmora_audio_control(kMusicVoice, kRewind); }
bool WebAudioEngine::isBackgroundMusicPlaying() const { return velmora_audio_music_playing() != 0; }

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    velmora_audio_init();
    velmora_audio_volume(1, musicVolume_);
}

// reported_ is kept, so a path already logged stays quiet afterwards.
void WebAudioEngine::end() {
    velmora_audio_end();
    loaded_.clear();
    musicPath_.clear();
}

}  // namespace platform
