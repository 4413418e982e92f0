/*
 * Plays touches and time into the running director. A touch from down is handed back to move, up
 * or cancel, which dispatch the next phase for the same object. held_ owns one reference to each
 * touch, and ending a touch does not give it back.
 */
#include "tests/support/TouchDriver.h"

#include <cstdint>

#include "platform/base/Clock.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"

using namespace platform;

namespace touchtest {

namespace {
TouchDispatcher* dispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
}  // namespace

TouchDriver::~TouchDriver() {
    releaseTouches();
}

void TouchDriver::releaseTouches() {
    // Pointers that down returned must not be used after this, as the driver's reference may have
    // been the last.
    for (Touch* t : held_)
        t->release();
    held_.clear();
}

Touch* TouchDriver::down(int id, float x, float y) {
    Touch* t = Touch::create(id, Point(x, y));
    t->retain();
    held_.push_back(t);
    dispatcher()->dispatch(TouchPhase::Began, {t});
    return t;
}

void TouchDriver::move(Touch* touch, float x, float y) {
    // The position changes before the dispatch, so listeners already see the new point.
    touch->moveTo(Point(x, y));
    dispatcher()->dispatch(TouchPhase::Moved, {touch});
}

void TouchDriver::up(Touch* touch) {
    dispatcher()->dispatch(TouchPhase::Ended, {touch});
}

void TouchDriver::cancel(Touch* touch) {
    dispatcher()->dispatch(TouchPhase::Cancelled, {touch});
}

void TouchDriver::step(float seconds) {
    // The clock moves first, so code run by the frame reads the new time. Fractions of a
    // microsecond are cut: 1/60 s advances it by 16666.
    Clock::advanceMicros(static_cast<int64_t>(seconds * 1e6f));
    Director::getInstance()->stepFrame(seconds);
}

void TouchDriver::run(float seconds) {
    const float frame = 1.0f / 60;
    // A part of a frame counts as a whole one: 0.02 s runs two frames, and 0 runs none.
    for (float t = 0; t < seconds; t += frame)
        step(frame);
}

}  // namespace touchtest
