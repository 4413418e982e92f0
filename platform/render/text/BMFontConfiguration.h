// A bitmap font read from an AngelCode text .fnt file: the line height and
// baseline, the page pictures (names relative to the .fnt), each glyph's
// rectangle, offsets and advance, and the kerning pairs. Parsing never trusts the
// file: a malformed line, an impossible number or a missing part is a refusal.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct BMFontGlyph {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, origin top left
    int xOffset = 0, yOffset = 0;             // from the pen position and the line top
    int xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration {
public:
    // Limits on what a file may declare; anything larger is refused as malformed.
    static constexpr int kMaxPages = 64;
    static constexpr int kMaxCoordinate = 1 << 16;
    static constexpr size_t kMaxGlyphs = 1 << 17;

    // Null with `error` set when the text is not a usable font.
    static std::shared_ptr<BMFontConfiguration> parse(const std::string& text, std::string* error);
    // Reads the file through the file lookup; null with one log line on failure.
    // Page file names become full paths next to the .fnt.
    static std::shared_ptr<BMFontConfiguration> load(const std::string& fntFile);
    // Parsed files are kept by full path; a changed file is read again only after this.
    static void purgeCache();

    const std::string& getFace() const { return face_; }
    int getFontSize() const { return fontSize_; }
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    int getScaleW() const { return scaleW_; }
    int getScaleH() const { return scaleH_; }
    const std::vector<std::string>& getPages() const { return pages_; }  // by page id
    const std::map<uint32_t, BMFontGlyph>& getGlyphs() const { return glyphs_; }
    const BMFontGlyph* glyph(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;  // 0 when the pair has none

private:
    std::string face_;
    int fontSize_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pages_;
    std::map<uint32_t, BMFontGlyph> glyphs_;
    std::map<uint64_t, int> kernings_;
};

}  // namespace platform
