// An off-screen picture: a texture with its own framebuffer (32-bit RGBA, with an
// optional 24-bit depth / 8-bit stencil buffer). begin()…end() redirects drawing
// into it — nested pairs restore the outer target and viewport — and newImage()
// reads it back. The content is stored upside down (GL rows go bottom up); the
// node's own sprite shows it upright wherever the render texture is placed.
#pragma once

#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"

namespace platform {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    // Null with a log line when there is no GL or the size is not drawable.
    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format, bool depthStencil);
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format, bool depthStencil);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    bool isDrawing() const { return openCount_ > 0; }
    // Clears to the colour (components 0…1), whether or not begin() is open.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depth);
    void clearStencil(int stencil);

    // Draws the node and its children into the texture with the node's own
    // transform (its parent's is left out). Call between begin() and end().
    void renderNode(Node* node);

    // A new image of the content; the caller owns the one reference (release it).
    // flipImage true puts the top of the picture in the first row; false keeps
    // the texture's own row order. Null with a log line on failure.
    Image* newImage(bool flipImage = true);

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const;
    unsigned getFramebuffer() const { return framebuffer_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Makes a new framebuffer around the texture's current GL name (after the
    // name was replaced); the framebuffer bound before stays bound.
    void reattachTexture();
    // After the GL context was made anew (restoreGLResources calls it before its
    // hooks): every living render texture gets a new, transparent texture and
    // framebuffer of its size (what was drawn is gone).
    static void recreateAll();

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    std::string describe() const override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool attach();
    void makeDepthStencil();    // a packed depth and stencil buffer of the texture's size
    void attachDepthStencil();  // to the bound framebuffer
    void recreate();

    Sprite* sprite_ = nullptr;  // retained, not a child
    unsigned framebuffer_ = 0;
    unsigned depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    int openCount_ = 0;
    bool pushed_[16] = {};  // whether each open begin() pushed a target
};

}  // namespace platform
