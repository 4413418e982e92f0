// The picture a particle file may carry inside itself: base64 text of a
// gzip- (or zlib-) compressed PNG. Decoding is bounded: the inflated size may not
// pass kMaxInflatedBytes, so a small hostile file cannot claim a huge buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr size_t kMaxInflatedBytes = 16u << 20;

// Base64 to bytes; whitespace is skipped, any other stray character is an error.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);
// Gzip or zlib stream to bytes, at most `limit` of them; false on a bad or oversized stream.
bool inflateBounded(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out);
// The picture file bytes inside "textureImageData"; uncompressed pictures pass as
// they are. False with `error` set when the text is not a picture's data.
bool decodeParticleImageData(const std::string& base64, std::vector<uint8_t>& picture, std::string* error);

}  // namespace platform
