// A picture in memory: RGBA8888 pixels, four bytes a pixel, the first row at the
// top. Decodes PNG (libpng) and JPEG (libjpeg-turbo), encodes both (JPEG drops
// alpha), gives pixel access and a vertical flip. Pictures with alpha are
// premultiplied on load, as the renderer's ONE, ONE_MINUS_SRC_ALPHA blend expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"

namespace platform {

class Image : public Ref {
public:
    enum class Format { Unknown, PNG, JPEG };

    // Largest side accepted from a file; bigger headers are treated as malformed.
    static constexpr int kMaxSide = 16384;

    static Image* create();  // autoreleased, empty
    // Decoded from a file with its one reference handed over, not autoreleased (the
    // pool belongs to the rendering thread: worker threads decode with this); null
    // with one log line on failure.
    static Image* decodeFile(const std::string& path);
    Image();

    // Resolves the path through the file lookup, then decodes. False + one log line on failure.
    bool initWithImageFile(const std::string& path, bool premultiply = true);
    bool initWithImageData(const uint8_t* data, size_t size, bool premultiply = true);
    // Copies w × h RGBA pixels, first row at the top; `premultiplied` says what they are.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // An image of one colour (tests, generated pictures).
    bool initWithColor(int width, int height, const Color4B& color, bool premultiplied = true);

    static Format detectFormat(const uint8_t* data, size_t size);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isValid() const { return width_ > 0 && height_ > 0; }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    bool hasAlpha() const { return hasAlpha_; }  // false for JPEG and opaque-only PNG types
    bool isPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }

    // Out-of-range coordinates read transparent black and write nothing.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);

    void flipVertical();
    void premultiplyAlpha();    // no-op when already premultiplied
    void unpremultiplyAlpha();  // no-op when not premultiplied

    // Encoders into memory. PNG level: 0 (store) … 9 (smallest), -1 = zlib's default.
    // `withAlpha` false writes RGB. JPEG quality 1 … 100, always RGB.
    bool encodePNG(std::vector<uint8_t>& out, int compressionLevel = -1, bool withAlpha = true) const;
    bool encodeJPEG(std::vector<uint8_t>& out, int quality = 90) const;

    // Writes by the extension (".png", ".jpg", ".jpeg", any case); isToRGB drops alpha.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;
    bool saveToPNG(const std::string& path, int compressionLevel = -1, bool withAlpha = true) const;
    bool saveToJPEG(const std::string& path, int quality = 90) const;

private:
    bool adopt(std::vector<uint8_t>&& pixels, int width, int height, bool hasAlpha, bool premultiplied);

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
};

}  // namespace platform
