// Golden-image comparison for the tests that draw: a picture against
// tests/golden/<name>.png with a per-channel tolerance. On a mismatch the actual
// picture and a diff (red where a pixel is beyond the tolerance) are written into the
// working directory as <name>.actual.png and <name>.diff.png ('/' becomes '_').
// With VELMORA_UPDATE_GOLDEN=1 the golden is (re)written instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace platform {
class Image;
}

namespace goldentest {

::testing::AssertionResult matchesGolden(platform::Image* actual, const std::string& name, int tolerance);

}  // namespace goldentest
