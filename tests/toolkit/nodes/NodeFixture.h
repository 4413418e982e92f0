// Shared set-up of the node tests: a running scene on a 768 × 1024 design view
// (geometry only, no GL), the manual clock, and small pictures written once per
// process into a private folder that the file lookup searches, so the node classes
// load them by their game-style names ("pic/a.png", "base/none.png").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TouchDriver.h"

#include "platform/base/Clock.h"
#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZBase.h"

namespace platform {
class Texture2D;
}

namespace nodetest {

// The pictures the tests use, each a different size so the shown one can be told:
//   base/none.png 2×2, pic/a.png 10×20, pic/a_s.png 12×22, pic/a_d.png 14×24,
//   pic/b.png 16×8, ani/f001.png, ani/f002.png 4×4, tile/t.png 8×6, base/frameleft.png 4×4.
// Written on first use; answers the folder (ending with "/").
const std::string& pictureFolder();
// The cached texture of a picture (loads it when needed).
platform::Texture2D* textureOf(const char* name);

// Every event a node reports, by name, in order.
class Recorder : public platform::Ref {
public:
    void click(platform::Node*, void*) { log.push_back("Click"); }
    void touchEnded(platform::Node*, void*) { log.push_back("TouchEnded"); }
    void listenTo(QZBase* node);  // Click and TouchEnded
    int count(const char* name) const;
    std::vector<std::string> log;
};

class NodeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static platform::Director* director() { return platform::Director::getInstance(); }
    platform::Scene* scene() const { return scene_; }
    // One frame of `seconds`, the clock moved on by the same amount.
    void step(float seconds);
    // Frames of 1/60 s covering `seconds`.
    void run(float seconds);

    platform::Touch* down(int id, float x, float y);
    void move(platform::Touch* touch, float x, float y);
    void up(platform::Touch* touch);
    void tap(int id, float x, float y) { up(down(id, x, y)); }

    std::unique_ptr<platform::AutoreleasePool> pool_;
    platform::Scene* scene_ = nullptr;
    Recorder* recorder_ = nullptr;
    touchtest::TouchDriver touches_;
};

}  // namespace nodetest
