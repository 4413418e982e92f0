// Shared set-up of the rendering tests: one headless GL view and renderer for the
// whole test program, small generated pictures, scenes drawn into render
// textures, and golden-image comparison with a per-channel tolerance that writes
// <name>.actual.png and <name>.diff.png into the working directory on failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Color.h"

namespace platform {
class EGLHeadlessView;
class GLRenderer;
class Image;
class Node;
class Texture2D;
}  // namespace platform

namespace rendertest {

// Null (and the test skipped by the caller) only when GL cannot start here.
platform::EGLHeadlessView* view();
platform::GLRenderer* renderer();

// Skips the calling test when GL is unavailable.
#define REQUIRE_GL()                                                     \
    do {                                                                 \
        if (!::rendertest::renderer()) GTEST_SKIP() << "no headless GL"; \
    } while (0)

// A w × h texture of four quadrants: top left red, top right green, bottom left
// blue, bottom right white (opaque), so orientation mistakes show.
platform::Texture2D* quadrantTexture(int w = 16, int h = 16);
// One colour, given straight (not premultiplied).
platform::Texture2D* solidTexture(const platform::Color4B& straight, int w = 8, int h = 8);

// Draws the node (with its own transform) into a new w × h render texture cleared
// to `clear`, and answers the content as an image, first row at the top (autoreleased).
platform::Image* renderToImage(platform::Node* node, int w, int h,
                               const platform::Color4F& clear = platform::Color4F(0, 0, 0, 0));

// The 768 × 1024 design scene drawn at a quarter of its size into 192 × 256 pixels,
// its anchor and position at the origin; its scale is 1 again afterwards.
platform::Image* quarterShot(platform::Node* scene,
                             const platform::Color4F& clear = platform::Color4F(0, 0, 0, 1));

// Compares with tests/golden/<name>.png. With VELMORA_UPDATE_GOLDEN=1 the golden is (re)written.
::testing::AssertionResult matchesGolden(platform::Image* actual, const std::string& name, int tolerance);

}  // namespace rendertest
