#include "platform/render/SdlLibrary.h"

#include "platform/base/RuntimeLibrary.h"

namespace platform {

namespace {

// Windows, their threads and the audio mixer use it until the process ends.
bool fill(SdlLibrary& table) {
    RuntimeLibrary library(SdlLibrary::kFileName, "SdlLibrary");
    if (!library.isOpen()) return false;
#define VELMORA_LOOKUP(name) \
    if (!library.find(table.name, #name)) return false;
    VELMORA_SDL_FUNCTIONS(VELMORA_LOOKUP)
#undef VELMORA_LOOKUP
    return true;
}

}  // namespace

const SdlLibrary* SdlLibrary::load() {
    return loadOnce<SdlLibrary, fill>();
}

}  // namespace platform
