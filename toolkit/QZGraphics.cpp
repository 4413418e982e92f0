#include "toolkit/QZGraphics.h"

#include <algorithm>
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

// How many pixels leftwards from p (p itself first, at most n) are not boundary pixels.
template <class IsBoundary>
inline int clearRunLeft(const uint8_t* p, int n, const IsBoundary& isBoundary) {
    int i = 0;
    while (i < n && !isBoundary(p - i * 4)) ++i;
    return i;
}

#ifdef __SSE2__
template <>
inline int clearRunLeft<ExactOne>(const uint8_t* p, int n, const ExactOne& isBoundary) {
    int i = 0;
    // Four at a time: the pixels i … i + 3 to the left of p, read as one block.
    while (i + 4 <= n && boundaryMask4(p - (i + 3) * 4, isBoundary.colour) == 0) i += 4;
    while (i < n && !isBoundary(p - i * 4)) ++i;
    return i;
}
#endif

// Paints n pixels from p rightwards.
inline void paintRun(uint8_t* p, int n, uint32_t colour) {
    int i = 0;
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), four);
#endif
    for (; i < n; ++i) std::memcpy(p + i * 4, &colour, 4);
}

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

// One bit a pixel: painted by this fill. Inactive (no memory) for width 0.
class PaintedRuns {
public:
    PaintedRuns(int w, int h)
        : wordsPerRow_((w + 63) / 64), bits_(static_cast<size_t>(wordsPerRow_) * static_cast<size_t>(w > 0 ? h : 0)) {}
    bool active() const { return !bits_.empty(); }
    bool test(int x, int y) const { return (row(y)[x >> 6] >> (x & 63)) & 1u; }
    void mark(int from, int to, int y) {  // columns from … to inclusive
        uint64_t* r = row(y);
        for (int x = from; x <= to;) {
            const int bit = x & 63;
            const int n = std::min(64 - bit, to - x + 1);
            const uint64_t ones = n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1) << bit;
            r[x >> 6] |= ones;
            x += n;
        }
    }

private:
    uint64_t* row(int y) { return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(wordsPerRow_); }
    const uint64_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(wordsPerRow_); }
    int wordsPerRow_;
    std::vector<uint64_t> bits_;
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
            paintRun(p, count, fill_);
            return count;
        }
        // Columns x − 1 down to 1 (column 0 is never painted leftwards).
        if (x - 1 <= 0) return 0;
        uint8_t* p = at(x - 1, y);
        count = clearRunLeft(p, x - 1, isBoundary_);
        paintRun(p - (count - 1) * 4, count, fill_);
        return count;
    }

    // One seed for every run of fillable pixels (neither the fill colour, which marks
    // what is done, nor a boundary) of the row within [xLeft, xRight]: the pixel just
    // after the run, or the run's last pixel when it reaches xRight.
    void searchNewSeed(QZGraphics::SeedStack& seeds, int xLeft, int xRight, int row) const {
        searchRow(xLeft, xRight, row, false, [&](int x) { seeds.push_back(Point(static_cast<float>(x), static_cast<float>(row))); });
    }

    void fillColor(const Point& seed) const {
        if (w_ <= 0 || h_ <= 0) return;
        // A fractional seed fills as its whole-pixel part (the runs are counted from it).
        Point start = seed;
        if (start.x < 0) start.x = 0;
        if (start.x > w_ - 1) start.x = static_cast<float>(w_ - 1);
        if (start.y < 0) start.y = 0;
        if (start.y > h_ - 1) start.y = static_cast<float>(h_ - 1);

        // When the fill colour is no boundary, boundaries never change, so a seed in a
        // stretch of row some earlier seed already painted would repaint that stretch
        // and search the same span again: it finds only stretches already queued.
        // Those seeds are dropped; what gets painted is the same.
        const uint8_t* fillBytes = reinterpret_cast<const uint8_t*>(&fill_);
        PaintedRuns painted(isBoundary_(fillBytes) ? 0 : w_, h_);

        // Pending work lives on an explicit stack, so a large region cannot exhaust the
        // call stack. Each seed knows the row and the painted run of the pass that found
        // it: searching that run again would find nothing.
        struct Pending {
            int x, y;
            int parentRow;
            int parentLeft, parentRight;
        };
        std::vector<Pending> pending;
        pending.reserve(256);
        pending.push_back({static_cast<int>(start.x), static_cast<int>(start.y), -1, 0, -1});
        while (!pending.empty()) {
            const Pending job = pending.back();
            pending.pop_back();
            const int x = job.x;
            const int y = job.y;
            if (painted.active() && alreadyPainted(painted, x, y)) continue;

            // The seed's run: leftwards from x − 1 (never into column 0), rightwards
            // from x (never into the last column), up to the boundaries.
            uint8_t* seedPixel = at(x, y);
            int left = 0;
            if (x - 1 > 0) {
                left = clearRunLeft(seedPixel - 4, x - 1, isBoundary_);
                paintRun(seedPixel - left * 4, left, fill_);
            }
            const int right = clearRunRight(seedPixel, w_ - 1 - x, isBoundary_);
            paintRun(seedPixel, right, fill_);
            // The painted run; the span searched is the same but for the first seed,
            // whose fraction can widen it by a pixel (as the step operations count it).
            const int paintedLeft = x - left;
            const int paintedRight = x + right - 1;
            int xLeft = paintedLeft;
            int xRight = paintedRight;
            if (job.parentRow == -1) {
                xRight = std::min(static_cast<int>(start.x + static_cast<float>(right) - 1), w_ - 1);
                xLeft = std::max(static_cast<int>(start.x - static_cast<float>(left)), 0);
            }
            if (painted.active() && paintedLeft <= paintedRight) painted.mark(paintedLeft, paintedRight, y);

            // The passes that follow search rows further on, a page or more away: ask for
            // them now, so the wait for memory overlaps the work in between.
            for (const int far : {y - 3, y + 3}) {
                if (far < 0 || far >= h_ || xLeft > xRight) continue;
                __builtin_prefetch(at(xLeft, far));
                __builtin_prefetch(at(xRight, far));
            }
            for (const int row : {y - 1, y + 1}) {
                auto push = [&](int seedX) { pending.push_back({seedX, row, y, paintedLeft, paintedRight}); };
                if (row != job.parentRow || job.parentLeft > job.parentRight) {
                    searchRow(xLeft, xRight, row, false, push);
                    continue;
                }
                // The parent's painted span is unfillable: search around it, as if it were there.
                searchRow(xLeft, std::min(xRight, job.parentLeft - 1), row, job.parentLeft <= xRight, push);
                searchRow(std::max(xLeft, job.parentRight + 1), xRight, row, false, push);
            }
        }
    }

