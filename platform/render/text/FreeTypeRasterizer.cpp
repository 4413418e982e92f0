/*
 * Lays out a UTF-8 string and paints it into a coverage bitmap. render() decodes the text, cuts it
 * into paragraphs, wraps them to the area width, measures the lines, sizes the bitmap and blits
 * the glyphs. Wrapping, measuring and drawing all take advances and kerning from one GlyphTable,
 * so breaks and alignment agree with where the glyphs land. Opened faces live in Impl until the
 * instance is destroyed. A face's current size and glyph slot are shared state, so render() and
 * canOpen() hold Impl's mutex throughout.
 */
#include "platform/render/text/FreeTypeRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/render/text/CodePoints.h"

namespace platform {

// White times a coverage of a is (a, a, a, a), so 128 becomes four bytes of 128. An empty bitmap
// gives an empty vector.
std::vector<uint8_t> TextBitmap::toPremultipliedRGBA() const {
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        uint8_t a = coverage[i];
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = a;
    }
    return rgba;
}

namespace {

// Metrics are FreeType's 1/64 units turned into pixels. A glyph that fails to load keeps the zeros
// and takes no room on the line.
struct GlyphMetrics {
    FT_UInt index = 0;
    float advance = 0;  // pixels
    float left = 0;     // bearing x
    float right = 0;    // bearing x + width: where the ink ends
};

// 0x3000 is the ideographic space. The no-break space is not listed, so it offers no place to
// break.
bool isBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Glyph metrics for one face at one size, loaded on first use.
class GlyphTable {
public:
    // Entries hold for the size the face has when they are loaded, so build the table after
    // FT_Set_Char_Size and drop it before the size changes.
    GlyphTable(FT_Face face) : face_(face), kerning_(FT_HAS_KERNING(face)) {}

    // The reference survives later insertions, because unordered_map keeps its elements in place
    // on a rehash. wrapParagraph needs that: it reads m.index after measure() has called get()
    // again.
    const GlyphMetrics& get(char32_t cp) {
        auto found = glyphs_.find(cp);
        if (found != glyphs_.end()) return found->second;
        GlyphMetrics m;
        // A tab borrows the space's glyph and is as wide as one space; there are no tab stops.
        m.index = FT_Get_Char_Index(face_, cp == U'\t' ? U' ' : cp);
        if (FT_Load_Glyph(face_, m.index, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& gm = face_->glyph->metrics;
            m.advance = float(face_->glyph->advance.x) / 64.f;
            m.left = float(gm.horiBearingX) / 64.f;
            m.right = float(gm.horiBearingX + gm.width) / 64.f;
        }
        return glyphs_.emplace(cp, m).first->second;
    }

    // Index 0 is both the missing glyph and the callers' "no previous character" at the start of a
    // line; neither is kerned.
    float kerning(FT_UInt left, FT_UInt right) const {
        if (!kerning_ || !left || !right) return 0;
        FT_Vector delta;
        if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
        return float(delta.x) / 64.f;
    }

    // Advance width of a line; `ink` gets where the last glyph's ink ends.
    float measure(const std::u32string& line, float* ink = nullptr) {
        float pen = 0, inkEnd = 0;
        FT_UInt previous = 0;
        for (char32_t c : line) {
            const GlyphMetrics& m = get(c);
            pen += kerning(previous, m.index);
            // Ink can pass the advance, as with a slanted last letter: pen 20, right 11 and
            // advance 10 end the ink at 31 but the pen at 30. render() takes the larger, so the
            // bitmap is not too narrow.
            inkEnd = std::max(inkEnd, pen + m.right);
            pen += m.advance;
            previous = m.index;
        }
        if (ink) *ink = inkEnd;
        return pen;
    }

private:
    FT_Face face_;
    bool kerning_;
    std::unordered_map<char32_t, GlyphMetrics> glyphs_;
};

void trimTrailingSpaces(std::u32string& line) {
    while (!line.empty() && isBreakSpace(line.back()))
        line.pop_back();
}

// Greedy wrap: break after the last space that fits; a word wider than the
// whole line is broken between characters so that nothing is lost.
void wrapParagraph(const std::u32string& paragraph, float width, GlyphTable& glyphs,
                   std::vector<std::u32string>& lines) {
    // No width means no wrapping, and the paragraph keeps its trailing spaces.
    if (width <= 0) {
        lines.push_back(paragraph);
        return;
    }
    std::u32string line;
    size_t lastBreak = std::u32string::npos;  // index in `line` just after a space
    bool wrapped = false;
    float pen = 0;  // advance width of `line`, kept as it grows
    FT_UInt previous = 0;
    for (char32_t c : paragraph) {
        if (wrapped && line.empty() && isBreakSpace(c)) continue;  // no leading space after a wrap
        const GlyphMetrics& m = glyphs.get(c);
        const float next = pen + glyphs.kerning(previous, m.index) + m.advance;
        // A space may overhang the width, since it is trimmed at the line's end; only a visible
        // character forces a break. With width 50 and 10-pixel characters, "ab cdef" reaches 60 at
        // 'e': "ab" is pushed and "cde" starts the next line. The empty check lets a single
        // character wider than the area still have a line.
        if (!line.empty() && !isBreakSpace(c) && next > width) {
            if (lastBreak != std::u32string::npos) {
                std::u32string rest = line.substr(lastBreak);
                line.erase(lastBreak);
                trimTrailingSpaces(line);
                lines.push_back(line);
                line = rest + c;
            } else {
                lines.push_back(line);
                line = std::u32string(1, c);
            }
            wrapped = true;
            // The old index belonged to the pushed line, and the carried-over part has no space in
            // it, as the break was at the last one.
            lastBreak = std::u32string::npos;
            pen = glyphs.measure(line);  // only the carried-over word
            previous = m.index;
            continue;
        }
        line.push_back(c);
        pen = next;
        previous = m.index;
        if (isBreakSpace(c)) lastBreak = line.size();
    }
    trimTrailingSpaces(line);
    // Pushed even when empty, so a blank paragraph still takes up a line.
    lines.push_back(line);
}

// Copies one glyph with its top left corner at (left, top), which may be negative or past the
// edge: each pixel is clipped on its own.
void blit(const FT_Bitmap& bitmap, int left, int top, TextBitmap& out) {
    // Coverage only: colour bitmaps (emoji strikes) and LCD modes are not ours to read.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + int(row);
        if (y < 0 || y >= out.height) continue;
        // With a negative pitch the bottom row is stored first: for 10 rows and a pitch of -8, the
        // top row starts at byte 72.
        const unsigned char* src = bitmap.pitch >= 0
                                       ? bitmap.buffer + size_t(row) * bitmap.pitch
                                       : bitmap.buffer + size_t(bitmap.rows - 1 - row) * -bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            int x = left + int(col);
            if (x < 0 || x >= out.width) continue;
            uint8_t value;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, highest bit first: column 10 is bit 0x20 of byte 1.
                value = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else {
                value = src[col];
            }
            uint8_t& dst = out.coverage[size_t(y) * out.width + x];
            // The larger value wins, so a glyph's box overlapping its neighbour does not wipe out
            // ink already there.
            dst = std::max(dst, value);
        }
    }
}

