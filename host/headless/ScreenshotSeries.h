// A few screenshots across a headless run, for looking at a session afterwards:
// one every so many frames and one of the last frame, each named by its frame
// ("frame-000120.png") in one folder.
#pragma once

#include <string>

namespace velmora_host {

class ScreenshotSeries {
public:
    // No folder: no series. `every` below 1 takes only the last frame.
    ScreenshotSeries(std::string folder, long every, long lastFrame);

    bool enabled() const { return !folder_.empty(); }
    // Frames count from 1 (the first frame drawn). True for every multiple of `every` and the last.
    bool wants(long frame) const;
    // The file of one frame inside the folder.
    std::string pathFor(long frame) const;
    // Makes the folder (and its parents); false with a log line when it cannot be made.
    bool prepare() const;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    long every_;
    long lastFrame_;
};

}  // namespace velmora_host
