// Which of SDL's audio drivers to try when nobody named one. SDL tries them in its
// own order and takes the first that starts; ALSA always starts, and finding out
// that it has no device to open takes SDL a tenth of a second (its hot-plug thread
// has to wind down). Where ALSA has nothing to play on, it is left out of the list,
// and so is sndio, which plays through ALSA's devices on Linux.
#pragma once

#include <string>
#include <vector>

namespace platform {

// True unless it is plain that ALSA cannot play: no sound devices (/dev/snd) and
// none of the configuration files through which it could reach a sound server.
bool alsaMayPlay();

// The drivers to name to SDL, comma-separated, from those it was built with (in
// its order): "" to let SDL choose as it always does. `chosenByUser` (SDL_AUDIODRIVER
// is set) and an ALSA that may play both mean "". The drivers SDL only uses when
// named (disk, dummy) are never listed.
std::string defaultAudioDrivers(const std::vector<std::string>& sdlDrivers, bool chosenByUser,
                                bool alsaMayPlay);

}  // namespace platform
