// Tufts of the first pet from the resource pack, on real GL, in a running 768 × 1024
// scene: a hair layout (offset, so its space is not the screen's), two rider layers
// offset and scaled unlike it, and one finger handler that plays a salon tool: at
// each touch phase it calls the tool's care operation on every tuft, in list order,
// as the salon does, and keeps what the tufts answered.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/runtime/TouchDispatcher.h"
#include "tests/support/Near.h"
#include "tests/support/TouchDriver.h"

namespace platform {
class Node;
class Scene;
class Sprite;
}  // namespace platform

namespace caretest {

constexpr const char* kLongPicture = "haircut/model1/hairs/long/001.png";
constexpr const char* kAccessory = "haircut/toolbar/page5/bowPink.png";

// What a tool does to the tufts at one phase of the finger.
using Tool = std::function<void(platform::Touch*, platform::TouchPhase)>;

class CareFixture : public ::testing::Test, public platform::TouchDelegate {
protected:
    void SetUp() override;
    void TearDown() override;

    // A long, straight tuft of colour 1 as the salon makes it, root at `root` in the layout.
    Hair* makeTuft(float rotation = 0, const platform::Point& root = platform::Point(300, 500),
                   bool top = true);

    void useTool(Tool tool) { tool_ = std::move(tool); }
    // The salon's tools, calling the tufts as its touch handling does. Operations
    // that answer leave one entry per call in answers_ (true = it acted on that tuft).
    void useBlade(int kind);   // every move: hairCut on all, then endHairCut on all
    void useGrower();          // start and moves: hairGrow; end: endHairGrow
    void useComb(int kind);    // start: beginCombHair; moves: combHair; end: endCombHair
    void useCurler(int kind);  // start and moves: curlyHair; end: endCurlyHair
    void useStraightener();
    void useDye(int colorNo);
    void useShampoo();               // moves: addBubble
    void useShower(float halfSize);  // moves: showerMoving over a square round the finger
    void useDrier();                 // moves: hairDrier at the finger

    // Where a point of a tuft's own (unscaled) space shows on the screen.
    platform::Point onScreen(Hair* hair, const platform::Point& local) const;
    // The same point in the hair layout's space.
    platform::Point layoutPointOf(Hair* hair, const platform::Point& local) const;
    // A point at a fraction of the tuft's length, halfway across it.
    platform::Point along(Hair* hair, float fraction) const;
    // The finger in the hair layout's space.
    platform::Point inLayout(platform::Touch* touch) const;

    // One stroke: down at the first point, a move to each next one a frame apart, then
    // up at once (no frame runs after the last move, so its results stand as they were).
    void stroke(const std::vector<platform::Point>& points, float secondsBetween = 1.0f / 60);

    // What the layout holds besides the tufts: falling pieces and powder.
    std::vector<platform::Sprite*> pieces() const;
    std::vector<platform::Sprite*> powder() const;

    void step(float seconds) { touchtest::TouchDriver::step(seconds); }
    void run(float seconds) { touchtest::TouchDriver::run(seconds); }

    // ---- TouchDelegate: the finger handler
    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;
    void onTouchCancelled(platform::Touch* touch) override;

    std::unique_ptr<platform::AutoreleasePool> pool_;
    platform::ScopedLogCapture log_;
    platform::Scene* scene_ = nullptr;
    platform::Node* layout_ = nullptr;  // the tufts' parent
    platform::Node* front_ = nullptr;
    platform::Node* back_ = nullptr;
    platform::Rect hairRect_;
    HairInfo info_;
    std::vector<Hair*> tufts_;
    touchtest::TouchDriver touches_;

    // What the tufts answered, one entry per call, in tuft order.
    std::vector<std::vector<bool>> answers_;
    std::vector<bool> lastAnswers() const { return answers_.empty() ? std::vector<bool>() : answers_.back(); }
    void answerEach(const std::function<bool(Hair*)>& operation);

private:
    Tool tool_;
};

inline ::testing::AssertionResult near(const platform::Point& actual, const platform::Point& expected,
                                       float tolerance = 1e-2f) {
    return testsupport::near(actual, expected, tolerance);
}

}  // namespace caretest
