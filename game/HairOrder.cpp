// Directions and drawing order of a tuft.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "game/Hair.h"

namespace {

constexpr int64_t kOrderBase = 5000000;

// place + base / place: falls as the place grows, so within one half-turn tufts stack
// in the reverse order of their place. A place of 0 counts as 1.
int64_t quotientTerm(int place) {
    int divisor = place == 0 ? 1 : place;
    return static_cast<int64_t>(place) + kOrderBase / divisor;
}

int roundAwayFromZero(double value) {
    return static_cast<int>(value > 0 ? std::ceil(value) : std::floor(value));
}

}  // namespace

int Hair::getRotationIndex(float angle) {
    int best = 0;
    float bestDistance = 999;
    for (size_t i = 0; i < s_hairDegreesArray.size(); ++i) {
        float entry = s_hairDegreesArray[i];
        if (entry == 0 && angle > 180) entry = 360;
        float distance = std::fabs(angle - entry);
        if (distance < bestDistance) {  // a tie keeps the earlier, smaller angle
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Hair::rotateOneStep(float targetAngle, int direction) {
    const int n = static_cast<int>(s_hairDegreesArray.size());
    if (n == 0) return;
    int c = getRotationIndex(getRotation());
    int t = getRotationIndex(targetAngle);
    if (c == t) return;
    int d = t - c;
    // About a fifth of the remaining way along the shorter arc, at least one step.
    if (std::abs(d) <= n / 2) {
        c += roundAwayFromZero(d / 5.0);
    } else if (t > c) {
        c -= roundAwayFromZero((c + n - t) / 5.0);
        if (c < 0) c += n;
    } else {
        c += roundAwayFromZero((t + n - c) / 5.0);
        if (c >= n) c -= n;
    }
    float angle = s_hairDegreesArray[c];
    platform::Sprite::setRotation(angle);
    // The picture flips so that its curl follows the stroke on either half-turn.
    if (angle < 180) {
        setScaleY(direction == 1 ? -1.0f : 1.0f);
    } else {
        setScaleY(direction == 1 ? 1.0f : -1.0f);
    }
    normalHair();
}

int Hair::zOrderFor(float r, int defaultZOrderX, int defaultZOrderY) {
    int64_t yTerm = 0;
    if (r >= 0 && r <= 180) {
        yTerm = static_cast<int64_t>(defaultZOrderY) + kOrderBase;
    } else if (r > 180 && r <= 360) {
        yTerm = quotientTerm(defaultZOrderY);
    }
    int64_t xTerm = 0;
    if (r >= 90 && r <= 270) {
        xTerm = static_cast<int64_t>(defaultZOrderX) + kOrderBase;
    } else if ((r >= 0 && r < 90) || (r > 270 && r <= 360)) {
        xTerm = quotientTerm(defaultZOrderX);
    }
    float order = static_cast<float>(yTerm) + static_cast<float>(xTerm);
    // Places far outside any layout would not fit an int: they stop at its ends.
    if (order >= 2147483648.0f) return INT_MAX;
    if (order <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(order);
}

void Hair::resetHairZOrder() {
    setZOrder(rootMode_ ? 0 : zOrderFor(getRotation(), defaultZOrderX_, defaultZOrderY_));
}
