// A running scene on a 768 × 1024 design view with the manual clock, a tuft in it
// with its two rider layers, and scratch pictures written once per process: the tuft
// (200 × 40), "haircut/bubble.png", an accessory "acc/bow.png" and the water-drop
// emitter "particles/water.plist" (bursts of 0.4 s).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/support/Near.h"
#include "tests/support/TouchDriver.h"

namespace riderstest {

constexpr float kTuftWidth = 200, kTuftHeight = 40;
constexpr float kBowSize = 30;

const std::string& pictureFolder();  // ends with "/"

class RidersFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A tuft of the front layer, root at `root` in the scene, anchor (0, 0.5).
    Hair* makeTuft(float rotation, const platform::Point& root = platform::Point(384, 512));
    void step(float seconds) { touchtest::TouchDriver::step(seconds); }
    void run(float seconds) { touchtest::TouchDriver::run(seconds); }

    // Where a point of the tuft's own space shows in the front rider layer.
    platform::Point inLayer(Hair* hair, const platform::Point& inHair) const;

    std::unique_ptr<platform::AutoreleasePool> pool_;
    platform::ScopedLogCapture log_;
    platform::Scene* scene_ = nullptr;
    platform::Node* tufts_ = nullptr;  // the tufts' layer
    platform::Node* front_ = nullptr;  // rider layers, moved and scaled unlike the tufts
    platform::Node* back_ = nullptr;
    HairInfo info_;
    touchtest::TouchDriver touches_;
};

// Points and angles compared to a small fraction of a point.
inline ::testing::AssertionResult near(const platform::Point& actual, const platform::Point& expected,
                                       float tolerance = 1e-3f) {
    return testsupport::near(actual, expected, tolerance);
}

}  // namespace riderstest