// Rounds up so that a fraction of a pixel is not lost: 100.2 gives 101. The negated test sends NaN
// to 0, and the limit is checked as a float because converting an oversized float to int is
// undefined.
int clampSide(float value, const char* what) {
    if (!(value > 0)) return 0;
    float side = std::ceil(value);
    if (side > FreeTypeRasterizer::kMaxSide) {
        PLATFORM_LOG_WARN("FreeTypeRasterizer: text %s %.0f cut to %d pixels", what, side,
                          FreeTypeRasterizer::kMaxSide);
        return FreeTypeRasterizer::kMaxSide;
    }
    return int(side);
}

}  // namespace

struct FreeTypeRasterizer::Impl {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;

    // Faces belong to the library, so they are closed before it.
    ~Impl() {
        for (auto& entry : faces)
            FT_Done_Face(entry.second);
        if (library) FT_Done_FreeType(library);
    }

    // Call with the mutex held. The map owns the face, so callers must not close it. Failures are
    // not remembered: a file that could not be opened is tried again on the next call.
    FT_Face face(const std::string& path) {
        auto found = faces.find(path);
        if (found != faces.end()) return found->second;
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            PLATFORM_LOG_ERROR("FreeTypeRasterizer: FreeType could not start");
            return nullptr;
        }
        if (path.empty()) return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !face) return nullptr;
        // Faces with only fixed bitmap sizes are refused, since render() asks for whatever size
        // the style gives.
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        faces.emplace(path, face);
        return face;
    }
};

namespace {
std::mutex s_instanceMutex;
FreeTypeRasterizer* s_instance = nullptr;
}  // namespace

FreeTypeRasterizer::FreeTypeRasterizer() : impl_(new Impl) {}
FreeTypeRasterizer::~FreeTypeRasterizer() = default;

FreeTypeRasterizer* FreeTypeRasterizer::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new FreeTypeRasterizer();
    return s_instance;
}

// Pointers from getInstance() are dead after this, so no caller may still be using one. A later
// getInstance() starts afresh with no faces open.
void FreeTypeRasterizer::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    delete s_instance;
    s_instance = nullptr;
}

// The face stays open, so a render() that follows with the same path does not read the file again.
bool FreeTypeRasterizer::canOpen(const std::string& fontPath) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->face(fontPath) != nullptr;
}

