// Closeness checks for test expectations: points within a distance on each axis and
// colours within a step on each channel, with both values in the failure message.
#pragma once

#include <gtest/gtest.h>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

namespace testsupport {

::testing::AssertionResult near(const platform::Point& actual, const platform::Point& expected,
                                float tolerance);
::testing::AssertionResult near(const platform::Color4B& actual, const platform::Color4B& expected,
                                int tolerance);

}  // namespace testsupport
