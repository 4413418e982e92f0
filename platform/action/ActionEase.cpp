/*
 * Wraps an interval action and bends its progress: update sends the progress through curveValue
 * and passes the result to the inner action, which does the visible work. curveValue settles the
 * two ends and unusable parameters first, then leaves the rest to the formulas in curveInside. The
 * wrapper owns a reference to the inner action and passes start and stop on to it, so the inner
 * one should not be run separately. The named classes at the end only choose a curve and go
 * through the same checked create functions.
 */
#include "platform/action/ActionEase.h"

#include <algorithm>
#include <cmath>

#include "platform/action/ActionTiming.h"
#include "platform/base/Geometry.h"
#include "platform/base/Log.h"

namespace platform {

using action_detail::autoreleased;

namespace {

// Stands in for an elastic period that is not a positive finite number.
constexpr float kDefaultPeriod = 0.3f;
// Makes the Back curves overshoot by about a tenth: BackIn dips to about -0.1 near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;

// Multiplies n times, so n = 0 gives 1 and a negative t keeps its sign for odd n.
float power(float t, int n) {
    float v = 1;
    for (int i = 0; i < n; ++i)
        v *= t;
    return v;
}

float powerIn(float t, int n) {
    return power(t, n);
}
float powerOut(float t, int n) {
    // powerIn turned around in both time and value: for n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
    return 1 - power(1 - t, n);
}
float powerInOut(float t, int n) {
    // The factor 2^(n-1) makes this half end at 0.5, where the other half begins. For n = 3, t =
    // 0.25 gives 4 * 0.015625 = 0.0625, and at t = 0.5 both formulas give 0.5.
    if (t < 0.5f) return power(2.0f, n - 1) * power(t, n);
    return 1 - power(2 - 2 * t, n) / 2;
}

float bounceOut(float t) {
    // Four arcs of one parabola, each meeting the next at height 1. Since 7.5625 is 2.75 squared,
    // this first arc reaches exactly 1 at t = 1 / 2.75.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // Moves t to the middle of the arc, its lowest point, where the value is the added 0.75.
        // At the arc's edges t is 0.5 / 2.75 away, which adds 0.25 and gives 1. The later arcs
        // work the same way with smaller widths and higher lows, so changing one constant alone
        // would cause a jump.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float safeSqrt(float v) {
    // Keeps the circle curves from giving NaN when rounding or a progress outside 0…1 makes the
    // argument negative. CircleIn at t = 1.1 takes the root of -0.21 as 0 and returns 1.
    return std::sqrt(std::max(v, 0.0f));
}

// The bare formulas, without protection: curveValue must already have handled t = 0 and t = 1 and
// replaced an unusable k. k is the exponent of the Rate curves and the period of the Elastic ones;
// p is read only by CubicBezier and must then hold four values.
float curveInside(EaseCurve curve, float t, float k, const float* p) {
    constexpr float halfPi = kPi / 2;
    switch (curve) {
        case EaseCurve::RateIn:
            return std::pow(t, k);
        case EaseCurve::RateOut:
            // The inverse function of RateIn: with k = 2, RateIn takes 0.5 to 0.25 and this takes
            // 0.25 back to 0.5.
            return std::pow(t, 1 / k);
        case EaseCurve::RateInOut:
            // Doubled so that each half spans one unit. With k = 2, t = 0.75 becomes 1.5 and gives
            // 1 - 0.5 * 0.25 = 0.875.
            t *= 2;
            return t < 1 ? 0.5f * std::pow(t, k) : 1 - 0.5f * std::pow(2 - t, k);
        case EaseCurve::SineIn:
            return 1 - std::cos(t * halfPi);
        case EaseCurve::SineOut:
            return std::sin(t * halfPi);
        case EaseCurve::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1);
        case EaseCurve::QuadIn:
            return powerIn(t, 2);
        case EaseCurve::QuadOut:
            return powerOut(t, 2);
        case EaseCurve::QuadInOut:
            return powerInOut(t, 2);
        case EaseCurve::CubicIn:
            return powerIn(t, 3);
        case EaseCurve::CubicOut:
            return powerOut(t, 3);
        case EaseCurve::CubicInOut:
            return powerInOut(t, 3);
        case EaseCurve::QuartIn:
            return powerIn(t, 4);
        case EaseCurve::QuartOut:
            return powerOut(t, 4);
        case EaseCurve::QuartInOut:
            return powerInOut(t, 4);
        case EaseCurve::QuintIn:
            return powerIn(t, 5);
        case EaseCurve::QuintOut:
            return powerOut(t, 5);
        case EaseCurve::QuintInOut:
            return powerInOut(t, 5);
        case EaseCurve::ExpoIn:
            // At t = 0 this would give 2^-10, about 0.001, instead of 0, which is why curveValue
            // answers the ends itself.
            return std::pow(2.0f, 10 * (t - 1));
        case EaseCurve::ExpoOut:
            return 1 - std::pow(2.0f, -10 * t);
        case EaseCurve::ExpoInOut:
            // The exponent is 0 at t = 0.5, so both halves give 0.5 there and join without a jump.
            return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * (2 * t - 1))
                            : 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
        case EaseCurve::CircleIn:
            // A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2.
            return 1 - safeSqrt(1 - t * t);
        case EaseCurve::CircleOut:
            return safeSqrt(1 - (t - 1) * (t - 1));
        case EaseCurve::CircleInOut:
            t *= 2;
            if (t < 1) return -0.5f * (safeSqrt(1 - t * t) - 1);
            // Shifts the second half to -1…0, so the same circle is used from its other side. t =
            // 0.7 becomes 1.4, then -0.6, and gives 0.5 * (0.8 + 1) = 0.9.
            t -= 2;
            return 0.5f * (safeSqrt(1 - t * t) + 1);
        case EaseCurve::ElasticIn: {
            // s is a quarter of the period. That shift makes the sine -1 at u = 0, so the swing,
            // which grows with the power of two, arrives at 1 when t = 1.
            const float s = k / 4, u = t - 1;
            return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / k);
        }
        case EaseCurve::ElasticOut: {
            const float s = k / 4;
            // The same quarter shift makes the sine -1 at t = 0, so the curve leaves from 0 and
            // then swings around 1 with shrinking height.
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / k) + 1;
        }
        case EaseCurve::ElasticInOut: {
            // u runs from -1 to 1, with the swing strongest in the middle. At u = 0 the wave is -1
            // and both branches give 0.5.
            const float s = k / 4, u = 2 * t - 1;
            const float wave = std::sin((u - s) * 2 * kPi / k);
            return u < 0 ? -0.5f * std::pow(2.0f, 10 * u) * wave : 0.5f * std::pow(2.0f, -10 * u) * wave + 1;
        }
        case EaseCurve::BackIn:
            // Negative until t is about 0.63, so the inner action first moves backwards.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case EaseCurve::BackOut: {
            const float u = t - 1;
            // BackIn turned around: it passes 1 by about 0.1 before it settles.
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case EaseCurve::BackInOut: {
            // Each half is scaled by 0.5, which would halve the overshoot as well; the larger s,
            // about 2.59, brings it back to about 0.1.
            const float s = kBackOvershoot * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * t * t * ((s + 1) * t - s);
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case EaseCurve::BounceIn:
            return 1 - bounceOut(1 - t);
        case EaseCurve::BounceOut:
            return bounceOut(t);
        case EaseCurve::BounceInOut:
            // Each half is a whole bounce at half height. At t = 0.25, bounceOut(0.5) is 0.765625,
            // so the result is about 0.117.
            return t < 0.5f ? 0.5f * (1 - bounceOut(1 - 2 * t)) : 0.5f * bounceOut(2 * t - 1) + 0.5f;
        case EaseCurve::CubicBezier: {
            const float u = 1 - t;
            // The four values are heights only: t is the Bézier parameter itself, so there is no
            // separate time axis to solve for.
            return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
        }
    }
    // A curve value without a case leaves the progress unchanged.
    return t;
}

