#include "toolkit/QZGraphics.h"

#include <cstdlib>

#include "platform/render/Image.h"

using platform::Color4B;
using platform::Image;
using platform::Point;

namespace {

inline uint8_t* pixelAt(Image* image, int x, int y) {
    return image->getData() + (static_cast<size_t>(y) * static_cast<size_t>(image->getWidth()) + x) * 4;
}

inline int distance(const uint8_t* p, const Color4B& c) {
    return std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) + std::abs(p[3] - c.a);
}

inline bool isBoundary(const uint8_t* p, const QZGraphics::ColorList& boundary, int tolerance) {
    for (const Color4B& c : boundary)
        if (distance(p, c) <= tolerance) return true;
    return false;
}

inline void paint(uint8_t* p, const Color4B& c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace

void QZGraphics::setPointColor(Image* image, int x, int y, const Color4B& color) {
    paint(pixelAt(image, x, y), color);
}

void QZGraphics::setImagePointColor(Image* image, int x, int y, const Color4B& color) {
    setPointColor(image, x, y, color);
}

void QZGraphics::getPointColor(Image* image, int x, int y, Color4B* out) {
    const uint8_t* p = pixelAt(image, x, y);
    *out = Color4B(p[0], p[1], p[2], p[3]);
}

void QZGraphics::getImagePointColor(Image* image, int x, int y, Color4B* out) { getPointColor(image, x, y, out); }

uint32_t QZGraphics::getPointColor(Image* image, int x, int y) {
    const uint8_t* p = pixelAt(image, x, y);
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t QZGraphics::getImagePointColor(Image* image, int x, int y) { return getPointColor(image, x, y); }

bool QZGraphics::ccc4BEqual(const Color4B& color, const ColorList& list, int tolerance) {
    const uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    return isBoundary(bytes, list, tolerance);
}

int QZGraphics::fillLine(Image* image, const Point* start, const Color4B& fill, const ColorList& boundary,
                         bool leftwards, int tolerance) {
    const int w = image->getWidth();
    const int x = static_cast<int>(start->x);
    const int y = static_cast<int>(start->y);
    // The fill never starts a run outside the picture; answer 0 rather than touch memory there.
    if (x > w - 1 || x < 0 || y < 0 || y >= image->getHeight()) return 0;
    int count = 0;
    if (!leftwards) {
        uint8_t* p = pixelAt(image, x, y);
        for (int c = x; c != w - 1; ++c, p += 4) {
            if (isBoundary(p, boundary, tolerance)) break;
            paint(p, fill);
            ++count;
        }
        return count;
    }
    if (x - 1 < 0) return 0;
    uint8_t* p = pixelAt(image, x - 1, y);
    for (int c = x - 1; c != 0; --c, p -= 4) {
        if (isBoundary(p, boundary, tolerance)) break;
        paint(p, fill);
        ++count;
    }
    return count;
}

void QZGraphics::searchNewSeed(Image* image, SeedStack& seeds, int xLeft, int xRight, int row, const Color4B& fill,
                               const ColorList& boundary, int tolerance) {
    // The first and the last row are never searched.
    if (row <= 0 || row >= image->getHeight() - 1) return;
    int runEnd = -1;
    const uint8_t* p = pixelAt(image, xLeft, row);
    for (int x = xLeft; x <= xRight; ++x, p += 4) {
        // Pixels of the fill colour are done (an exact comparison); boundaries use the tolerance.
        bool fillable = distance(p, fill) > 0 && !isBoundary(p, boundary, tolerance);
        if (fillable) {
            runEnd = x;
        } else if (runEnd != -1) {
            seeds.push_back(Point(static_cast<float>(x), static_cast<float>(row)));
            runEnd = -1;
        }
    }
    if (runEnd != -1) seeds.push_back(Point(static_cast<float>(runEnd), static_cast<float>(row)));
}

void QZGraphics::fillColor(Image* image, const Point& seed, const Color4B& fill, const ColorList& boundary,
                           int tolerance) {
    const int w = image->getWidth();
    const int h = image->getHeight();
    if (w <= 0 || h <= 0) return;
    Point start = seed;
    if (start.x < 0) start.x = 0;
    if (start.x > w - 1) start.x = static_cast<float>(w - 1);
    if (start.y < 0) start.y = 0;
    if (start.y > h - 1) start.y = static_cast<float>(h - 1);

    // Pending work lives on an explicit stack, so a large region cannot exhaust the call stack.
    SeedStack seeds;
    seeds.push_back(start);
    while (!seeds.empty()) {
        Point p = seeds.back();
        seeds.pop_back();
        int left = fillLine(image, &p, fill, boundary, true, tolerance);
        int right = fillLine(image, &p, fill, boundary, false, tolerance);
        int xRight = static_cast<int>(p.x + static_cast<float>(right) - 1);
        if (xRight >= w) xRight = w - 1;
        int xLeft = static_cast<int>(p.x - static_cast<float>(left));
        if (xLeft < 0) xLeft = 0;
        searchNewSeed(image, seeds, xLeft, xRight, static_cast<int>(p.y - 1), fill, boundary, tolerance);
        searchNewSeed(image, seeds, xLeft, xRight, static_cast<int>(p.y + 1), fill, boundary, tolerance);
    }
}

void QZGraphics::fillColor(Image* image, const Point& seed, const Color4B& fill, const Color4B& boundary,
                           int tolerance) {
    fillColor(image, seed, fill, ColorList{boundary}, tolerance);
}

void QZGraphics::blendAlpha(Image* image) {
    uint8_t* p = image->getData();
    const size_t n = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
    for (size_t i = 0; i < n; ++i, p += 4) {
        const float f = p[3] / 255.0f;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(static_cast<int>(p[c] * f));
    }
}

void QZGraphics::unblendAlpha(Image* image) {
    uint8_t* p = image->getData();
    const size_t n = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
    for (size_t i = 0; i < n; ++i, p += 4) {
        const uint8_t alpha = p[3];
        const float f = alpha / 255.0f;
        for (int c = 0; c < 3; ++c) {
            if (p[c] == 0) continue;  // 0 stays 0, alpha 0 included
            // Not premultiplied data (a channel above its alpha, or alpha 0): saturate.
            if (p[c] > alpha) {
                p[c] = 255;
                continue;
            }
            const float value = static_cast<float>(p[c]) / f;  // single precision, then truncated
            p[c] = value >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(value));
        }
    }
}
