// A GL texture holding premultiplied RGBA8888 pixels: its size in pixels and in
// points, the content size of the picture it came from, filters and wrap modes,
// and its GL name, which can be replaced (the paint canvas swaps pixels in place).
// Without a current GL context the texture keeps its sizes and has name 0, so
// scene logic can run with no drawing at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Image;

// GL filter and wrap values, spelled out so game code needs no GL headers.
enum : unsigned {
    kTexFilterNearest = 0x2600,
    kTexFilterLinear = 0x2601,
    kTexWrapRepeat = 0x2901,
    kTexWrapClampToEdge = 0x812F,
    kTexWrapMirroredRepeat = 0x8370,
};

struct TexParams {
    unsigned minFilter = kTexFilterLinear;
    unsigned magFilter = kTexFilterLinear;
    unsigned wrapS = kTexWrapClampToEdge;
    unsigned wrapT = kTexWrapClampToEdge;
};

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888 };

    Texture2D();
    ~Texture2D() override;

    // Uploads the image (premultiplying a copy when it is not premultiplied yet).
    bool initWithImage(Image* image);
    // w × h premultiplied RGBA pixels, first row at the top; null data makes an
    // uninitialised texture of that size (render targets).
    bool initWithData(const uint8_t* rgba, int pixelsWide, int pixelsHigh);

    unsigned getName() const { return name_; }
    // Adopts another GL name; the old one is deleted unless deleteOld is false.
    void setName(unsigned name, bool deleteOld = true);
    // After the GL context was lost: every living texture lets its dead name go
    // without a GL call (its number may already belong to a texture of the new
    // context). Those that can be rebuilt are rebuilt by their owners afterwards.
    static void forgetAllNames();
    // How many textures are alive and the bytes their pixels take in GL (4 a pixel).
    static size_t liveCount();
    static size_t liveBytes();
    // Deletes the GL name, makes a new one with linear filters and clamp-to-edge,
    // and uploads the image's pixels at the image's size. The recorded size stays.
    bool replaceWithImage(Image* image);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    Size getContentSize() const;  // in points
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    bool hasPremultipliedAlpha() const { return true; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters();  // linear filters
    void setAliasTexParameters();      // nearest filters

    // Points per pixel is 1 by default; a host with high-density pictures changes it.
    static void setContentScaleFactor(float factor);
    static float getContentScaleFactor();

    std::string describe() const;

private:
    bool upload(const uint8_t* rgba, int width, int height);

    unsigned name_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    TexParams params_;
};

}  // namespace platform
