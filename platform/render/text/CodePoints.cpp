/*
 * Decodes UTF-8 one lead byte at a time, so a malformed sequence costs a replacement mark and not
 * the rest of the text.
 */
#include "platform/render/text/CodePoints.h"

namespace platform {

std::u32string decodeUtf8(const std::string& utf8) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // The lead gives the length, and minimum is the smallest value that needs it: C0 80
        // decodes to 0, below 0x80, so it is overlong.
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);  // a stray continuation byte or an invalid lead
            ++i;
            continue;
        }
        size_t j = i + 1;
        int taken = 0;
        while (taken < extra && j < n && (static_cast<unsigned char>(utf8[j]) & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
            ++j;
            ++taken;
        }
        if (taken < extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
        } else {
            out.push_back(cp);
        }
        // j stands on the first byte not taken, so E2 41 gives U+FFFD and then 'A'.
        i = j;  // a truncated sequence consumes what it had, then decoding goes on
    }
    return out;
}

}  // namespace platform
