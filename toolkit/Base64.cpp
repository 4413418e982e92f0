/*
 * Converts bytes to Base64 text and back in two layers. The C entry points check their arguments,
 * work out a size and allocate, then the helpers in zr fill the buffer. The helpers know nothing
 * of its size, so the sizes computed here must cover all they write. Both directions use one
 * alphabet, from which the decoder derives its reverse table. A finished buffer passes to the
 * caller through *out.
 */
#include "toolkit/Base64.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "toolkit/QZUtils.h"

namespace zr {

const char alphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

size_t _base64Encode(const unsigned char* data, size_t len, char* out) {
    size_t o = 0, i = 0;
    for (; i + 3 <= len; i += 3) {
        // Three bytes make one 24-bit number, read off in groups of six from the top: "Man" is 19,
        // 22, 5, 46 and gives "TWFu".
        uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out[o++] = alphabet[(v >> 18) & 63];
        out[o++] = alphabet[(v >> 12) & 63];
        out[o++] = alphabet[(v >> 6) & 63];
        out[o++] = alphabet[v & 63];
    }
    size_t rest = len - i;
    // One or two bytes left over still make four characters: "M" gives "TQ==" and "Ma" gives
    // "TWE=".
    if (rest > 0) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (rest == 2) v |= uint32_t(data[i + 1]) << 8;
        out[o++] = alphabet[(v >> 18) & 63];
        out[o++] = alphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    out[o] = '\0';
    return o;
}

bool _base64Decode(const char* text, size_t len, unsigned char* out, size_t& written) {
    // Built once, on the first call; -1 marks a byte outside the alphabet.
    static const auto reverse = [] {
        struct Table {
            signed char v[256];
        } t{};
        for (int c = 0; c < 256; ++c)
            t.v[c] = -1;
        for (int k = 0; k < 64; ++k)
            t.v[static_cast<unsigned char>(alphabet[k])] = static_cast<signed char>(k);
        return t;
    }();
    written = 0;
    uint32_t bits = 0;
    int pending = 0;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=') {
            switch (pending) {
                case 1:
                    // One character holds six bits, too few for a byte.
                    return false;
                case 2:
                    // Two characters hold 12 bits: one byte and four spare bits, which are
                    // dropped.
                    out[written++] = static_cast<unsigned char>(bits >> 4);
                    break;
                case 3:
                    // Three characters hold 18 bits: two bytes and two spare bits.
                    out[written++] = static_cast<unsigned char>(bits >> 10);
                    out[written++] = static_cast<unsigned char>(bits >> 2);
                    break;
                default:
                    break;
            }
            return true;
        }
        int v = reverse.v[c];
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++pending == 4) {
            out[written++] = static_cast<unsigned char>(bits >> 16);
            out[written++] = static_cast<unsigned char>(bits >> 8);
            out[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            pending = 0;
        }
    }
    return true;  // characters left without "=" are dropped
}

}  // namespace zr

extern "C" int zrbase64Encode(const char* data, unsigned len, char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!data && len > 0) {
        qzLog("zrbase64Encode", "no data");
        return 0;
    }
    // Counted in 64 bits so that the product cannot wrap. Four bytes give 5 + 4 + 1 = 10, although
    // the text takes 8 and its NUL one, so the text's own length is found by its NUL.
    uint64_t size = uint64_t(len) * 4 / 3 + (len % 3 ? 4 : 0) + 1;
    if (size - 1 > uint64_t(INT_MAX)) {
        qzLog("zrbase64Encode", "input too large");
        return 0;
    }
    // Zeroed, so the byte the size rule adds past the text is never read uninitialised.
    char* buffer = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
    if (!buffer) return 0;
    zr::_base64Encode(reinterpret_cast<const unsigned char*>(data), len, buffer);
    *out = buffer;
    return static_cast<int>(size - 1);
}

extern "C" unsigned zrbase64Decode(const char* text, unsigned len, char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!text && len > 0) {
        qzLog("zrbase64Decode", "no text");
        return 0;
    }
    size_t size = static_cast<size_t>(static_cast<unsigned>(len * 3.0f * 0.25f + 1.0f));
    // Single precision loses digits on large inputs: never below what 6 bits a character can fill.
    size_t needed = static_cast<size_t>(uint64_t(len) * 3 / 4 + 1);
    if (size < needed) size = needed;
    // The size is at least one more than the bytes decoded, so a zero byte follows them.
    unsigned char* buffer = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!buffer) return 0;
    size_t written = 0;
    if (!zr::_base64Decode(text, len, buffer, written)) {
        std::free(buffer);
        qzLog("zrbase64Decode", "malformed text");
        return 0;
    }
    *out = reinterpret_cast<char*>(buffer);
    // Empty text also answers 0, but with a buffer; only a null *out tells of failure.
    return static_cast<unsigned>(written);
}
