// The random wait: a new duration at creation and at every start, drawn from the
// program's 48-bit generator in steps of 0.1 ms.
#include <climits>
#include <cmath>

#include "toolkit/QZActions.h"
#include "toolkit/QZUtils.h"

namespace {

constexpr double kStepsPerSecond = 10000;

}  // namespace

QZActionDelayTimeRandom::QZActionDelayTimeRandom(float minimum, float maximum)
    : platform::ActionInterval(minimum), minimum_(minimum), maximum_(maximum) {
    drawDuration();
}

QZActionDelayTimeRandom* QZActionDelayTimeRandom::create(float minimum, float maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) {
        qzLog("QZActionDelayTimeRandom::create", "bounds are not finite numbers");
        return nullptr;
    }
    auto* action = new QZActionDelayTimeRandom(minimum, maximum);
    action->autorelease();
    return action;
}

QZActionDelayTimeRandom* QZActionDelayTimeRandom::clone() const {
    return create(minimum_, maximum_);
}

void QZActionDelayTimeRandom::drawDuration() {
    // Truncated towards zero; an empty or inverted range waits the minimum, and a
    // range too wide for an int is drawn from the widest an int can count.
    const double steps = std::trunc((static_cast<double>(maximum_) - minimum_) * kStepsPerSecond);
    int n = 0;
    if (steps >= static_cast<double>(INT_MAX))
        n = INT_MAX;
    else if (steps > 0)
        n = static_cast<int>(steps);
    const int r = n > 0 ? QZUtils::randomInt(n) : 0;
    setDuration(static_cast<float>(minimum_ + r / kStepsPerSecond));
}

void QZActionDelayTimeRandom::startWithTarget(platform::Node* target) {
    drawDuration();
    platform::ActionInterval::startWithTarget(target);
}

void QZActionDelayTimeRandom::update(float) {}
