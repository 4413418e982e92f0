// Interval actions that move, scale and turn a node: move to/by, scale to/by,
// rotate to/by (the "to" form takes the shorter way round) and the cubic Bézier
// paths. The last step sets the exact end value, so chained actions never drift.
#pragma once

#include "platform/action/ActionInterval.h"
#include "platform/base/Geometry.h"

namespace platform {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);  // null for bad numbers
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    MoveTo(float duration, const Point& position) : ActionInterval(duration), end_(position) {}
    Point start_;
    Point end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    MoveBy(float duration, const Point& delta) : ActionInterval(duration), delta_(delta) {}
    Point delta_;
    Point start_;
    Point end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // null when a factor is 0
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ScaleBy(float duration, float fx, float fy) : ActionInterval(duration), factorX_(fx), factorY_(fy) {}
    float factorX_, factorY_;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Turns to an angle (degrees, clockwise) the shorter way round; ends on exactly
// that angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float end_;
    float start_ = 0;
    float delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float delta_;
    float start_ = 0;
    float end_ = 0;
};

// A cubic curve: from the start through two control points to the end point.
struct BezierConfig {
    Point controlPoint1;
    Point controlPoint2;
    Point endPosition;
};

// The points are relative to where the target is when the action starts.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;  // the same path walked backwards
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    const BezierConfig& getConfig() const { return config_; }

    // The point at parameter t of the cubic from p0 through c1, c2 to p3.
    static Point pointAt(const Point& p0, const Point& c1, const Point& c2, const Point& p3, float t);

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}
    BezierConfig config_;  // as given
    BezierConfig path_;    // the curve relative to start_, while running
    Point start_;
};

// The points are absolute, in the target's parent space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config) {}
};

}  // namespace platform
