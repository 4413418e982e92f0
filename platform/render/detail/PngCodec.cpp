#include <png.h>

#include <cstring>
#include <new>

#include "platform/render/detail/ImageCodecs.h"

namespace platform {
namespace detail {

bool decodePNG(const uint8_t* data, size_t size, int maxSide, DecodedImage& out, std::string& error) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG stream";
        return false;
    }
    // The simplified reader keeps libpng's error jumps inside libpng.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        error = "unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height);
        png_image_free(&image);
        return false;
    }
    // Deflate packs at most about 1032 bytes into one, and every row holds at least
    // a filter byte and one bit a pixel: a stream too short for its header's size
    // is cut off, and is refused before a buffer of that size is made.
    const uint64_t leastRaw = uint64_t(image.height) * (1 + (uint64_t(image.width) + 7) / 8);
    if (leastRaw > uint64_t(size) * 1032 + 4096) {
        error = "data too short for " + std::to_string(image.width) + "x" + std::to_string(image.height);
        png_image_free(&image);
        return false;
    }
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    try {
        out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        out.rgba.clear();
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

}  // namespace detail
}  // namespace platform
