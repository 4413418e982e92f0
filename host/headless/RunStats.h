// What `velmora --headless --stats` prints at the end of a run: per-frame figures
// of the main thread (median and worst CPU time of update and of drawing, draw
// calls, and what ended the renderer's batches early in the frame of most draw
// calls), the textures alive and their memory, and the wall time from launch to
// the first frame drawn and to the first frame of the first real scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GLRenderer.h"

namespace platform {
class Scene;
}

namespace velmora_host {

class RunStats {
public:
    // Marks the launch; called as early as the program can.
    static void markLaunch();

    // After each frame stepped (drawn or not).
    void frameDone();
    std::string report() const;

private:
    std::vector<int64_t> update_, draw_;
    std::vector<unsigned> drawCalls_;
    platform::BatchBreaks busiestBreaks_;  // of the first frame with the most draw calls
    int64_t firstFrameMicros_ = -1;
    int64_t firstRealSceneMicros_ = -1;
    std::string realSceneName_;
    const platform::Scene* firstScene_ = nullptr;
};

}  // namespace velmora_host
