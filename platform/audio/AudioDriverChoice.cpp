#include "platform/audio/AudioDriverChoice.h"

#include <sys/stat.h>

#include <cstdlib>

namespace platform {

namespace {
bool exists(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}
}  // namespace

bool alsaMayPlay() {
    if (std::getenv("ALSA_CONFIG_PATH")) return true;  // a configuration of the user's own
    if (exists("/dev/snd")) return true;
    // Where alsa.conf looks for more: a plug-in (pulse, pipewire, jack) is set up there.
    for (const char* path : {"/etc/asound.conf", "/usr/etc/asound.conf", "/etc/alsa/conf.d",
                             "/usr/etc/alsa/conf.d", "/var/lib/alsa/conf.d", "/usr/share/alsa/alsa.conf.d"})
        if (exists(path)) return true;
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (home && exists(std::string(home) + "/.asoundrc")) return true;
    const std::string configHome = config && *config ? config : home ? std::string(home) + "/.config" : "";
    return !configHome.empty() && exists(configHome + "/alsa/asoundrc");
}

std::string defaultAudioDrivers(const std::vector<std::string>& sdlDrivers, bool chosenByUser,
                                bool alsaMayPlay) {
    if (chosenByUser || alsaMayPlay) return "";
    std::string list;
    for (const std::string& name : sdlDrivers) {
        // sndio plays through ALSA's devices here, so it goes with it.
        if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy" || name.empty()) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

}  // namespace platform
