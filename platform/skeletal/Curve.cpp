#include "platform/skeletal/Curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// One coordinate of the cubic Bézier from 0 to 1 with inner control values c1, c2.
float bezierAt(float t, float c1, float c2) {
    float u = 1 - t;
    return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
}

// Its derivative in t.
float bezierSlope(float t, float c1, float c2) {
    float u = 1 - t;
    return 3 * u * u * c1 + 6 * u * t * (c2 - c1) + 3 * t * t * (1 - c2);
}
}  // namespace

Curve Curve::stepped() {
    Curve c;
    c.kind = Kind::Stepped;
    return c;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind = Kind::Bezier;
    c.cx1 = std::clamp(cx1, 0.0f, 1.0f);
    c.cy1 = cy1;
    c.cx2 = std::clamp(cx2, 0.0f, 1.0f);
    c.cy2 = cy2;
    return c;
}

float Curve::apply(float p) const {
    p = std::clamp(p, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear:
            return p;
        case Kind::Stepped:
            return p >= 1 ? 1 : 0;
        case Kind::Bezier:
            break;
    }
    if (p <= 0 || p >= 1) return p;  // the ends are exact
    // x(t) rises monotonically with control x values in [0, 1]: find the t where it
    // reaches p (Newton's steps from t = p converge in a few steps on the usual
    // easing shapes; halving is the sure fallback), then read y there.
    float t = p;
    for (int i = 0; i < 6; ++i) {
        float error = bezierAt(t, cx1, cx2) - p;
        if (std::fabs(error) < 1e-6f) return bezierAt(t, cy1, cy2);
        float slope = bezierSlope(t, cx1, cx2);
        if (std::fabs(slope) < 1e-4f) break;
        t -= error / slope;
        if (t < 0 || t > 1) break;
    }
    float low = 0, high = 1;
    for (int i = 0; i < 30; ++i) {
        float mid = (low + high) / 2;
        if (bezierAt(mid, cx1, cx2) < p) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return bezierAt((low + high) / 2, cy1, cy2);
}

}  // namespace platform
