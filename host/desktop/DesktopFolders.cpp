/*
 * Works out the desktop host's folders from environment variables with fixed fallbacks and creates
 * each one before handing out its path. The folder functions join a base and a name, pass the
 * result to makeFolders and answer an empty string when that fails, so callers must test for empty
 * before adding a file name. Nothing is remembered between calls, so a folder deleted meanwhile is
 * made again.
 */
#include "host/desktop/DesktopFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/Log.h"

namespace desktop {

namespace {
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so an empty TMPDIR still gives /tmp.
    return value && *value ? std::string(value) : fallback;
}

std::string homeFolder() { return envOr("HOME", "/tmp"); }

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}
}  // namespace

std::string safeComponent(const std::string& name) {
    std::string out;
    // The unsigned type keeps UTF-8 bytes from 0x80 up out of the control range; "a/b" becomes
    // "a_b".
    for (unsigned char c : name) out.push_back(c == '/' || c == '\\' || c < 0x20 ? '_' : static_cast<char>(c));
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out;
}

bool makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    for (size_t i = 1; i <= path.size(); ++i) {
        // Stops at each slash and at the end, so "/a/b" makes "/a" and then "/a/b". Starting at 1
        // avoids an empty prefix for the leading slash.
        if (i != path.size() && path[i] != '/') continue;
        std::string prefix = path.substr(0, i);
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) {
            platform::logPrintf(platform::LogPriority::Warn, "desktop", "cannot create folder %s", prefix.c_str());
            return false;
        }
    }
    struct stat st;
    // EEXIST is also reported when a plain file has the name, so only this test proves that a
    // folder is there.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string temporaryFolder() {
    std::string folder = withSlash(envOr("TMPDIR", "/tmp")) + "velmora-" + std::to_string(getuid());
    if (!makeFolders(folder, 0700)) return std::string();
    return folder + "/";
}

std::string albumFolder(const std::string& albumName) {
    std::string pictures = envOr("XDG_PICTURES_DIR", withSlash(homeFolder()) + "Pictures");
    std::string folder = withSlash(pictures) + safeComponent(albumName.empty() ? "Velmora" : albumName);
    return makeFolders(folder, 0755) ? folder : std::string();
}

std::string dataFolder(const std::string& sub) {
    std::string base = envOr("XDG_DATA_HOME", withSlash(homeFolder()) + ".local/share");
    std::string folder = withSlash(base) + "velmora";
    if (!sub.empty()) folder += "/" + safeComponent(sub);
    return makeFolders(folder, 0700) ? folder + "/" : std::string();
}

}  // namespace desktop
