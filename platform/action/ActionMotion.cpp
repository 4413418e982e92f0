/*
 * Turns a progress value into the position, scale or rotation of a node. The create functions
 * check their numbers and return null for bad ones, startWithTarget reads the node's current
 * state, and update writes a value between that start and the end. No update builds on the
 * previous one, so two actions driving the same property overwrite each other. startWithTarget has
 * to run before update, because it supplies the start values.
 */
#include "platform/action/ActionMotion.h"

#include <cmath>

#include "platform/action/ActionTiming.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

using action_detail::autoreleased;
using action_detail::checkDuration;
using action_detail::checkFinite;
using action_detail::lerp;

namespace {

// The x is checked first and a failure stops there, so a point with two bad coordinates is logged
// once.
bool checkPoint(const Point& p, const char* who, const char* what) {
    return checkFinite(p.x, who, what) && checkFinite(p.y, who, what);
}

// Returning the end itself at 1 avoids float rounding: from 100000000 to 0.1 the formula would
// give 0. Other values of t are not clamped, so 1.5 on the way from 0 to 10 gives 15.
Point lerpPoint(const Point& from, const Point& to, float t) {
    return t == 1.0f ? to : Point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
}

}  // namespace

// ---- MoveTo / MoveBy

MoveTo* MoveTo::create(float duration, const Point& position) {
    if (!checkDuration(duration, "MoveTo::create") || !checkPoint(position, "MoveTo::create", "position"))
        return nullptr;
    // The caller owns no reference to the result; it has to retain the action or hand it to
    // ActionManager::addAction, which does.
    return autoreleased(new MoveTo(duration, position));
}

// Copies the parameters but not start_, so the clone reads its own start from whatever node it is
// run on.
MoveTo* MoveTo::clone() const {
    return autoreleased(new MoveTo(duration_, end_));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    if (target_) target_->setPosition(lerpPoint(start_, end_, progress));
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    if (!checkDuration(duration, "MoveBy::create") || !checkPoint(delta, "MoveBy::create", "delta"))
        return nullptr;
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return autoreleased(new MoveBy(duration_, delta_));
}
// Undoes the distance and does not remember a place. After a move by (30, -10) from (100, 0) the
// node is at (130, -10), and the reverse brings it back only if nothing else moved it in between.
MoveBy* MoveBy::reverse() const {
    return autoreleased(new MoveBy(duration_, -delta_));
}

// The end is worked out afresh at each start, so a delta of 10 run twice from 0 ends at 10 and
// then at 20.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getPosition();
    end_ = start_ + delta_;
}

void MoveBy::update(float progress) {
    if (target_) target_->setPosition(lerpPoint(start_, end_, progress));
}

// ---- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    if (!checkDuration(duration, "ScaleTo::create") || !checkFinite(scaleX, "ScaleTo::create", "scale x") ||
        !checkFinite(scaleY, "ScaleTo::create", "scale y"))
        return nullptr;
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const {
    return autoreleased(new ScaleTo(duration_, endX_, endY_));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// The axes are interpolated separately: from (1, 2) to (3, 1), halfway is (2, 1.5).
void ScaleTo::update(float progress) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, progress));
    target_->setScaleY(lerp(startY_, endY_, progress));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    if (!checkDuration(duration, "ScaleBy::create") || !checkFinite(scaleX, "ScaleBy::create", "factor x") ||
        !checkFinite(scaleY, "ScaleBy::create", "factor y"))
        return nullptr;
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const {
    return autoreleased(new ScaleBy(duration_, factorX_, factorY_));
}

ScaleBy* ScaleBy::reverse() const {
    // One zero factor is enough to refuse, since its reciprocal is not a finite scale. Callers
    // must be ready for null.
    if (factorX_ == 0 || factorY_ == 0) {
        PLATFORM_LOG_ERROR("ScaleBy::reverse: a scale by 0 cannot be undone");
        return nullptr;
    }
    return autoreleased(new ScaleBy(duration_, 1.0f / factorX_, 1.0f / factorY_));
}

// The factors apply to the scale found here, so a factor of 2 takes 1.5 to 3, and a second start
// takes it on to 6.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

