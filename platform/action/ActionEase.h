// Easing: an interval action run with its progress bent by a curve. One class
// carries every curve (rate curves, sine, quad, cubic, quart, quint, expo, circle,
// elastic, back, bounce — in, out, in-out — and a cubic Bézier over four control
// values as timelines use); the named classes below only pick the curve.
#pragma once

#include "platform/action/ActionInterval.h"

namespace platform {

enum class EaseCurve {
    RateIn,
    RateOut,
    RateInOut,  // t^rate and its mirrors
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,  // parameter: the period
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    CubicBezier,  // value = cubic Bézier of the four control values at t
};

class ActionEase : public ActionInterval {
public:
    // `parameter` is the rate of the rate curves and the period of the elastic ones
    // (0.3 when not positive); the others ignore it. Null without an action.
    static ActionEase* create(ActionInterval* action, EaseCurve curve, float parameter = 0);
    static ActionEase* createBezier(ActionInterval* action, float p0, float p1, float p2, float p3);
    ~ActionEase() override;

    ActionEase* clone() const override;
    ActionEase* reverse() const override;  // the inner reverse under the mirrored curve
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    ActionInterval* getInnerAction() const { return inner_; }
    EaseCurve getCurve() const { return curve_; }
    float getParameter() const { return parameter_; }

    // The curve itself: maps 0 to 0 and 1 to 1 (a Bézier maps them to p0 and p3).
    static float curveValue(EaseCurve curve, float t, float parameter = 0, const float* bezier = nullptr);

protected:
    ActionEase(ActionInterval* action, EaseCurve curve, float parameter, const float* bezier);

private:
    ActionInterval* inner_;  // retained
    EaseCurve curve_;
    float parameter_;
    float bezier_[4] = {0, 0, 1, 1};
};

// t^rate, and its out and in-out forms.
struct EaseIn {
    static ActionEase* create(ActionInterval* a, float rate);
};
struct EaseOut {
    static ActionEase* create(ActionInterval* a, float rate);
};
struct EaseInOut {
    static ActionEase* create(ActionInterval* a, float rate);
};

struct EaseSineIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseSineOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseSineInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuadIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuadOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuadInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseCubicIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseCubicOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseCubicInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuartIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuartOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuartInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuintIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuintOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseQuintInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseExpoIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseExpoOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseExpoInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseCircleIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseCircleOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseCircleInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseElasticIn {
    static ActionEase* create(ActionInterval* a, float period = 0.3f);
};
struct EaseElasticOut {
    static ActionEase* create(ActionInterval* a, float period = 0.3f);
};
struct EaseElasticInOut {
    static ActionEase* create(ActionInterval* a, float period = 0.3f);
};
struct EaseBackIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseBackOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseBackInOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseBounceIn {
    static ActionEase* create(ActionInterval* a);
};
struct EaseBounceOut {
    static ActionEase* create(ActionInterval* a);
};
struct EaseBounceInOut {
    static ActionEase* create(ActionInterval* a);
};
// A cubic Bézier over four control values; (0, a, b, 1) keeps the end points.
struct EaseBezier {
    static ActionEase* create(ActionInterval* a, float p0, float p1, float p2, float p3);
};

}  // namespace platform
