/*
 * Gives a scene node a texture that can be drawn into, through a framebuffer with the sprite's
 * texture as its colour buffer. Drawing goes between begin() and end(), which push and pop the
 * framebuffer on the current GLRenderer and may nest; renderNode() sends a node's subtree there,
 * and visit() later shows the result through the sprite. Calls that clear or read outside that
 * pair flush the renderer first and put the previous framebuffer binding back. Once set up, each
 * object sits in a shared set, so that recreateAll() can rebuild it after the GL context was
 * replaced.
 */
#include "platform/render/nodes/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <set>

#include "platform/base/Log.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/Sprite.h"

namespace platform {

namespace {
// Every render texture with a framebuffer, for rebuilding them in a new context.
// Rendering thread only; never freed, so late destructors still find it.
std::set<RenderTexture*>& liveRenderTextures() {
    static auto* live = new std::set<RenderTexture*>();
    return *live;
}
}  // namespace

// The new context must already be current, otherwise nothing is rebuilt. recreate() leaves the set
// alone, so the iterators stay valid.
void RenderTexture::recreateAll() {
    if (!gl::hasCurrentContext()) return;
    for (RenderTexture* rt : liveRenderTextures())
        rt->recreate();
}

void RenderTexture::recreate() {
    // The old names died with the old context: dropped without GL calls.
    framebuffer_ = 0;
    // Remembered before the name is zeroed, because a non-zero name is the only record that a
    // depth and stencil buffer was asked for.
    const bool hadDepthStencil = depthStencil_ != 0;
    depthStencil_ = 0;
    openCount_ = 0;
    Texture2D* texture = getTexture();
    // The same Texture2D object is filled again, so the sprite's pointer to it stays good. This
    // must come before attach(), which reads the texture's GL name.
    if (!texture || !texture->initWithData(nullptr, width_, height_)) {
        PLATFORM_LOG_ERROR("RenderTexture: %dx%d could not be made again", width_, height_);
        return;
    }
    // Made before attach(), which hooks up the renderbuffer only when its name is non-zero. The
    // old picture is lost: the target comes back fully transparent.
    if (hadDepthStencil) makeDepthStencil();
    if (attach()) clear(0, 0, 0, 0);
}

namespace {
// WebGL 1 has packed depth and stencil only as its own format and attachment point;
// the 24/8 format of the GLES extension is an invalid enum there.
#ifdef __EMSCRIPTEN__
constexpr GLenum kDepthStencilFormat = 0x84F9;      // DEPTH_STENCIL
constexpr GLenum kDepthStencilAttachment = 0x821A;  // DEPTH_STENCIL_ATTACHMENT
#else
constexpr GLenum kDepthStencilFormat = GL_DEPTH24_STENCIL8_OES;
#endif
}  // namespace

// Uses the size of the colour texture, since OpenGL ES 2 wants all attachments of a framebuffer to
// have equal dimensions. width_ and height_ must therefore be set first.
void RenderTexture::makeDepthStencil() {
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, kDepthStencilFormat, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Works on the framebuffer bound at the time, so attach() calls it between its two binds. Outside
// WebGL the one packed renderbuffer is attached twice, once for depth and once for stencil.
void RenderTexture::attachDepthStencil() {
#ifdef __EMSCRIPTEN__
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER, depthStencil_);
#else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
#endif
}


RenderTexture* RenderTexture::create(int width, int height) {
    return create(width, height, Texture2D::PixelFormat::RGBA8888, false);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    return create(width, height, format, false);
}

// The caller gets an autoreleased object and must retain it to keep it. On failure the release
// drops the only reference, and the destructor cleans up whatever init had already made.
RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     bool depthStencil) {
    RenderTexture* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height, format, depthStencil)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat, bool depthStencil) {
    if (!Node::init()) return false;
    // Sides from 1 up to and including Image::kMaxSide pass.
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        PLATFORM_LOG_ERROR("RenderTexture: size %dx%d rejected", width, height);
        return false;
    }
    if (!gl::hasCurrentContext()) {
        PLATFORM_LOG_ERROR("RenderTexture: no GL context for a %dx%d render texture", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    Texture2D* texture = new Texture2D();
    bool ok = texture->initWithData(nullptr, width, height);
    if (ok) {
        sprite_ = Sprite::createWithTexture(texture);
        if (sprite_) sprite_->retain();
    }
    // Drops the reference from new on success and failure alike; from here on the texture is
    // reached through the sprite.
    texture->release();
    if (!ok || !sprite_) return false;
    // Rows are stored bottom up: the sprite shows them the right way round.
    sprite_->setFlipY(true);
    if (depthStencil) makeDepthStencil();
    if (!attach()) return false;
    // Registered only once the framebuffer is complete, so recreateAll() never meets a half-built
    // object.
    liveRenderTextures().insert(this);
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Point(0.5f, 0.5f));
    // The sprite is centred on the content: at 100x60 it sits at (50, 30).
    sprite_->setPosition(Point(width / 2.0f, height / 2.0f));
    // Texture storage made from null data has undefined contents, so it is cleared before anyone
    // can see it.
    clear(0, 0, 0, 0);
    return true;
}

RenderTexture::~RenderTexture() {
    // Harmless for an object whose init failed and which was never inserted.
    liveRenderTextures().erase(this);
    if (openCount_ > 0) PLATFORM_LOG_ERROR("RenderTexture: destroyed between begin() and end()");
    if (gl::hasCurrentContext()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    }
    releaseAndNull(sprite_);
}

