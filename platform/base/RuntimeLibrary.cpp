/*
 * Opens a shared library and looks up functions in it by name, logging each failure and leaving a
 * null result.
 */
#include "platform/base/RuntimeLibrary.h"

#include <dlfcn.h>

#include "platform/base/Log.h"

namespace platform {

// Both strings are kept as pointers, so they must outlive this object.
RuntimeLibrary::RuntimeLibrary(const char* fileName, const char* who) : fileName_(fileName), who_(who) {
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) PLATFORM_LOG_ERROR("%s: cannot load %s: %s", who_, fileName_, dlerror());
}

void* RuntimeLibrary::symbol(const char* name) const {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    if (!found) PLATFORM_LOG_ERROR("%s: %s has no %s", who_, fileName_, name);
    return found;
}

}  // namespace platform
