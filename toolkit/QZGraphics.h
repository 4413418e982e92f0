// Pixel operations on a decoded picture in memory (RGBA, 4 bytes a pixel, first row
// at the top): single pixels, premultiplying and un-premultiplying alpha, and a
// scan-line seed fill up to a set of boundary colours with a colour tolerance.
// Coordinates are in the picture's pixel space, y downwards; nothing is range-checked
// by the single-pixel operations, so callers keep inside the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

namespace platform {
class Image;
}

class QZGraphics {
public:
    QZGraphics() = delete;

    using ColorList = std::vector<platform::Color4B>;
    using SeedStack = std::vector<platform::Point>;

    static void setPointColor(platform::Image* image, int x, int y, const platform::Color4B& color);
    static void setImagePointColor(platform::Image* image, int x, int y, const platform::Color4B& color);
    static void getPointColor(platform::Image* image, int x, int y, platform::Color4B* out);
    static void getImagePointColor(platform::Image* image, int x, int y, platform::Color4B* out);
    // The pixel as one little-endian word: red in the lowest byte, alpha in the highest.
    static uint32_t getPointColor(platform::Image* image, int x, int y);
    static uint32_t getImagePointColor(platform::Image* image, int x, int y);

    // True when |Δr|+|Δg|+|Δb|+|Δa| to some entry of `list` is ≤ tolerance.
    static bool ccc4BEqual(const platform::Color4B& color, const ColorList& list, int tolerance);

    // Paints one run of start's row up to a boundary pixel and answers how many pixels
    // it painted. Rightwards includes the start column and never paints the last
    // column; leftwards starts one column left of the start and never paints column 0.
    static int fillLine(platform::Image* image, const platform::Point* start, const platform::Color4B& fill,
                        const ColorList& boundary, bool leftwards, int tolerance);
    // Pushes a seed for each run of fillable pixels of `row` between the two columns.
    static void searchNewSeed(platform::Image* image, SeedStack& seeds, int xLeft, int xRight, int row,
                              const platform::Color4B& fill, const ColorList& boundary, int tolerance);
    // Fills the region around the seed (clamped into the picture, fractions kept).
    static void fillColor(platform::Image* image, const platform::Point& seed, const platform::Color4B& fill,
                          const ColorList& boundary, int tolerance);
    static void fillColor(platform::Image* image, const platform::Point& seed, const platform::Color4B& fill,
                          const platform::Color4B& boundary, int tolerance);

    // Multiplies red, green and blue by alpha ÷ 255 (truncated).
    static void blendAlpha(platform::Image* image);
    // Divides them by alpha ÷ 255 in single precision (truncated). Pixels that are not
    // valid premultiplied data saturate: a channel above its alpha, or a non-zero
    // channel with alpha 0, becomes 255.
    static void unblendAlpha(platform::Image* image);
};
