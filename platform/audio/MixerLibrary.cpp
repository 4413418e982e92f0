#include "platform/audio/MixerLibrary.h"

#include <atomic>
#include <cassert>

#include "platform/base/RuntimeLibrary.h"

namespace platform {

namespace {

// Never closed: the mixer's thread and decoders live until the process ends.
// The SDL calls are found through the mixer's own dependency on SDL.
bool fill(MixerLibrary& table) {
    RuntimeLibrary library(MixerLibrary::kFileName, "AudioEngine");
    if (!library.isOpen()) return false;
#define VELMORA_LOOKUP(name) \
    if (!library.find(table.name, #name)) return false;
    VELMORA_MIXER_FUNCTIONS(VELMORA_LOOKUP)
#undef VELMORA_LOOKUP
    return true;
}

std::atomic<bool> s_loaded{false};

}  // namespace

const MixerLibrary* MixerLibrary::load() {
    const MixerLibrary* library = loadOnce<MixerLibrary, fill>();
    if (library) s_loaded.store(true);
    return library;
}

bool MixerLibrary::isLoaded() {
    return s_loaded.load();
}

const MixerLibrary& MixerLibrary::loaded() {
    const MixerLibrary* library = load();
    assert(library && "MixerLibrary::loaded: the library could not be loaded");
    return *library;
}

}  // namespace platform
