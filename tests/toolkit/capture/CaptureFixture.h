// Shared set-up of the capture tests: one headless GL surface of 320 × 512 pixels
// for the whole program with the 768 × 1024 design on it (no border: half a pixel
// a point, the visible rectangle 640 × 1024 points from (64, 0)), a recording host
// that names a fresh temporary folder and album folder, and no capture held.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/host/HostChannel.h"
#include "tests/support/Near.h"

namespace platform {
class Image;
class Node;
class Scene;
}  // namespace platform

namespace capturetest {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 512;

// A design-sized scene: red everywhere, a 64-point green square at the visible
// rectangle's bottom-left corner, a blue one at its top-right corner and a white
// one in the left margin, which the screen does not show.
platform::Node* markedScene();

// The colour at a fraction of the picture (0,0 top left … 1,1 bottom right).
platform::Color4B colourAt(const platform::Image* image, float fx, float fy);
inline ::testing::AssertionResult near(const platform::Color4B& actual, const platform::Color4B& expected,
                                       int tolerance = 3) {
    return testsupport::near(actual, expected, tolerance);
}

// Compares with tests/golden/capture/<name>.png; VELMORA_UPDATE_GOLDEN=1 (re)writes it. On a
// mismatch <name>.actual.png is written into the working folder.
::testing::AssertionResult matchesGolden(platform::Image* actual, const std::string& name, int tolerance);

// One frame of the scene as the screen shows it (320 × 512 pixels, top row first,
// autoreleased); the director is reset (its pool drained: retain what must live on)
// and keeps the same surface.
platform::Image* drawFrame(platform::Scene* scene);

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Every name in the folder (temporary files included).
std::vector<std::string> folderNames(const std::string& folder);

}  // namespace capturetest

class CaptureTest : public ::testing::Test {
protected:
    using Call = platform::RecordingHostChannel::Call;
    using Kind = platform::RecordingHostChannel::Kind;

    static bool glAvailable();
    void SetUp() override;
    void TearDown() override;

    std::string dir_;       // the host's temporary folder, without the trailing "/"
    std::string albumDir_;  // what the host answers for the album
    platform::RecordingHostChannel host_;
    platform::ScopedHostChannel scope_{&host_};
    platform::AutoreleasePool pool_;
};

#define REQUIRE_CAPTURE_GL()                                               \
    do {                                                                   \
        if (!CaptureTest::glAvailable()) GTEST_SKIP() << "no headless GL"; \
    } while (0)
