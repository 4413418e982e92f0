/*
 * Decodes a whole PNG through libpng's simplified API into 8-bit RGBA; ok turns true only after
 * the last step succeeds, so check it before using the size or pixels.
 */
#include "tests/assets/PngFile.h"

#include <png.h>

namespace assets_test {

Rgba readPng(const std::string& path) {
    Rgba out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = image.width;
    out.height = image.height;
    out.ok = true;
    return out;
}

}  // namespace assets_test
