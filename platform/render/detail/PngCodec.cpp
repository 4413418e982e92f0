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

namespace {

struct PngSink {
    std::vector<uint8_t>* bytes;
    char message[200];
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (...) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void pngFlush(png_structp) {}

void pngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// No C++ object with a destructor lives in this frame: the longjmp may land here.
bool writePngRows(PngSink* sink, const uint8_t* rgba, int width, int height, int level, bool withAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, pngWrite, pngFlush);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // strips the fourth byte
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + stride * y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool encodePNG(const uint8_t* rgba, int width, int height, int level, bool withAlpha,
               std::vector<uint8_t>& out, std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "empty image";
        return false;
    }
    if (level < -1 || level > 9) level = -1;
    out.clear();
    PngSink sink{&out, {0}};
    if (!writePngRows(&sink, rgba, width, height, level < 0 ? 6 : level, withAlpha)) {
        error = sink.message[0] ? sink.message : "libpng could not start";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace platform
