/*
 * Turns PNG or JPEG bytes, raw RGBA or a single colour into an owned pixel buffer, edits it in
 * place and writes it back out. The init methods check their input, build a complete buffer and
 * pass it to adopt(), which takes it over together with its size and alpha flags. Pixel access,
 * flipping and the alpha conversions then rely on the buffer holding width × height × 4 bytes.
 * Saving goes the other way: the file name picks an encoder, the encoder fills a byte vector, and
 * that vector is written in one step.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/detail/ImageCodecs.h"

namespace platform {

namespace {

// Scales a colour byte by a / 255, rounded to the nearest: adding 127 before the division does the
// rounding. For c = 200 and a = 128 that is 25727 / 255 = 100. The product is worked out in int,
// so 255 × 255 cannot overflow.
inline uint8_t mulAlpha(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

// The dot stays in the result, so "shots/A.PNG" gives ".png". A dot before the last slash belongs
// to a directory: "v1.2/frame" gives an empty string.
std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

Image* Image::create() {
    Image* image = new Image();
    image->autorelease();
    return image;
}

Image* Image::decodeFile(const std::string& path) {
    Image* image = new Image();
    if (image->initWithImageFile(path)) return image;
    // The new object already carries the reference a caller would receive; on failure that same
    // reference is dropped here.
    image->release();
    return nullptr;
}

Image::Image() = default;

Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is tested before the bytes are read, so null, empty or very short input falls
    // through to Unknown.
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
    return Format::Unknown;
}

bool Image::initWithImageFile(const std::string& path, bool premultiply) {
    std::vector<uint8_t> bytes;
    std::string full = path.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        PLATFORM_LOG_ERROR("Image: no picture file '%s'", path.c_str());
        return false;
    }
    if (!FileUtils::getInstance()->getFileData(full, bytes)) return false;  // it said why
    std::string error;
    detail::DecodedImage decoded;
    bool ok = false;
    switch (detectFormat(bytes.data(), bytes.size())) {
        case Format::PNG:
            ok = detail::decodePNG(bytes.data(), bytes.size(), kMaxSide, decoded, error);
            break;
        case Format::JPEG:
            ok = detail::decodeJPEG(bytes.data(), bytes.size(), kMaxSide, decoded, error);
            break;
        case Format::Unknown:
            error = "neither PNG nor JPEG";
            break;
    }
    if (!ok) {
        PLATFORM_LOG_ERROR("Image: cannot decode '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    // Decoded pixels enter marked as not premultiplied. The order matters: premultiplyAlpha()
    // returns at once when the flag is already set, and hasAlpha_ describes the new picture only
    // after adopt().
    if (!adopt(std::move(decoded.rgba), decoded.width, decoded.height, decoded.hasAlpha, false)) return false;
    if (premultiply && hasAlpha_) premultiplyAlpha();
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, bool premultiply) {
    std::string error;
    detail::DecodedImage decoded;
    bool ok = false;
    switch (detectFormat(data, size)) {
        case Format::PNG:
            ok = detail::decodePNG(data, size, kMaxSide, decoded, error);
            break;
        case Format::JPEG:
            ok = detail::decodeJPEG(data, size, kMaxSide, decoded, error);
            break;
        case Format::Unknown:
            error = "neither PNG nor JPEG";
            break;
    }
    if (!ok) {
        PLATFORM_LOG_ERROR("Image: cannot decode picture data (%zu bytes): %s", size, error.c_str());
        return false;
    }
    if (!adopt(std::move(decoded.rgba), decoded.width, decoded.height, decoded.hasAlpha, false)) return false;
    if (premultiply && hasAlpha_) premultiplyAlpha();
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        PLATFORM_LOG_ERROR("Image: raw pixels rejected (%dx%d%s)", width, height, rgba ? "" : ", no data");
        return false;
    }
    std::vector<uint8_t> pixels;
    pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return adopt(std::move(pixels), width, height, true, premultiplied);
}

bool Image::initWithColor(int width, int height, const Color4B& color, bool premultiplied) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        PLATFORM_LOG_ERROR("Image: size %dx%d rejected", width, height);
        return false;
    }
    Color4B c = color;
    // The given colour is read as straight alpha and converted once, before the fill: (255, 0, 0,
    // 128) is stored as (128, 0, 0, 128).
    if (premultiplied) c = Color4B(mulAlpha(c.r, c.a), mulAlpha(c.g, c.a), mulAlpha(c.b, c.a), c.a);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    return adopt(std::move(pixels), width, height, true, premultiplied);
}

// The size check comes before the first assignment, so a rejected buffer leaves the former picture
// whole. Moving the vector avoids a second copy of the pixels.
bool Image::adopt(std::vector<uint8_t>&& pixels, int width, int height, bool hasAlpha, bool premultiplied) {
    if (pixels.size() != static_cast<size_t>(width) * height * 4) {
        PLATFORM_LOG_ERROR("Image: %zu bytes do not make %dx%d pixels", pixels.size(), width, height);
        return false;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    premultiplied_ = premultiplied;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B();
    // Rows follow each other without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2
    // × 10 + 3) × 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::flipVertical() {
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in and stops at the middle: with 5 rows it swaps 0 with 4 and 1
    // with 3, and row 2 stays. An empty picture starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &pixels_[stride * top];
        uint8_t* b = &pixels_[stride * bottom];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        uint8_t a = pixels_[i + 3];
        if (a == 255) continue;
        pixels_[i] = mulAlpha(pixels_[i], a);
        pixels_[i + 1] = mulAlpha(pixels_[i + 1], a);
        pixels_[i + 2] = mulAlpha(pixels_[i + 2], a);
    }
    premultiplied_ = true;
}

void Image::unpremultiplyAlpha() {
    if (!premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        // Zero alpha would divide by zero, and its colour cannot be recovered; such pixels stay as
        // they are.
        if (a == 255 || a == 0) continue;
        // Divides by alpha with rounding. The round trip can lose a step: 200 at alpha 128 was
        // stored as 100 and comes back as 25564 / 128 = 199. The cap handles a colour above its
        // alpha, such as 200 at alpha 100, which would give 510.
        for (int k = 0; k < 3; ++k)
            pixels_[i + k] = static_cast<uint8_t>(std::min(255u, (pixels_[i + k] * 255u + a / 2) / a));
    }
    premultiplied_ = false;
}

bool Image::encodePNG(std::vector<uint8_t>& out, int compressionLevel, bool withAlpha) const {
    std::string error;
    if (!detail::encodePNG(pixels_.data(), width_, height_, compressionLevel, withAlpha, out, error)) {
        PLATFORM_LOG_ERROR("Image: PNG encoding failed: %s", error.c_str());
        return false;
    }
    return true;
}

bool Image::encodeJPEG(std::vector<uint8_t>& out, int quality) const {
    std::string error;
    if (!detail::encodeJPEG(pixels_.data(), width_, height_, quality, out, error)) {
        PLATFORM_LOG_ERROR("Image: JPEG encoding failed: %s", error.c_str());
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    std::string ext = lowerExtension(path);
    if (ext == ".png") return saveToPNG(path, -1, !isToRGB);
    if (ext == ".jpg" || ext == ".jpeg") return saveToJPEG(path, 90);
    PLATFORM_LOG_ERROR("Image: cannot tell the format of '%s' (use .png or .jpg)", path.c_str());
    return false;
}

bool Image::saveToPNG(const std::string& path, int compressionLevel, bool withAlpha) const {
    std::vector<uint8_t> bytes;
    // Encoding finishes in memory first, so a failed encode never touches the file at path.
    if (!encodePNG(bytes, compressionLevel, withAlpha)) return false;
    return FileUtils::getInstance()->writeFileAtomically(path, bytes);
}

bool Image::saveToJPEG(const std::string& path, int quality) const {
    std::vector<uint8_t> bytes;
    if (!encodeJPEG(bytes, quality)) return false;
    return FileUtils::getInstance()->writeFileAtomically(path, bytes);
}

}  // namespace platform
