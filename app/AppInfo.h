// The game's name and version, as the hosts report them.
#pragma once

namespace velmora {
const char* appName();
const char* appVersion();
}  // namespace velmora
