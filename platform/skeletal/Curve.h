// The easing between two keys of a timeline: straight, held until the next key, or
// a cubic Bézier from (0,0) to (1,1) through two control points, as key files give it.
#pragma once

namespace platform {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return Curve(); }
    static Curve stepped();
    // Control x values are kept inside [0, 1] so the curve stays a function of time.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    // The eased fraction for a time fraction p in [0, 1].
    float apply(float p) const;
};

}  // namespace platform