Texture2D* RenderTexture::getTexture() const {
    return sprite_ ? sprite_->getTexture() : nullptr;
}

// Makes the framebuffer if there is none, otherwise reuses it, and attaches the current texture
// and any depth and stencil buffer. Needs a current context and an existing sprite, as
// getTexture() is used unchecked.
bool RenderTexture::attach() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, getTexture()->getName(), 0);
    if (depthStencil_) attachDepthStencil();
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        PLATFORM_LOG_ERROR("RenderTexture: framebuffer %dx%d incomplete (0x%04x)", width_, height_, status);
        return false;
    }
    return true;
}

void RenderTexture::reattachTexture() {
    if (!gl::hasCurrentContext() || !sprite_) return;
    // Queued drawing is sent out while the old framebuffer still exists; after that, a zero name
    // makes attach() generate a new one.
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    attach();
}

void RenderTexture::begin() {
    GLRenderer* renderer = GLRenderer::current();
    bool pushed = false;
    if (!renderer || !framebuffer_) {
        PLATFORM_LOG_ERROR("RenderTexture: begin() without a GL renderer");
    } else {
        renderer->pushTarget(framebuffer_, width_, height_);
        pushed = true;
    }
    // Each nesting level notes whether it really pushed a target, so that end() pops only what was
    // pushed. The count rises even when nothing was pushed, which keeps begin() and end() paired.
    if (openCount_ < static_cast<int>(sizeof pushed_)) pushed_[openCount_] = pushed;
    ++openCount_;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // glClear acts on the bound framebuffer, so the clear has to follow begin().
    if (!gl::hasCurrentContext() || !framebuffer_) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    begin();
    if (!gl::hasCurrentContext() || !framebuffer_) return;
    glClearColor(r, g, b, a);
    glClearDepthf(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    begin();
    if (!gl::hasCurrentContext() || !framebuffer_) return;
    glClearColor(r, g, b, a);
    glClearDepthf(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::end() {
    if (openCount_ <= 0) {
        PLATFORM_LOG_ERROR("RenderTexture: end() without begin()");
        return;
    }
    --openCount_;
    // The count is lowered first, so it indexes the slot the matching begin() wrote: the first
    // begin() fills slot 0 and leaves the count at 1, and its end() returns to 0 and reads slot 0.
    // Levels deeper than the array have no record and count as pushed.
    bool pushed = openCount_ < static_cast<int>(sizeof pushed_) ? pushed_[openCount_] : true;
    GLRenderer* renderer = GLRenderer::current();
    if (pushed && renderer) renderer->popTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!gl::hasCurrentContext() || !framebuffer_) return;
    GLRenderer* renderer = GLRenderer::current();
    // Drawing queued earlier must reach its target before the clear, or it would land on top of
    // the cleared picture.
    if (renderer) renderer->flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor test also limits glClear, so it is switched off to reach the whole texture and
    // restored afterwards.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void RenderTexture::clearDepth(float depth) {
    // Checked before begin(), so a texture without a depth and stencil buffer causes no target
    // switch.
    if (!gl::hasCurrentContext() || !framebuffer_ || !depthStencil_) return;
    begin();
    glClearDepthf(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
    end();
}

void RenderTexture::clearStencil(int stencil) {
    if (!gl::hasCurrentContext() || !framebuffer_ || !depthStencil_) return;
    begin();
    glClearStencil(stencil);
    glClear(GL_STENCIL_BUFFER_BIT);
    end();
}

void RenderTexture::renderNode(Node* node) {
    if (!node) return;
    GLRenderer* renderer = GLRenderer::current();
    if (!renderer) return;
    if (openCount_ == 0) PLATFORM_LOG_WARN("RenderTexture: renderNode outside begin()/end()");
    // Starting from identity leaves out the transforms of the node's parents: only its own and
    // those below it place it in the texture.
    node->visit(renderer, AffineTransform::identity());
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!gl::hasCurrentContext() || !framebuffer_) {
        PLATFORM_LOG_ERROR("RenderTexture: no content to read");
        return nullptr;
    }
    // Pending draws must be executed before the pixels are read, or the image would lack them.
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Image* image = readPixelsToImage(0, 0, width_, height_, flipImage);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The caller has to release the image when done; a failed read gives null.
    if (image) image->retain();  // the caller's reference
    return image;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    // Sampling a texture while it is the render target is undefined in OpenGL ES, so an open
    // texture skips itself and its children.
    if (openCount_ > 0) {
        PLATFORM_LOG_WARN("RenderTexture: not drawn into itself while open");
        return;
    }
    sortAllChildren();
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    size_t i = 0;
    // Relies on the sort just done: children with negative z go behind the sprite, the rest in
    // front. With z of -1, 0 and 2, the order is -1, the sprite, 0, 2.
    for (; i < children_.size() && children_[i]->getZOrder() < 0; ++i)
        children_[i]->visit(renderer, world);
    if (renderer && sprite_) sprite_->visit(renderer, world);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, world);
}

std::string RenderTexture::describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "<RenderTexture tag=%d %dx%d fbo=%u>", tag_, width_, height_,
                  framebuffer_);
    return text;
}

}  // namespace platform