// Picks the curve for a reversed action. To retrace the eased motion, f(t) has to become 1 - f(1 -
// t), which turns QuadIn into QuadOut, for example. The in-out curves are symmetric about their
// middle and so stay as they are. A new in/out pair needs a case in both directions, or the
// default returns it unmirrored.
EaseCurve mirrored(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::RateIn:
            return EaseCurve::RateOut;
        case EaseCurve::RateOut:
            return EaseCurve::RateIn;
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::QuadIn:
            return EaseCurve::QuadOut;
        case EaseCurve::QuadOut:
            return EaseCurve::QuadIn;
        case EaseCurve::CubicIn:
            return EaseCurve::CubicOut;
        case EaseCurve::CubicOut:
            return EaseCurve::CubicIn;
        case EaseCurve::QuartIn:
            return EaseCurve::QuartOut;
        case EaseCurve::QuartOut:
            return EaseCurve::QuartIn;
        case EaseCurve::QuintIn:
            return EaseCurve::QuintOut;
        case EaseCurve::QuintOut:
            return EaseCurve::QuintIn;
        case EaseCurve::ExpoIn:
            return EaseCurve::ExpoOut;
        case EaseCurve::ExpoOut:
            return EaseCurve::ExpoIn;
        case EaseCurve::CircleIn:
            return EaseCurve::CircleOut;
        case EaseCurve::CircleOut:
            return EaseCurve::CircleIn;
        case EaseCurve::ElasticIn:
            return EaseCurve::ElasticOut;
        case EaseCurve::ElasticOut:
            return EaseCurve::ElasticIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        default:
            return curve;  // the in-out curves and the Bézier (handled by its values)
    }
}

