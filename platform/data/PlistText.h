// Text checks shared by the plist reader and writer. The binary form stores text
// as UTF-16, so only well-formed UTF-8 can be written; text read from a file is
// made well-formed so that whatever was read can be written back.
#pragma once

#include <string>

namespace platform {

// No overlong forms, surrogates or code points past U+10FFFF.
inline bool isWellFormedUtf8(const char* p, const char* end) {
    while (p < end) {
        unsigned c = static_cast<unsigned char>(*p++);
        if (c < 0x80) continue;
        int extra;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p < extra) return false;
        for (int i = 0; i < extra; ++i) {
            unsigned next = static_cast<unsigned char>(p[i]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        p += extra;
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;  // overlong
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    }
    return true;
}

inline bool isWellFormedUtf8(const std::string& s) {
    return isWellFormedUtf8(s.data(), s.data() + s.size());
}

// Bytes that do not form UTF-8 are taken as Latin-1 (one character each), so old
// single-byte text survives instead of failing the whole file.
inline std::string wellFormedUtf8(const std::string& s) {
    if (isWellFormedUtf8(s)) return s;
    std::string out;
    out.reserve(s.size() * 2);
    size_t i = 0;
    while (i < s.size()) {
        size_t taken = 0;  // the shortest well-formed sequence starting here
        for (size_t len = 1; len <= 4 && i + len <= s.size(); ++len)
            if (isWellFormedUtf8(s.data() + i, s.data() + i + len)) {
                taken = len;
                break;
            }
        if (taken) {
            out.append(s, i, taken);
            i += taken;
        } else {
            unsigned char c = static_cast<unsigned char>(s[i++]);
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace platform
