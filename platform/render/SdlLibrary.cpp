#include "platform/render/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/base/Log.h"

namespace platform {

namespace {

SdlLibrary s_library;
const SdlLibrary* s_loaded = nullptr;

// Never closed: windows, its threads and the audio mixer use it until the process ends.
const SdlLibrary* open() {
    void* handle = dlopen(SdlLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        PLATFORM_LOG_ERROR("SdlLibrary: cannot load %s: %s", SdlLibrary::kFileName, dlerror());
        return nullptr;
    }
#define VELMORA_SDL_LOOKUP(name)                                                       \
    s_library.name = reinterpret_cast<decltype(s_library.name)>(dlsym(handle, #name)); \
    if (!s_library.name) {                                                             \
        PLATFORM_LOG_ERROR("SdlLibrary: %s has no %s", SdlLibrary::kFileName, #name);  \
        return nullptr;                                                                \
    }
    VELMORA_SDL_FUNCTIONS(VELMORA_SDL_LOOKUP)
#undef VELMORA_SDL_LOOKUP
    return &s_library;
}

}  // namespace

const SdlLibrary* SdlLibrary::load() {
    static std::once_flag once;
    std::call_once(once, [] { s_loaded = open(); });
    return s_loaded;
}

}  // namespace platform
