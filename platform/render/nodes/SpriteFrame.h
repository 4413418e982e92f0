// One picture inside a texture: the rectangle it occupies (pixels, origin top
// left), whether the packer stored it rotated 90° clockwise, and how its trimmed
// rectangle sits in the untrimmed original (offset of the centres, original size).
// A frame made from a file name loads its texture through the cache on first use.
#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated,
                               const Point& offset, const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Point& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture();  // null with a log line when the file cannot be loaded
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return filename_; }

    const Rect& getRect() const { return rect_; }  // the displayed size: unrotated
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Point& getOffset() const { return offset_; }
    void setOffset(const Point& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    SpriteFrame* clone() const;  // autoreleased

private:
    SpriteFrame() = default;

    Texture2D* texture_ = nullptr;  // retained
    std::string filename_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace platform
