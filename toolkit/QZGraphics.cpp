#include "toolkit/QZGraphics.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

inline uint32_t word(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

inline uint32_t word(const Color4B& c) {
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    return word(bytes);
}

// Boundary tests. Tolerance 0 asks for exact colours, a comparison of whole pixels;
// the common case of one exact colour gets its own test so the loops stay tight.
struct ExactOne {
    uint32_t colour;
    bool operator()(const uint8_t* p) const { return word(p) == colour; }
};

#ifdef __SSE2__
// Four pixels at a time for the exact single-colour case: a bit per pixel that is
// the boundary colour (and, for the search, a bit per pixel that is done).
inline int boundaryMask4(const uint8_t* p, uint32_t boundary) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, _mm_set1_epi32(static_cast<int>(boundary)))));
}

inline int unfillableMask4(const uint8_t* p, uint32_t boundary, uint32_t fill) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi32(v, _mm_set1_epi32(static_cast<int>(boundary))),
                                     _mm_cmpeq_epi32(v, _mm_set1_epi32(static_cast<int>(fill))));
    return _mm_movemask_ps(_mm_castsi128_ps(hit));
}
#endif

// How many pixels from p (at most n, rightwards) are not boundary pixels.
template <class IsBoundary>
inline int clearRunRight(const uint8_t* p, int n, const IsBoundary& isBoundary) {
    int i = 0;
    while (i < n && !isBoundary(p + i * 4)) ++i;
    return i;
}

#ifdef __SSE2__
template <>
inline int clearRunRight<ExactOne>(const uint8_t* p, int n, const ExactOne& isBoundary) {
    int i = 0;
    while (i + 4 <= n && boundaryMask4(p + i * 4, isBoundary.colour) == 0) i += 4;
    while (i < n && !isBoundary(p + i * 4)) ++i;
    return i;
}
#endif

struct ExactList {
    std::vector<uint32_t> colours;
    bool operator()(const uint8_t* p) const {
        const uint32_t w = word(p);
        for (uint32_t c : colours)
            if (w == c) return true;
        return false;
    }
};

struct WithinTolerance {
    const QZGraphics::ColorList* colours;
    int tolerance;
    bool operator()(const uint8_t* p) const {
        for (const Color4B& c : *colours)
            if (distance(p, c) <= tolerance) return true;
        return false;
    }
};

// One fill call's view of the picture. The public operations build one for a single
// step; fillColor keeps one for the whole fill.
template <class IsBoundary>
class Filler {
public:
    Filler(Image* image, const Color4B& fill, IsBoundary isBoundary)
        : pixels_(image->getData()),
          w_(image->getWidth()),
          h_(image->getHeight()),
          fill_(word(fill)),
          isBoundary_(std::move(isBoundary)) {}

    uint8_t* at(int x, int y) const { return pixels_ + (static_cast<size_t>(y) * static_cast<size_t>(w_) + x) * 4; }

    int fillLine(float startX, float startY, bool leftwards) const {
        const int x = static_cast<int>(startX);
        const int y = static_cast<int>(startY);
        // The fill never starts a run outside the picture; answer 0 rather than touch memory there.
        if (x > w_ - 1 || x < 0 || y < 0 || y >= h_) return 0;
        int count = 0;
        if (!leftwards) {
            // Columns x … w − 2 up to the first boundary pixel.
            uint8_t* p = at(x, y);
            count = clearRunRight(p, w_ - 1 - x, isBoundary_);
            for (int i = 0; i < count; ++i) std::memcpy(p + i * 4, &fill_, 4);
            return count;
        }
        if (x - 1 < 0) return 0;
        uint8_t* p = at(x - 1, y);
        for (int c = x - 1; c != 0; --c, p -= 4) {
            if (isBoundary_(p)) break;
            std::memcpy(p, &fill_, 4);
            ++count;
        }
        return count;
    }

    void searchNewSeed(QZGraphics::SeedStack& seeds, int xLeft, int xRight, int row) const {
        // The first and the last row are never searched.
        if (row <= 0 || row >= h_ - 1) return;
        int runEnd = -1;
        const uint8_t* p = at(xLeft, row);
        for (int x = xLeft; x <= xRight; ++x, p += 4) {
            if (skipUniform(p, x, xRight, runEnd)) continue;
            // Pixels of the fill colour are done (an exact comparison); boundaries use the tolerance.
            const bool fillable = word(p) != fill_ && !isBoundary_(p);
            if (fillable) {
                runEnd = x;
            } else if (runEnd != -1) {
                seeds.push_back(Point(static_cast<float>(x), static_cast<float>(row)));
                runEnd = -1;
            }
        }
        if (runEnd != -1) seeds.push_back(Point(static_cast<float>(runEnd), static_cast<float>(row)));
    }

