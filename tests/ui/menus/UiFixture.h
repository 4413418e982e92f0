// Shared set-up of the toolbar, popup menu and dialog tests: a running scene on a
// 768 × 1024 design view (geometry only, no GL), the generated resource pack on the
// file search path (tests skip without it), the manual clock, recorded sound, a
// recording host channel, and stored settings in a private file.
#pragma once

#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/host/HostChannel.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

class ZRPopupMenu;

namespace uitest {

// Every press a toolbar reports, in order, with the pressed node's tag.
class Presses : public platform::Ref {
public:
    void onPress(platform::Ref* sender);
    void onNodeEvent(platform::Node* node, void*);  // the toolkit's (node, data) handlers
    std::vector<int> tags;                          // -1 for a sender that is no node
    std::vector<platform::Node*> senders;
    std::vector<bool> openedAtPress;  // filled when `watched` is set
    ZRPopupMenu* watched = nullptr;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static platform::Director* director() { return platform::Director::getInstance(); }
    platform::Scene* scene() const { return scene_; }
    void step(float seconds);  // one frame, the clock moved on by the same amount
    void run(float seconds);   // frames of 1/60 s covering `seconds`

    platform::Touch* down(int id, float x, float y);
    void up(platform::Touch* touch);
    void tap(float x, float y);
    void tapNode(platform::Node* node);  // at the centre of its bounding box, in world space
    bool key(platform::KeypadKey which);
    size_t plays(const std::string& key) const;  // sound effects started with that key

    std::unique_ptr<platform::AutoreleasePool> pool_;
    platform::Scene* scene_ = nullptr;
    Presses* presses_ = nullptr;
    platform::RecordingAudioEngine audio_;
    platform::RecordingHostChannel host_;
    std::unique_ptr<platform::ScopedHostChannel> hostScope_;
    std::string settings_;
    touchtest::TouchDriver touches_;
    int nextTouchId_ = 1;
};

}  // namespace uitest