bool usesRate(EaseCurve c) {
    return c == EaseCurve::RateIn || c == EaseCurve::RateOut || c == EaseCurve::RateInOut;
}

bool usesPeriod(EaseCurve c) {
    return c == EaseCurve::ElasticIn || c == EaseCurve::ElasticOut || c == EaseCurve::ElasticInOut;
}

}  // namespace

float ActionEase::curveValue(EaseCurve curve, float t, float parameter, const float* bezier) {
    // Evenly spaced values make the cubic a straight line, f(t) = t, used when the caller passes
    // no values.
    static const float kLinearBezier[4] = {0, 1.0f / 3, 2.0f / 3, 1};
    const float* p = bezier ? bezier : kLinearBezier;
    if (curve == EaseCurve::CubicBezier) {
        // A Bézier begins and ends on its own outer values, which need not be 0 and 1, so it
        // cannot share the fixed ends below.
        if (t == 0) return p[0];
        if (t == 1) return p[3];
    } else {
        // The formulas reach their ends only approximately (the elastic ones not
        // at all); the ends are pinned so an eased action ends on its exact value.
        if (t == 0) return 0;
        if (t == 1) return 1;
    }
    float k = parameter;
    // Written as a negated test so that NaN, which fails every comparison, is replaced too. A rate
    // of 1 makes these curves linear.
    if (usesRate(curve) && !(k > 0 && std::isfinite(k))) k = 1;
    if (usesPeriod(curve) && !(k > 0 && std::isfinite(k))) k = kDefaultPeriod;
    const float v = curveInside(curve, t, k, p);
    return std::isfinite(v) ? v : t;  // a rate curve fed a negative progress, say
}

ActionEase* ActionEase::create(ActionInterval* action, EaseCurve curve, float parameter) {
    if (!action_detail::checkPresent(action, "ActionEase::create", "action")) return nullptr;
    // A bad rate is refused, while a bad period below is quietly replaced by the default.
    if (usesRate(curve) && !(std::isfinite(parameter) && parameter > 0)) {
        PLATFORM_LOG_ERROR("ActionEase::create: rate %f is not a positive number",
                           static_cast<double>(parameter));
        return nullptr;
    }
    if (usesPeriod(curve) && !(std::isfinite(parameter) && parameter > 0)) parameter = kDefaultPeriod;
    // There are no control values to take here, so the curve becomes the straight line.
    if (curve == EaseCurve::CubicBezier) return createBezier(action, 0, 1.0f / 3, 2.0f / 3, 1);
    return autoreleased(new ActionEase(action, curve, parameter, nullptr));
}

ActionEase* ActionEase::createBezier(ActionInterval* action, float p0, float p1, float p2, float p3) {
    if (!action_detail::checkPresent(action, "ActionEase::createBezier", "action")) return nullptr;
    const float values[4] = {p0, p1, p2, p3};
    // Only finiteness is required: the values may lie outside 0…1 or run downwards.
    for (float v : values)
        if (!action_detail::checkFinite(v, "ActionEase::createBezier", "control value")) return nullptr;
    return autoreleased(new ActionEase(action, EaseCurve::CubicBezier, 0, values));
}

// Reads action at once, so callers must have ruled out null. bezier is either null or four floats,
// which are copied, so a caller's local array is enough.
ActionEase::ActionEase(ActionInterval* action, EaseCurve curve, float parameter, const float* bezier)
    : ActionInterval(action->getDuration()), inner_(action), curve_(curve), parameter_(parameter) {
    inner_->retain();
    if (bezier) std::copy(bezier, bezier + 4, bezier_);
}

ActionEase::~ActionEase() {
    inner_->release();
}

ActionEase* ActionEase::clone() const {
    // The inner action is cloned too, so the two wrappers do not share a target or running state.
    return autoreleased(new ActionEase(inner_->clone(), curve_, parameter_, bezier_));
}

