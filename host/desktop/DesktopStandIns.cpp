/*
 * Blends an overlay picture onto a generated gradient and saves it as a JPEG, or copies a picture
 * and puts a JSON note beside it. Both entry points take the same course: refuse an empty folder
 * or unreadable input, make a fresh path, write, and return that path. Each failure logs a warning
 * and returns an empty string, so callers need only test for that.
 */
#include "host/desktop/DesktopStandIns.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "host/desktop/DesktopServices.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"

namespace desktop {

namespace {
// A soft studio wall, lighter at the top: plain enough to show the pet, not a black hole.
platform::Color4B backdropAt(int y, int height) {
    // Runs from 0 in the first row to 1 in the last; a single-row picture would otherwise divide
    // by zero.
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
    auto mix = [t](int top, int bottom) {
        // Adding a half before the cut rounds to nearest: red midway is 236 - 20 + 0.5 = 216.5,
        // stored as 216.
        return static_cast<uint8_t>(static_cast<float>(top) + (static_cast<float>(bottom - top)) * t + 0.5f);
    };
    return platform::Color4B(mix(236, 196), mix(230, 214), mix(250, 238), 255);
}

// The process id keeps concurrent runs apart and the atomic counter keeps calls within one run
// apart: "out", "upload" and ".png" in process 412 first give "out/upload-412-0.png".
std::string uniqueName(const std::string& folder, const std::string& stem, const std::string& extension) {
    static std::atomic<unsigned> counter{0};
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + stem + "-" + std::to_string(getpid()) +
           "-" + std::to_string(counter++) + extension;
}

// Keeps the dot, and ignores one that belongs to a folder: "x/p.png" gives ".png", "a.b/c" gives
// "".
std::string extensionOf(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}
}  // namespace

std::string composeCameraOverlayStandIn(const std::string& overlayPath, const std::string& folder) {
    platform::Image overlay;
    if (folder.empty() || !overlay.initWithImageFile(overlayPath, /*premultiply=*/true)) {
        platform::logPrintf(platform::LogPriority::Warn, "desktop",
                            "camera overlay stand-in: the overlay %s cannot be read", overlayPath.c_str());
        return std::string();
    }
    const int width = overlay.getWidth(), height = overlay.getHeight();
    platform::Image photo;
    photo.initWithColor(width, height, platform::Color4B(0, 0, 0, 255), /*premultiplied=*/true);
    const uint8_t* in = overlay.getData();
    uint8_t* out = photo.getData();
    for (int y = 0; y < height; ++y) {
        const platform::Color4B wall = backdropAt(y, height);
        const uint8_t ground[3] = {wall.r, wall.g, wall.b};
        for (int x = 0; x < width; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // With alpha 128, a premultiplied 100 over ground 236 gives 100 + (236 * 127 + 127) /
            // 255 = 218. The added 127 rounds the division, and the cap stops a colour brighter
            // than its alpha from wrapping round.
            const unsigned alpha = in[i + 3];
            // Premultiplied "over": the pet's colour plus what its transparency lets through.
            for (int c = 0; c < 3; ++c)
                out[i + c] = static_cast<uint8_t>(std::min(255u, in[i + c] + (ground[c] * (255 - alpha) + 127) / 255));
            out[i + 3] = 255;
        }
    }
    std::string path = uniqueName(folder, "camera-overlay-stand-in", ".jpg");
    if (!photo.saveToJPEG(path)) {
        platform::logPrintf(platform::LogPriority::Warn, "desktop", "camera overlay stand-in: cannot write %s",
                            path.c_str());
        return std::string();
    }
    return path;
}

std::string keepSocialUploadStandIn(const std::string& picturePath, const std::string& appId,
                                    const std::string& message, const std::string& folder) {
    platform::FileUtils* files = platform::FileUtils::getInstance();
    std::vector<uint8_t> bytes;
    if (folder.empty() || !files->getFileData(picturePath, bytes) || bytes.empty()) {
        platform::logPrintf(platform::LogPriority::Warn, "desktop",
                            "social upload stand-in: the photo %s cannot be read", picturePath.c_str());
        return std::string();
    }
    // The bytes are copied unchanged, so the copy keeps the source's extension.
    std::string path = uniqueName(folder, "upload", extensionOf(picturePath));
    std::string note = "{\"standIn\":\"no social network on a desktop: the photo was kept here\",\"appId\":" +
                       jsonQuoted(appId) + ",\"message\":" + jsonQuoted(message) + "}\n";
    std::vector<uint8_t> noteBytes(note.begin(), note.end());
    // The picture goes first: if it fails, no note is attempted.
    if (!files->writeFileAtomically(path, bytes) || !files->writeFileAtomically(path + ".json", noteBytes)) {
        platform::logPrintf(platform::LogPriority::Warn, "desktop", "social upload stand-in: cannot keep %s",
                            path.c_str());
        return std::string();
    }
    return path;
}

}  // namespace desktop