bool FreeTypeRasterizer::render(const std::string& utf8, const TextStyle& style, TextBitmap& out) {
    out = TextBitmap();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    FT_Face face = impl_->face(style.fontPath);
    if (!face) {
        PLATFORM_LOG_ERROR("FreeTypeRasterizer: cannot open font '%s'", style.fontPath.c_str());
        return false;
    }
    float size = style.fontSize;
    if (!(size >= kMinFontSize)) size = kMinFontSize;  // NaN too
    if (size > kMaxFontSize) size = kMaxFontSize;
    // At 72 dpi a point is a pixel, and the size is given in 1/64 units: 20.5 becomes 1312.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72) != 0) {
        PLATFORM_LOG_ERROR("FreeTypeRasterizer: font '%s' refuses size %.1f", style.fontPath.c_str(), size);
        return false;
    }
    const float ascender = float(face->size->metrics.ascender) / 64.f;
    const float lineHeight = std::max(1.f, std::ceil(float(face->size->metrics.height) / 64.f));

    // An infinite or NaN side counts as 0, which means fit the text.
    const float areaWidth = std::isfinite(style.dimensions.width) ? std::max(0.f, style.dimensions.width) : 0;
    const float areaHeight =
        std::isfinite(style.dimensions.height) ? std::max(0.f, style.dimensions.height) : 0;

    GlyphTable glyphs(face);
    std::vector<std::u32string> lines;
    std::u32string text = decodeUtf8(utf8);
    std::u32string paragraph;
    // Runs one step past the end with a made-up '\n' to flush the last paragraph. That step adds
    // nothing after a real final newline, so "a\n" is one line and "a\n\n" two.
    for (size_t i = 0; i <= text.size(); ++i) {
        char32_t c = i < text.size() ? text[i] : U'\n';
        if (c == U'\r') continue;  // "\r\n" ends a line once
        if (c == U'\n') {
            if (i < text.size() || !paragraph.empty() || lines.empty())
                wrapParagraph(paragraph, areaWidth, glyphs, lines);
            paragraph.clear();
            continue;
        }
        paragraph.push_back(c);
    }
    // Only text without a single character is blank; the loop above still gave it one empty line,
    // which must not count in the height or lineCount.
    bool blank = text.empty();

    std::vector<float> widths;
    float textWidth = 0;
    for (const std::u32string& line : lines) {
        float ink = 0;
        float advance = glyphs.measure(line, &ink);
        float w = std::max(advance, ink);
        widths.push_back(w);
        textWidth = std::max(textWidth, w);
    }
    const float textHeight = blank ? 0 : lineHeight * float(lines.size());

    out.width = clampSide(areaWidth > 0 ? areaWidth : textWidth, "width");
    out.height = clampSide(areaHeight > 0 ? areaHeight : textHeight, "height");
    out.lineCount = blank ? 0 : int(lines.size());
    if (out.empty()) {
        out.width = out.height = 0;
        return true;
    }
    out.coverage.assign(size_t(out.width) * out.height, 0);
    if (blank) return true;

    float top = 0;
    // Text taller than the area gives a negative top: 80 pixels of text in 50 start at -15 when
    // centred, cutting both ends, and at -30 at the bottom, keeping the last lines.
    if (style.vAlignment == TextVAlignment::Center) top = std::floor((out.height - textHeight) / 2);
    if (style.vAlignment == TextVAlignment::Bottom) top = out.height - textHeight;

    for (size_t i = 0; i < lines.size(); ++i) {
        float baseline = top + float(i) * lineHeight + ascender;
        if (baseline - ascender >= out.height) break;
        float pen = 0;
        if (style.hAlignment == TextHAlignment::Center) pen = std::floor((out.width - widths[i]) / 2);
        if (style.hAlignment == TextHAlignment::Right) pen = out.width - widths[i];
        FT_UInt previous = 0;
        for (char32_t c : lines[i]) {
            const GlyphMetrics& m = glyphs.get(c);
            pen += glyphs.kerning(previous, m.index);
            previous = m.index;
            // A character the font lacks is not drawn but still advances the pen, leaving a gap.
            // Loading overwrites the face's glyph slot, so the advance comes from the table.
            if (m.index && !isBreakSpace(c) && FT_Load_Glyph(face, m.index, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot slot = face->glyph;
                // Only the drawing position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                blit(slot->bitmap, int(std::lround(pen)) + slot->bitmap_left,
                     int(std::lround(baseline)) - slot->bitmap_top, out);
            }
            pen += m.advance;
            if (pen > out.width + lineHeight) break;  // the rest of the line is cut off anyway
        }
    }
    return true;
}

}  // namespace platform
