/*
 * Combines rectangles through their minimum and maximum edges, and builds new transforms from the
 * matrix terms without changing the old ones. translated, rotated and scaled put their step before
 * the existing transform, so it acts in local space; concat puts its argument after.
 */
#include "platform/base/Geometry.h"

#include <algorithm>

namespace platform {

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX());
    float y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX());
    float y1 = std::min(getMaxY(), r.getMaxY());
    // Strictly less, so touching rects keep their place: x ranges 0..10 and 10..20 give a
    // zero-width rect at x = 10.
    if (x1 < x0 || y1 < y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWithRect(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX());
    float y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX());
    float y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                  apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Starts from a real corner, since starting from zero would stretch the box to the origin.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Moving by 5 and then scaling by 2 gives tx = 5 * 2 = 10.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return make(a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d,
                tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty);
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A matrix that flattens the plane, such as a scale of 0, has no inverse.
    if (det == 0) return identity();
    float k = 1.0f / det;
    return make(k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty));
}

AffineTransform AffineTransform::translated(float x, float y) const {
    return make(a, b, c, d, tx + a * x + c * y, ty + b * x + d * y);
}

AffineTransform AffineTransform::rotated(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    return make(a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty);
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
    return make(a * sx, b * sx, c * sy, d * sy, tx, ty);
}

}  // namespace platform
