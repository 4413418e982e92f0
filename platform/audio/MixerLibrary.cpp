#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <cassert>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {

namespace {

MixerLibrary s_library;
const MixerLibrary* s_loaded = nullptr;

// Never closed: the mixer's thread and decoders live until the process ends.
const MixerLibrary* open() {
    void* handle = dlopen(MixerLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        PLATFORM_LOG_ERROR("AudioEngine: cannot load %s: %s", MixerLibrary::kFileName, dlerror());
        return nullptr;
    }
    // The SDL calls are found through the mixer's own dependency on SDL.
#define VELMORA_MIXER_LOOKUP(name)                                                       \
    s_library.name = reinterpret_cast<decltype(s_library.name)>(dlsym(handle, #name));   \
    if (!s_library.name) {                                                               \
        PLATFORM_LOG_ERROR("AudioEngine: %s has no %s", MixerLibrary::kFileName, #name); \
        return nullptr;                                                                  \
    }
    VELMORA_MIXER_FUNCTIONS(VELMORA_MIXER_LOOKUP)
#undef VELMORA_MIXER_LOOKUP
    return &s_library;
}

}  // namespace

const MixerLibrary* MixerLibrary::load() {
    static std::once_flag once;
    std::call_once(once, [] { s_loaded = open(); });
    return s_loaded;
}

const MixerLibrary& MixerLibrary::loaded() {
    assert(s_loaded && "MixerLibrary::loaded: the library was never loaded");
    return s_loaded ? *s_loaded : s_library;
}

}  // namespace platform
