/*
 * Describes a picture within a texture: rect, rotation, trim offset and untrimmed size. A frame
 * made from a file name loads its texture through the cache when getTexture is first called, then
 * holds a reference to it.
 */
#include "platform/render/nodes/SpriteFrame.h"

#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"

namespace platform {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated,
                                 const Point& offset, const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    frame->filename_ = filename;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
    // The empty name leaves getTexture nothing to load, so with a null texture it returns null
    // without a log line.
    SpriteFrame* frame = create("", rect, rotated, offset, originalSize);
    frame->setTexture(texture);
    return frame;
}

SpriteFrame::~SpriteFrame() {
    releaseAndNull(texture_);
}

Texture2D* SpriteFrame::getTexture() {
    if (texture_) return texture_;
    if (filename_.empty()) return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename_);
    // A failure is not remembered, so the next call asks the cache again.
    if (!texture) {
        PLATFORM_LOG_ERROR("SpriteFrame: no texture '%s'", filename_.c_str());
        return nullptr;
    }
    setTexture(texture);
    return texture_;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = create(filename_, rect_, rotated_, offset_, originalSize_);
    // The copy shares the texture and holds its own reference. If none is loaded yet, the copied
    // file name lets the copy load it later.
    copy->setTexture(texture_);
    return copy;
}

}  // namespace platform
