// The game on screens of every shape a player may have: the salon and show fixture
// on a view of the given frame size with the design resolution the game starts with,
// and the checks every control a player needs must pass there: its box lies inside the
// visible area, and a touch made of window pixels at its centre reaches it.
#pragma once

#include "tests/game/show/ShowFixture.h"

#include <ostream>
#include <string>

#include "platform/base/Geometry.h"

namespace platform {
class Image;
class Node;
}  // namespace platform

class Welcome;

namespace screentest {

struct Shape {
    const char* name;
    int width, height;  // pixels
};
inline void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

class ScreenFixture : public showtest::ShowFixture {
public:
    // The node's box in world space (design points).
    static platform::Rect worldBox(platform::Node* node);
    // Inside the visible area, and a finger put down on the window pixel under its
    // centre is claimed by it (then taken away again without pressing it). With
    // `wholeBox` false only its centre must be on screen (a tool bar item whose picture
    // bleeds over the bar's edge by design).
    void expectReachable(platform::Node* node, const std::string& what, bool wholeBox = true);
    void expectInsideVisible(const platform::Rect& box, const std::string& what);
    // A whole tap, made of window pixels, at the node's centre.
    void tapPixels(platform::Node* node);
    void tapWindowPixel(const platform::Point& pixel);  // origin top left
    // The running scene as this screen shows it, at a quarter of its pixels.
    platform::Image* quarterScreen();

protected:
    // Puts the screen in place and opens a new salon on it.
    void useScreen(const Shape& shape);
    // A new title scene replaces the running one, its play button popped in; null when
    // it cannot be made.
    Welcome* openTitleScene();

private:
    platform::Point toPixels(const platform::Point& design) const;
    int nextPixelTouchId_ = 500;
};

// The same, once for every shape of a table.
class ScreenTableFixture : public ScreenFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!IsSkipped()) useScreen(GetParam());
    }
};

}  // namespace screentest
