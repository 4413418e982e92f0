/*
 * Gathers CPU times and draw calls frame by frame, together with two start-up times counted from a
 * launch mark, and condenses them into one line of text. frameDone reads the director's figures
 * for the last frame, so it belongs after each frame, once. The report works from the stored
 * samples, except for the texture figures, which are those at the moment it is asked for.
 */
#include "host/headless/RunStats.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"

namespace velmora_host {

namespace {

// The monotonic clock keeps a change of the system's date from bending the differences taken from
// it.
int64_t wallMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The local static is filled by the first call and then stays, so it works during static
// initialisation in whatever order, and later calls cannot move the launch.
int64_t& launchMicros() {
    static int64_t launch = wallMicros();
    return launch;
}

// Launch as the first static initialiser of the program sees it (the dynamic
// loader's own few milliseconds come before).
struct LaunchMark {
    LaunchMark() { launchMicros(); }
} g_launchMark;

// Takes a copy because nth_element reorders it. An even count gives the upper middle: {1, 2, 3, 4}
// picks index 2, so 3.
template <class T>
T median(std::vector<T> values) {
    if (values.empty()) return T();
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <class T>
T worst(const std::vector<T>& values) {
    return values.empty() ? T() : *std::max_element(values.begin(), values.end());
}

std::string ms(int64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", static_cast<double>(micros) / 1000.0);
    return text;
}

}  // namespace

void RunStats::markLaunch() {
    launchMicros();
}

void RunStats::frameDone() {
    platform::Director* director = platform::Director::getInstance();
    update_.push_back(director->getLastUpdateCpuMicros());
    draw_.push_back(director->getLastDrawCpuMicros());
    const unsigned drawCalls = director->getLastFrameDrawCalls();
    // Compared before this frame is added, or it could never exceed the worst. A tie keeps the
    // breaks of the earlier frame.
    if (drawCalls > worst(drawCalls_)) {
        platform::GLRenderer* gl = platform::GLRenderer::from(director->getRenderer());
        busiestBreaks_ = gl ? gl->getBatchBreaks() : platform::BatchBreaks();
    }
    drawCalls_.push_back(drawCalls);
    const int64_t now = wallMicros() - launchMicros();
    if (firstFrameMicros_ < 0) firstFrameMicros_ = now;
    // The first real scene: the first one running, after the one the game started
    // with, that is not a transition between two.
    const platform::Scene* running = director->getRunningScene();
    if (!firstScene_) firstScene_ = running;
    if (firstRealSceneMicros_ < 0 && running && running != firstScene_ &&
        !dynamic_cast<const platform::TransitionScene*>(running)) {
        firstRealSceneMicros_ = now;
        // The child is named first: typeid of an expression would evaluate it a second time.
        const platform::Node* content = running->getChildrenCount() ? running->getChildren()[0] : nullptr;
        // The spelling of name() is up to the compiler, so it suits reading rather than comparing
        // between builds.
        realSceneName_ = content ? typeid(*content).name() : "scene";
    }
}

std::string RunStats::report() const {
    char text[768];
    const platform::BatchBreaks& b = busiestBreaks_;
    // The strings from ms() are temporaries that live until the whole call ends, so their c_str()
    // pointers stay valid while snprintf reads them. Without frames the medians and worsts print
    // as zero.
    std::snprintf(text, sizeof text,
                  "stats: %zu frames; update CPU median %s, worst %s; draw CPU median %s, worst %s; "
                  "draw calls median %u, worst %u (batches ended early there: %u for a texture, %u for a "
                  "program, %u for a blend, %u flushed); %zu textures, %.1f MiB; launch to first frame %s; "
                  "launch to the first frame of the first real scene %s",
                  update_.size(), ms(median(update_)).c_str(), ms(worst(update_)).c_str(),
                  ms(median(draw_)).c_str(), ms(worst(draw_)).c_str(), median(drawCalls_), worst(drawCalls_),
                  b.texture, b.program, b.blend, b.forced, platform::Texture2D::liveCount(),
                  static_cast<double>(platform::Texture2D::liveBytes()) / (1024.0 * 1024.0),
                  firstFrameMicros_ < 0 ? "-" : ms(firstFrameMicros_).c_str(),
                  firstRealSceneMicros_ < 0 ? "(not reached)" : ms(firstRealSceneMicros_).c_str());
    return text;
}

}  // namespace velmora_host
