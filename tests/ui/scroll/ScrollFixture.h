// Shared set-up of the scroll strip tests: a running scene on a 768 × 1024 design
// view (geometry only), the manual clock, coloured item pictures written once per
// process, the resource pack's page dots when the pack was built, strips of equal
// items, real touches through the touch dispatcher and fixed frame steps.
#pragma once

#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZLayer.h"
#include "ui/QZScrollLayer.h"

namespace scrolltest {

// "scroll/c0.png" … "scroll/c4.png": 180 × 80, red, green, blue, yellow, magenta.
const std::string& pictureFolder();
const char* itemPicture(int index);  // cycles through the five
// The generated pack's folder, or "" when the build made none.
std::string packFolder();

// Everything a strip reports, in order.
class Events : public platform::Ref {
public:
    void click(platform::Node* node, void*) { clicks.push_back(node->getTag()); }
    void pageChanged(platform::Node*, int current, int previous) { pages.emplace_back(current, previous); }
    void stopped(platform::Node*) { ++stops; }
    bool dragBegan(platform::Node* node, void* touch) {
        dragBegans.push_back(node->getTag());
        dragBeganHadTouch = touch != nullptr;
        return allowDrag;
    }
    void dragMoving(platform::Node*, void*) { ++dragMoves; }
    void dragEnded(platform::Node* node, void*) { dragEnds.push_back(node->getTag()); }
    void button(platform::Node* node, void*) { buttons.push_back(node->getTag()); }
    void listenTo(QZScrollLayer* strip);  // every callback above

    std::vector<int> clicks;
    std::vector<std::pair<int, int>> pages;
    int stops = 0;
    std::vector<int> dragBegans;
    bool dragBeganHadTouch = false;
    bool allowDrag = true;
    int dragMoves = 0;
    std::vector<int> dragEnds;
    std::vector<int> buttons;
};

struct StripOptions {
    int count = 6;
    float length = 200;  // each item's slot along the axis
    bool lazyLoad = false;
    bool clip = true;
    float spacing = 0;
    bool itemsDragOut = false;
    bool pageMode = true;
    bool selectOnClick = false;
};

class ScrollFixture : public ::testing::Test {
protected:
    // The window of every strip: 400 × 200 at (100, 300), two 200-point items a page.
    static platform::Rect window() { return platform::Rect(100, 300, 400, 200); }
    // The vertical window: 200 × 400 at (300, 100).
    static platform::Rect vwindow() { return platform::Rect(300, 100, 200, 400); }

    void SetUp() override;
    void TearDown() override;

    static platform::Director* director() { return platform::Director::getInstance(); }
    // Items are sprites anchored at their centre, across the window's middle.
    QZHScrollLayer* hstrip(const StripOptions& options = StripOptions());
    QZVScrollLayer* vstrip(const StripOptions& options = StripOptions());
    static QZScrollItemArray* items(int count, float width, float height, float x, float y);

    void step(float seconds);  // one frame, the clock moved on by the same amount
    void run(float seconds);   // frames of 1/60 s
    static void advanceMs(int64_t ms);

    platform::Touch* down(float x, float y, int id = 1);
    void move(platform::Touch* touch, float x, float y);
    void up(platform::Touch* touch);
    void tap(float x, float y);  // a short touch, 50 ms after the last one
    // Down, `steps` equal moves over `ms` milliseconds (no frames between), up.
    void drag(platform::Point from, platform::Point to, int steps, int64_t ms);

    std::unique_ptr<platform::AutoreleasePool> pool_;
    platform::Scene* scene_ = nullptr;
    QZLayer* host_ = nullptr;  // the strips' parent, at the origin
    Events* events_ = nullptr;
    touchtest::TouchDriver touches_;
};

}  // namespace scrolltest
