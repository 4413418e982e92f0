// Turns UTF-8 text into an 8-bit coverage bitmap with FreeType: lines split at
// '\n', greedy word wrap inside an area width, horizontal and vertical alignment
// in the area. Faces are opened once per file and shared; one lock guards
// FreeType, so labels may be made from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/render/text/TextAlignment.h"

namespace platform {

struct TextStyle {
    std::string fontPath;  // a font file (see FontLookup)
    float fontSize = 20;   // pixels from line to line of the font's design, roughly
    Size dimensions;       // 0 × 0: fit the text; width > 0: wrap to it; height > 0: fixed height
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width × height, first row at the top
    int lineCount = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // White premultiplied RGBA (coverage in every channel), ready for a texture.
    std::vector<uint8_t> toPremultipliedRGBA() const;
};

class FreeTypeRasterizer {
public:
    // Sides of a rendered bitmap are cut to this many pixels (with a log line).
    static constexpr int kMaxSide = 4096;
    static constexpr float kMinFontSize = 1;
    static constexpr float kMaxFontSize = 1024;

    static FreeTypeRasterizer* getInstance();
    static void destroyInstance();  // closes every face

    // False with one log line when the font cannot be opened; empty text gives
    // true and an empty bitmap (or a blank one of the area's size).
    bool render(const std::string& utf8, const TextStyle& style, TextBitmap& out);
    // True when the file opens as a font face.
    bool canOpen(const std::string& fontPath);

    FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
    FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;

private:
    FreeTypeRasterizer();
    ~FreeTypeRasterizer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
