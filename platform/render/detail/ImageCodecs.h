// The PNG and JPEG codecs behind Image: plain functions over byte buffers. Each
// keeps libpng's or libjpeg's error jump inside one C-style frame holding no C++
// objects, so a malformed file can never unwind through destructors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace detail {

struct DecodedImage {
    std::vector<uint8_t> rgba;  // first row at the top
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

// False with `error` set on anything malformed, truncated or larger than maxSide.
bool decodePNG(const uint8_t* data, size_t size, int maxSide, DecodedImage& out, std::string& error);
bool decodeJPEG(const uint8_t* data, size_t size, int maxSide, DecodedImage& out, std::string& error);

bool encodePNG(const uint8_t* rgba, int width, int height, int level, bool withAlpha,
               std::vector<uint8_t>& out, std::string& error);
bool encodeJPEG(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string& error);

}  // namespace detail
}  // namespace platform