    void fillColor(const Point& seed) const {
        if (w_ <= 0 || h_ <= 0) return;
        Point start = seed;
        if (start.x < 0) start.x = 0;
        if (start.x > w_ - 1) start.x = static_cast<float>(w_ - 1);
        if (start.y < 0) start.y = 0;
        if (start.y > h_ - 1) start.y = static_cast<float>(h_ - 1);

        // Pending work lives on an explicit stack, so a large region cannot exhaust the call stack.
        QZGraphics::SeedStack seeds;
        seeds.push_back(start);
        while (!seeds.empty()) {
            const Point p = seeds.back();
            seeds.pop_back();
            const int left = fillLine(p.x, p.y, true);
            const int right = fillLine(p.x, p.y, false);
            int xRight = static_cast<int>(p.x + static_cast<float>(right) - 1);
            if (xRight >= w_) xRight = w_ - 1;
            int xLeft = static_cast<int>(p.x - static_cast<float>(left));
            if (xLeft < 0) xLeft = 0;
            searchNewSeed(seeds, xLeft, xRight, static_cast<int>(p.y - 1));
            searchNewSeed(seeds, xLeft, xRight, static_cast<int>(p.y + 1));
        }
    }

private:
    // Steps over four pixels at once when none of them changes the search's state:
    // all fillable while a run is open, or all done while none is. Answers whether it
    // stepped (x and p are then on the last of the four).
    bool skipUniform(const uint8_t*& p, int& x, int xRight, int& runEnd) const {
#ifdef __SSE2__
        if constexpr (std::is_same<IsBoundary, ExactOne>::value) {
            if (x + 3 > xRight) return false;
            const int unfillable = unfillableMask4(p, isBoundary_.colour, fill_);
            if (runEnd != -1 && unfillable == 0) {
                runEnd = x + 3;
            } else if (runEnd == -1 && unfillable == 0xF) {
            } else {
                return false;
            }
            x += 3;
            p += 12;
            return true;
        }
#endif
        (void)p, (void)x, (void)xRight, (void)runEnd;
        return false;
    }

    uint8_t* pixels_;
    int w_;
    int h_;
    uint32_t fill_;
    IsBoundary isBoundary_;
};

// Runs `work` on the filler that suits the boundary list and tolerance.
template <class Work>
void withFiller(Image* image, const Color4B& fill, const QZGraphics::ColorList& boundary, int tolerance, Work work) {
    if (tolerance == 0 && boundary.size() == 1) {
        work(Filler<ExactOne>(image, fill, ExactOne{word(boundary[0])}));
    } else if (tolerance == 0) {
        ExactList list;
        for (const Color4B& c : boundary) list.colours.push_back(word(c));
        work(Filler<ExactList>(image, fill, std::move(list)));
    } else {
        work(Filler<WithinTolerance>(image, fill, WithinTolerance{&boundary, tolerance}));
    }
}

inline bool isBoundary(const uint8_t* p, const QZGraphics::ColorList& boundary, int tolerance) {
    return WithinTolerance{&boundary, tolerance}(p);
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
    int count = 0;
    withFiller(image, fill, boundary, tolerance,
               [&](const auto& filler) { count = filler.fillLine(start->x, start->y, leftwards); });
    return count;
}

void QZGraphics::searchNewSeed(Image* image, SeedStack& seeds, int xLeft, int xRight, int row, const Color4B& fill,
                               const ColorList& boundary, int tolerance) {
    withFiller(image, fill, boundary, tolerance,
               [&](const auto& filler) { filler.searchNewSeed(seeds, xLeft, xRight, row); });
}

void QZGraphics::fillColor(Image* image, const Point& seed, const Color4B& fill, const ColorList& boundary,
                           int tolerance) {
    withFiller(image, fill, boundary, tolerance, [&](const auto& filler) { filler.fillColor(seed); });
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

namespace {
uint8_t unblendChannel(uint8_t channel, uint8_t alpha) {
    if (channel == 0) return 0;  // 0 stays 0, alpha 0 included
    // Not premultiplied data (a channel above its alpha, or alpha 0): saturate.
    if (channel > alpha) return 255;
    const float f = alpha / 255.0f;
    const float value = static_cast<float>(channel) / f;  // single precision, then truncated
    return value >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(value));
}

// Every (alpha, channel) result, worked out once with the same single-precision steps.
const uint8_t* unblendTable() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 256);
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[static_cast<size_t>(a * 256 + c)] = unblendChannel(static_cast<uint8_t>(c), static_cast<uint8_t>(a));
        return t;
    }();
    return table.data();
}
}  // namespace

void QZGraphics::unblendAlpha(Image* image) {
    const uint8_t* table = unblendTable();
    uint8_t* p = image->getData();
    const size_t n = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
    for (size_t i = 0; i < n; ++i, p += 4) {
        const uint8_t* row = table + p[3] * 256;
        p[0] = row[p[0]];
        p[1] = row[p[1]];
        p[2] = row[p[2]];
    }
}
