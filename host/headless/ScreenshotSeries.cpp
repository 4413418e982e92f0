/*
 * Picks the frames of a run to save and names their files, but writes no picture itself; prepare
 * makes the folder that the paths from pathFor lead into.
 */
#include "host/headless/ScreenshotSeries.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace velmora_host {

ScreenshotSeries::ScreenshotSeries(std::string folder, long every, long lastFrame)
    : folder_(std::move(folder)), every_(every), lastFrame_(lastFrame) {}

bool ScreenshotSeries::wants(long frame) const {
    if (!enabled() || frame < 1) return false;
    // With every_ 50 and lastFrame_ 120 this picks frames 50, 100 and 120. Testing every_ first
    // keeps the remainder from dividing by zero.
    return frame == lastFrame_ || (every_ >= 1 && frame % every_ == 0);
}

std::string ScreenshotSeries::pathFor(long frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return (std::filesystem::path(folder_) / name).string();
}

bool ScreenshotSeries::prepare() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_)) {
        platform::logPrintf(platform::LogPriority::Error, "velmora", "cannot make the screenshot folder %s",
                            folder_.c_str());
        return false;
    }
    return true;
}

}  // namespace velmora_host
