/*
 * Returns string literals, which callers must not free.
 */
#include "app/AppInfo.h"

namespace velmora {
const char* appName() {
    return "Velmora";
}
const char* appVersion() {
    return "0.1.0";
}
}  // namespace velmora