void ScaleBy::update(float progress) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, progress));
    target_->setScaleY(lerp(startY_, endY_, progress));
}

// ---- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    if (!checkDuration(duration, "RotateTo::create") || !checkFinite(degrees, "RotateTo::create", "angle"))
        return nullptr;
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return autoreleased(new RotateTo(duration_, end_));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // The turn in (-180, 180]: 350° to 10° goes forward 20°, not back 340°.
    float delta = std::fmod(end_ - start_, 360.0f);
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 10 to
    // 350 the 340 becomes -20. A turn of exactly -180 becomes 180, so half turns go the positive
    // way.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    delta_ = delta;
}

void RotateTo::update(float progress) {
    if (!target_) return;
    // The end is the angle asked for, not start + turn (which may differ by 360°),
    // so code reading the rotation afterwards sees the value it set.
    target_->setRotation(progress == 1.0f ? end_ : start_ + delta_ * progress);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    if (!checkDuration(duration, "RotateBy::create") || !checkFinite(degrees, "RotateBy::create", "angle"))
        return nullptr;
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return autoreleased(new RotateBy(duration_, delta_));
}
RotateBy* RotateBy::reverse() const {
    return autoreleased(new RotateBy(duration_, -delta_));
}

// The angle is not wrapped: 350 plus 20 ends at 370, and a turn by 720 goes round twice, where
// RotateTo would drop the full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    end_ = start_ + delta_;
}

void RotateBy::update(float progress) {
    if (target_) target_->setRotation(lerp(start_, end_, progress));
}

// ---- Bézier paths

namespace {
bool checkConfig(const BezierConfig& c, const char* who) {
    return checkPoint(c.controlPoint1, who, "first control point") &&
           checkPoint(c.controlPoint2, who, "second control point") &&
           checkPoint(c.endPosition, who, "end point");
}
}  // namespace

// The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so x values 0,
// 0, 10, 10 give 5.
Point BezierBy::pointAt(const Point& p0, const Point& c1, const Point& c2, const Point& p3, float t) {
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return Point(a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    if (!checkDuration(duration, "BezierBy::create") || !checkConfig(config, "BezierBy::create"))
        return nullptr;
    return autoreleased(new BezierBy(duration, config));
}

BezierBy* BezierBy::clone() const {
    return autoreleased(new BezierBy(duration_, config_));
}

BezierBy* BezierBy::reverse() const {
    // Walking back from the end: the end becomes the start, the control points swap.
    BezierConfig r;
    // For an end of (100, 0) with controls (20, 50) and (80, 50), the way back ends at (-100, 0)
    // with controls (-20, 50) and (-80, 50).
    r.endPosition = -config_.endPosition;
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    return autoreleased(new BezierBy(duration_, r));
}

// path_ is a working copy that BezierTo rewrites after this call; config_ stays as given, so clone
// still works after a run.
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
    path_ = config_;
}

void BezierBy::update(float progress) {
    if (!target_) return;
    if (progress == 1.0f) {
        target_->setPosition(start_ + path_.endPosition);
        return;
    }
    // The curve is evaluated relative to the start and shifted afterwards, which lets BezierTo
    // share this code.
    target_->setPosition(
        start_ + pointAt(Point(), path_.controlPoint1, path_.controlPoint2, path_.endPosition, progress));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    if (!checkDuration(duration, "BezierTo::create") || !checkConfig(config, "BezierTo::create"))
        return nullptr;
    return autoreleased(new BezierTo(duration, config));
}

BezierTo* BezierTo::clone() const {
    return autoreleased(new BezierTo(duration_, config_));
}

// The base call must come first: it sets start_ and would overwrite path_. Starting at (100, 0),
// an absolute end of (130, 40) is stored as (30, 40).
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    path_.controlPoint1 = config_.controlPoint1 - start_;
    path_.controlPoint2 = config_.controlPoint2 - start_;
    path_.endPosition = config_.endPosition - start_;
}

// Writes the end as given, because subtracting the start and adding it back can round.
void BezierTo::update(float progress) {
    if (target_ && progress == 1.0f)
        target_->setPosition(config_.endPosition);
    else
        BezierBy::update(progress);
}

}  // namespace platform