ActionEase* ActionEase::reverse() const {
    // The inner action decides whether a reverse exists; its null is passed on after the log line.
    ActionInterval* r = inner_->reverse();
    if (!r) {
        PLATFORM_LOG_ERROR("ActionEase::reverse: the eased action cannot be reversed");
        return nullptr;
    }
    if (curve_ == EaseCurve::CubicBezier) {
        // Played backwards, f(t) becomes 1 - f(1 - t): reverse and mirror the values.
        const float values[4] = {1 - bezier_[3], 1 - bezier_[2], 1 - bezier_[1], 1 - bezier_[0]};
        // For example, 0, 0.1, 0.5, 1 becomes 0, 0.5, 0.9, 1.
        return autoreleased(new ActionEase(r, curve_, parameter_, values));
    }
    return autoreleased(new ActionEase(r, mirrored(curve_), parameter_, nullptr));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
    duration_ = inner_->getDuration();  // the start may have chosen a new one
}

void ActionEase::stop() {
    // The inner action stops first, while the wrapper still has its target.
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float progress) {
    // Back, Elastic and Bézier curves can send values below 0 or above 1, so the inner update has
    // to cope with them. Only update is passed on: the wrapper keeps the time, and the inner
    // action's own step is not used.
    inner_->update(curveValue(curve_, progress, parameter_, bezier_));
}

// ---- the named curves

ActionEase* EaseIn::create(ActionInterval* a, float rate) {
    // A rate above 1 starts slowly, 1 is linear, and zero, negative or non-finite rates give null.
    return ActionEase::create(a, EaseCurve::RateIn, rate);
}
ActionEase* EaseOut::create(ActionInterval* a, float rate) {
    return ActionEase::create(a, EaseCurve::RateOut, rate);
}
ActionEase* EaseInOut::create(ActionInterval* a, float rate) {
    return ActionEase::create(a, EaseCurve::RateInOut, rate);
}
ActionEase* EaseSineIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::SineIn);
}
ActionEase* EaseSineOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::SineOut);
}
ActionEase* EaseSineInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::SineInOut);
}
ActionEase* EaseQuadIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuadIn);
}
ActionEase* EaseQuadOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuadOut);
}
ActionEase* EaseQuadInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuadInOut);
}
ActionEase* EaseCubicIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::CubicIn);
}
ActionEase* EaseCubicOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::CubicOut);
}
ActionEase* EaseCubicInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::CubicInOut);
}
ActionEase* EaseQuartIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuartIn);
}
ActionEase* EaseQuartOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuartOut);
}
ActionEase* EaseQuartInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuartInOut);
}
ActionEase* EaseQuintIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuintIn);
}
ActionEase* EaseQuintOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuintOut);
}
ActionEase* EaseQuintInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::QuintInOut);
}
ActionEase* EaseExpoIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::ExpoIn);
}
ActionEase* EaseExpoOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::ExpoOut);
}
ActionEase* EaseExpoInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::ExpoInOut);
}
ActionEase* EaseCircleIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::CircleIn);
}
ActionEase* EaseCircleOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::CircleOut);
}
ActionEase* EaseCircleInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::CircleInOut);
}
ActionEase* EaseElasticIn::create(ActionInterval* a, float period) {
    // An unusable period still gives an action, with the default period.
    return ActionEase::create(a, EaseCurve::ElasticIn, period);
}
ActionEase* EaseElasticOut::create(ActionInterval* a, float period) {
    return ActionEase::create(a, EaseCurve::ElasticOut, period);
}
ActionEase* EaseElasticInOut::create(ActionInterval* a, float period) {
    return ActionEase::create(a, EaseCurve::ElasticInOut, period);
}
ActionEase* EaseBackIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::BackIn);
}
ActionEase* EaseBackOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::BackOut);
}
ActionEase* EaseBackInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::BackInOut);
}
ActionEase* EaseBounceIn::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::BounceIn);
}
ActionEase* EaseBounceOut::create(ActionInterval* a) {
    // Reaches the end value three times before the finish, at about 0.36, 0.73 and 0.91 of the
    // time, and never passes it.
    return ActionEase::create(a, EaseCurve::BounceOut);
}
ActionEase* EaseBounceInOut::create(ActionInterval* a) {
    return ActionEase::create(a, EaseCurve::BounceInOut);
}
ActionEase* EaseBezier::create(ActionInterval* a, float p0, float p1, float p2, float p3) {
    // The values are heights at the start, two control points and the end; a p3 other than 1
    // leaves the inner action short of or beyond its end.
    return ActionEase::createBezier(a, p0, p1, p2, p3);
}

}  // namespace platform
