// Fingers and frames for the tests that touch: touches go through the director's
// real touch dispatcher, frames step the director and the manual clock together.
// The driver keeps every touch it made alive until it goes.
#pragma once

#include <vector>

namespace platform {
class Touch;
}

namespace touchtest {

class TouchDriver {
public:
    TouchDriver() = default;
    ~TouchDriver();
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    platform::Touch* down(int id, float x, float y);  // design points
    void move(platform::Touch* touch, float x, float y);
    void up(platform::Touch* touch);
    void cancel(platform::Touch* touch);
    void releaseTouches();  // forgets every touch made so far

    static void step(float seconds);  // one frame; the clock moves on by the same amount
    static void run(float seconds);   // frames of 1/60 s covering `seconds`

private:
    std::vector<platform::Touch*> held_;
};

}  // namespace touchtest
