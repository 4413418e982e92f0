// 2D value types in design points: Point, Size, Rect and the affine transform
// that maps node space to parent and world space.
#pragma once

#include <cmath>

namespace platform {

// Serves both as a position and as a vector. The operators return new values; only += and -=
// change the point itself.
struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    // Exact float comparison; fuzzyEquals is the one that allows for rounding in computed points.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise from this vector, negative when clockwise, zero
    // when parallel: (1, 0) with (0, 1) gives 1.
    float cross(const Point& o) const { return x * o.y - y * o.x; }
    float angle() const { return std::atan2(y, x); }  // radians, counter-clockwise from +x
    // (3, 4) has length 5 and becomes (0.6, 0.8). A zero vector has no direction and stays zero,
    // which avoids dividing by 0.
    Point normalized() const {
        float l = length();
        return l > 0 ? Point{x / l, y / l} : Point{};
    }
    // Turns counter-clockwise about the origin: (1, 0) by a quarter turn becomes (0, 1), up to
    // rounding.
    Point rotated(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // Each axis is checked on its own, so the tolerance is a square: points apart by eps on both
    // axes still match, though their distance is about 1.41 * eps.
    bool fuzzyEquals(const Point& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return {width * s, height * s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Kept as a corner and a size; the far edges are computed on each call. Nothing normalizes a
// negative size: with a width of -5, getMaxX lies below getMinX and containsPoint is false for
// every point.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& r) const {
        // Two rects are apart when one ends before the other begins on either axis; anything else
        // intersects. For rects that only touch, this is true while isEmpty on their intersection
        // is true as well.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect intersection(const Rect& r) const;  // empty rect at the origin when apart
    Rect unionWithRect(const Rect& r) const;
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    bool operator!=(const Rect& r) const { return !equals(r); }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
};

// Column-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults form the identity, which identity() relies on when it returns {}.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a; t.b = b; t.c = c; t.d = d; t.tx = tx; t.ty = ty;
        return t;
    }

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, because a size has no position. The result can be negative: a quarter
    // turn takes 10 x 20 to -20 x 10. applyToRect gives a box with positive extents instead.
    Size applyToSize(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    Rect applyToRect(const Rect& r) const;  // bounding box of the four transformed corners

    // this ∘ then: apply this first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // Undoes apply: for x' = 2x + 6 the inverse is x / 2 - 3. Returns the identity when the
    // determinant is 0.
    AffineTransform inverted() const;
    // The offset is in local units, so on a transform scaled by 2, translated(5, 0) adds 10 to tx.
    AffineTransform translated(float x, float y) const;
    AffineTransform rotated(float radians) const;  // counter-clockwise
    AffineTransform scaled(float sx, float sy) const;
    // Exact, so a rotation there and back may fail this test through rounding.
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

}  // namespace platform
