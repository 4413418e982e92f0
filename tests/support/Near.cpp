/*
 * Compares each axis or channel on its own, so a point may be off by the tolerance on both axes at
 * once and still pass.
 */
#include "tests/support/Near.h"

#include <cmath>
#include <cstdlib>

namespace testsupport {

::testing::AssertionResult near(const platform::Point& actual, const platform::Point& expected,
                                float tolerance) {
    // The bound is inclusive, and a NaN coordinate fails because comparing it answers false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x
                                         << ", " << expected.y << ") within " << tolerance;
}

::testing::AssertionResult near(const platform::Color4B& a, const platform::Color4B& e, int tolerance) {
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance && std::abs(a.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    // The channels are widened to int so that they print as numbers and not as characters.
    return ::testing::AssertionFailure()
           << "got (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
           << "), expected (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ", " << int(e.a)
           << ") within " << tolerance;
}

}  // namespace testsupport
