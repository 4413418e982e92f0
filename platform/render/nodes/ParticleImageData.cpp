/*
 * Turns the text of an embedded picture into the bytes of a picture file. decodeParticleImageData
 * decodes the base64, passes the bytes on if they already start like a PNG or JPEG, and otherwise
 * inflates them up to kMaxInflatedBytes. The two decoders empty their output on failure, so no
 * partial data gets out.
 */
#include "platform/render/nodes/ParticleImageData.h"

#include <zlib.h>

#include <cstring>

namespace platform {

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+' || c == '-') {
            // Both the standard alphabet and the URL-safe one, with '-' and '_', are accepted.
            value = 62;
        } else if (c == '/' || c == '_') {
            value = 63;
        } else if (c == '=') {
            ++padding;
            continue;
        } else {
            out.clear();
            return false;
        }
        if (padding) {  // data after padding
            out.clear();
            return false;
        }
        // Six bits come in per character, and a byte goes out once eight are waiting. "TWFu"
        // brings the count to 6, 12, 10 and 8, giving "Man" with no bits left. Older bits simply
        // shift out of the top of the unsigned buffer.
        buffer = (buffer << 6) | uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((buffer >> bits) & 0xFF));
        }
    }
    // Padding may be absent: "TQ" gives the one byte "M", and its four spare bits are dropped.
    return padding <= 2;
}

bool inflateBounded(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    if (!data || size == 0) return false;
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // Other statuses end the loop, among them Z_BUF_ERROR, which inflate returns when it can
        // make no progress.
        if (status != Z_OK && status != Z_STREAM_END) break;
        size_t produced = sizeof chunk - stream.avail_out;
        // Tested before the chunk is appended, so out never grows past the limit; a stream of
        // exactly limit bytes still passes.
        if (out.size() + produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            status = Z_DATA_ERROR;  // the input ended before the stream did
            break;
        }
    }
    // Reached from every exit of the loop, because zlib's own state has to be freed on failure
    // too.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

namespace {
bool looksLikePicture(const std::vector<uint8_t>& bytes) {
    static const uint8_t png[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), png, 4) == 0) return true;
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}
}  // namespace

bool decodeParticleImageData(const std::string& base64, std::vector<uint8_t>& picture, std::string* error) {
    picture.clear();
    std::vector<uint8_t> packed;
    // Empty or all-blank text decodes successfully to nothing, so emptiness needs its own test.
    if (!decodeBase64(base64, packed) || packed.empty()) {
        if (error) *error = "textureImageData is not base64";
        return false;
    }
    // This must come before inflating: a bare PNG or JPEG has no gzip or zlib header and would be
    // rejected.
    if (looksLikePicture(packed)) {
        picture = std::move(packed);
        return true;
    }
    if (!inflateBounded(packed.data(), packed.size(), kMaxInflatedBytes, picture)) {
        if (error) *error = "textureImageData does not inflate (corrupt, or larger than 16 MiB)";
        return false;
    }
    return true;
}

}  // namespace platform
