// Shared set-up of the label, menu and particle tests, on the rendering tests' one
// headless GL view and renderer: a node drawn into the view's frame and read
// back (first row at the top), and golden-image comparison against
// tests/golden/text/<name>.png with a per-channel tolerance. On a mismatch the
// actual picture and a diff are written to the working directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Color.h"
#include "tests/platform/render/RenderTestSupport.h"  // REQUIRE_GL, the shared renderer

namespace platform {
class Image;
class Node;
}  // namespace platform

namespace texttest {

// Draws the node with its own transform into a w × h frame cleared to `clear`
// (design size = frame size, one unit a pixel); answers an autoreleased image.
platform::Image* renderNode(platform::Node* node, int w, int h,
                            const platform::Color4F& clear = platform::Color4F(0, 0, 0, 1));

// With VELMORA_UPDATE_GOLDEN=1 the golden is (re)written instead.
::testing::AssertionResult matchesGolden(platform::Image* actual, const std::string& name, int tolerance);

// Sum of a channel over a rectangle of the image (x, y from the top left).
long channelSum(platform::Image* image, int channel, int x0, int y0, int x1, int y1);

// A scratch folder under the build tree for files a test makes.
std::string scratchDir(const std::string& name);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace texttest