private:
    // The search of one row over [xLeft, xRight], handing each seed to `push`. With
    // closedEnd the pixel after xRight counts as unfillable, so a run reaching xRight
    // is seeded just after it, as a search going on past xRight would seed it.
    template <class Push>
    void searchRow(int xLeft, int xRight, int row, bool closedEnd, const Push& push) const {
        // The first and the last row are never searched.
        if (row <= 0 || row >= h_ - 1) return;
        const uint8_t* rowStart = at(0, row);
        bool open = false;  // a run that goes on from the previous 64 pixels
        for (int x0 = xLeft; x0 <= xRight; x0 += 64) {
            const int n = std::min(64, xRight - x0 + 1);
            const uint64_t fillable = fillableMask(rowStart + static_cast<size_t>(x0) * 4, n);
            int at = 0;
            for (;;) {
                if (open) {
                    const uint64_t rest = ~fillable >> at;  // ones past n: the run goes on
                    const int end = at + (rest ? __builtin_ctzll(rest) : 64);
                    if (end >= n) break;
                    push(x0 + end);
                    open = false;
                    at = end;
                } else {
                    const uint64_t rest = fillable >> at;
                    if (!rest) break;
                    at += __builtin_ctzll(rest);
                    open = true;
                }
            }
        }
        if (open) push(closedEnd ? xRight + 1 : xRight);
    }

    // Whether the seed's pass would only redo an earlier one: the pixel it paints
    // first (itself, or its left neighbour when it stands on a boundary or in the
    // last column) is painted already. Seeds in column 0 always run: only they
    // paint that column.
    bool alreadyPainted(const PaintedRuns& painted, int x, int y) const {
        if (x <= 0) return false;
        int probe = x;
        if (x == w_ - 1 || isBoundary_(at(x, y))) probe = x - 1;
        if (probe < 1 || isBoundary_(at(probe, y))) return true;  // its pass paints and searches nothing
        return painted.test(probe, y);
    }

    // Bit i: pixel i from p (of n ≤ 64) is fillable.
    uint64_t fillableMask(const uint8_t* p, int n) const {
        uint64_t mask = 0;
        int i = 0;
#ifdef __SSE2__
        if constexpr (std::is_same<IsBoundary, ExactOne>::value) {
            for (; i + 4 <= n; i += 4)
                mask |= static_cast<uint64_t>(~unfillableMask4(p + i * 4, isBoundary_.colour, fill_) & 0xF) << i;
        }
#endif
        for (; i < n; ++i) {
            const uint8_t* q = p + i * 4;
            if (word(q) != fill_ && !isBoundary_(q)) mask |= uint64_t(1) << i;
        }
        return mask;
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
