// Shared set-up of the snapshot layer tests: a running scene on a view without GL
// whose window and design size each test chooses, the manual clock, the resource
// pack on the file lookup's path, and real touches through the touch dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Selectors.h"

namespace platform {
class Node;
class Scene;
class Texture2D;
class Touch;
}  // namespace platform

class QZSprite;
class ZRSnapshotLayer;

namespace snapshottest {

// Every sender the layer's click callback saw, in order (their tags).
class ClickRecorder : public platform::Ref {
public:
    void clicked(platform::Ref* sender);
    std::vector<int> tags;
    std::vector<platform::Ref*> senders;
};

// A texture of w × h pixels with no GL behind it: only its sizes count here.
platform::Texture2D* sizedTexture(int w, int h);

class SnapshotFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A view of frame w × h pixels showing a design of dw × dh points (no border), and a
    // new running scene on it.
    void useWindow(float w, float h, float dw, float dh);
    // A layer in the scene with the game's five buttons, all laid out by the layer:
    // the close button scaled 1 and the four sharing buttons scaled 0.65 with their
    // pressed pictures, all at touch priority -200. The recorder listens.
    ZRSnapshotLayer* gameLayer();

    // Frames of 1/60 s covering `seconds`, the clock moved on with them.
    void run(float seconds);
    void tap(float x, float y);
    void tapNode(platform::Node* node);  // at the centre of its world bounding box

    platform::Scene* scene_ = nullptr;
    ClickRecorder* recorder_ = nullptr;

private:
    std::unique_ptr<platform::AutoreleasePool> pool_;
    int nextTouchId_ = 1;
};

}  // namespace snapshottest
