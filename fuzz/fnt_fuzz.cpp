// The bitmap-font reader on arbitrary text: it must answer a font or null, never
// crash. A font it accepts must be whole: every glyph on a page it names, a line
// height above zero, and laying out text with it must stay inside the numbers read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/text/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink silent;
    platform::setLogSink(&silent);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto font = platform::BMFontConfiguration::parse(text, &error);
    if (!font) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (font->getLineHeight() <= 0 || font->getPages().empty() || font->getGlyphs().empty()) __builtin_trap();
    long pen = 0;
    uint32_t previous = 0;
    for (const auto& entry : font->getGlyphs()) {
        const platform::BMFontGlyph& g = entry.second;
        if (size_t(g.page) >= font->getPages().size() || g.width < 0 || g.height < 0) __builtin_trap();
        if (font->glyph(entry.first) != &g) __builtin_trap();
        pen += font->kerning(previous, g.id) + g.xAdvance;
        previous = g.id;
    }
    (void)pen;
    return 0;
}
