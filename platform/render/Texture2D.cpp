/*
 * Creates, fills and configures GL textures from RGBA bytes, and lists each living object in a
 * process-wide set so that totals and context loss can be handled for all of them together. Both
 * init methods end in initWithData(), which checks and records the size before upload() talks to
 * GL; replaceWithImage() goes to upload() directly. The filters and wrap modes live in params_, so
 * they can be chosen before a GL name exists and are applied by the next upload. Name 0 means that
 * no GL texture stands behind the object.
 */
#include "platform/render/Texture2D.h"

#include <mutex>
#include <set>

#include <GLES2/gl2.h>

#include <cstdio>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Image.h"

namespace platform {

namespace {
float s_contentScaleFactor = 1.0f;
}

void Texture2D::setContentScaleFactor(float factor) {
    // The factor is a divisor in getContentSize(), so zero and negative values are ignored and the
    // previous one stays.
    if (factor > 0) s_contentScaleFactor = factor;
}
float Texture2D::getContentScaleFactor() {
    return s_contentScaleFactor;
}

namespace {
// Every living texture, for letting their names go after a lost context. Textures
// are made on the rendering thread, but the lock keeps a stray one elsewhere safe.
std::mutex& liveTexturesLock() {
    // Allocated and not deleted, like the set below, so a texture destroyed during static
    // destruction at exit still finds both.
    static auto* lock = new std::mutex();
    return *lock;
}
std::set<Texture2D*>& liveTextures() {
    static auto* textures = new std::set<Texture2D*>();
    return *textures;
}
}  // namespace

Texture2D::Texture2D() {
    std::lock_guard<std::mutex> hold(liveTexturesLock());
    liveTextures().insert(this);
}

Texture2D::~Texture2D() {
    {
        std::lock_guard<std::mutex> hold(liveTexturesLock());
        liveTextures().erase(this);
    }
    gl::deleteTexture(name_);
}

size_t Texture2D::liveCount() {
    std::lock_guard<std::mutex> hold(liveTexturesLock());
    return liveTextures().size();
}

// Computed from the recorded sizes, whether or not a GL name exists: a 256x128 texture counts
// 131072 bytes.
size_t Texture2D::liveBytes() {
    std::lock_guard<std::mutex> hold(liveTexturesLock());
    size_t bytes = 0;
    for (const Texture2D* texture : liveTextures())
        bytes += static_cast<size_t>(texture->pixelsWide_) * static_cast<size_t>(texture->pixelsHigh_) * 4;
    return bytes;
}

void Texture2D::forgetAllNames() {
    std::lock_guard<std::mutex> hold(liveTexturesLock());
    for (Texture2D* texture : liveTextures())
        texture->name_ = 0;
}

Size Texture2D::getContentSize() const {
    // The factor is read at each call, so changing it also changes the size in points of existing
    // textures: 100 pixels are 100 points at factor 1 and 50 at factor 2.
    return Size(pixelsWide_ / s_contentScaleFactor, pixelsHigh_ / s_contentScaleFactor);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->isValid()) {
        PLATFORM_LOG_ERROR("Texture2D: no image to make a texture of");
        return false;
    }
    // Opaque pixels need no premultiplying, as an alpha of 255 leaves the colour unchanged, so
    // these are uploaded without a copy.
    if (image->isPremultipliedAlpha() || !image->hasAlpha()) {
        return initWithData(image->getData(), image->getWidth(), image->getHeight());
    }
    // Straight alpha: premultiply a copy, the image stays as the caller gave it.
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    // Adding 127 before the division rounds to the nearest value: colour 200 at alpha 128 gives
    // 25727 / 255 = 100. The alpha byte itself is left alone.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        for (int k = 0; k < 3; ++k)
            pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
    }
    return initWithData(pixels.data(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const uint8_t* rgba, int pixelsWide, int pixelsHigh) {
    // Checked before anything is stored, so a rejected call leaves the earlier size and pixels in
    // place.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > Image::kMaxSide || pixelsHigh > Image::kMaxSide) {
        PLATFORM_LOG_ERROR("Texture2D: size %dx%d rejected", pixelsWide, pixelsHigh);
        return false;
    }
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    return upload(rgba, pixelsWide, pixelsHigh);
}

bool Texture2D::upload(const uint8_t* rgba, int width, int height) {
    if (!gl::hasCurrentContext()) return true;  // sizes only: logic without drawing
    if (name_ == 0) glGenTextures(1, &name_);
    gl::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params_.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params_.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params_.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params_.wrapT));
    // Empties GL's queue of earlier errors, so that the one read after glTexImage2D belongs to
    // this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        PLATFORM_LOG_ERROR("Texture2D: upload of %dx%d pixels failed (GL error 0x%04x)", width, height,
                           error);
        return false;
    }
    return true;
}

void Texture2D::setName(unsigned name, bool deleteOld) {
    // Without this return, setting the name already held would delete the texture and then keep
    // its dead name.
    if (name == name_) return;
    if (deleteOld) gl::deleteTexture(name_);
    name_ = name;
}

bool Texture2D::replaceWithImage(Image* image) {
    if (!image || !image->isValid()) {
        PLATFORM_LOG_ERROR("Texture2D: no image to replace the pixels with");
        return false;
    }
    gl::deleteTexture(name_);
    // With the name at 0, upload() generates a fresh one. The parameters go back to their defaults
    // too, so a caller that wants to keep its own must save them first, as
    // TextureCache::reloadAllTextures() does.
    name_ = 0;
    params_ = TexParams();
    return upload(image->getData(), image->getWidth(), image->getHeight());
}

void Texture2D::setTexParameters(const TexParams& params) {
    // Stored even when there is no context or name yet; upload() applies them later.
    params_ = params;
    if (!gl::hasCurrentContext() || name_ == 0) return;
    gl::bindTexture2D(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params_.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params_.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params_.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params_.wrapT));
}

void Texture2D::setAntiAliasTexParameters() {
    // Starts from the current parameters so that the wrap modes survive; just the two filters
    // change.
    TexParams p = params_;
    p.minFilter = p.magFilter = kTexFilterLinear;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
    TexParams p = params_;
    p.minFilter = p.magFilter = kTexFilterNearest;
    setTexParameters(p);
}

std::string Texture2D::describe() const {
    char text[64];
    std::snprintf(text, sizeof text, "<Texture2D name=%u %dx%d>", name_, pixelsWide_, pixelsHigh_);
    return text;
}

}  // namespace platform
