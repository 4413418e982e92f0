/*
 * Turns a texture rectangle into four coloured vertices and hands them to the GL renderer.
 * Initialising resets flips and offset, then goes through setTextureRect, which builds positions
 * and texture coordinates. These stay stored until rect, flip, frame or texture changes, while the
 * colour is worked out afresh whenever the quad is asked for. draw moves a copy of the quad into
 * world space, unless a batch node above the sprite draws it instead. shownFrame_ remembers the
 * frame on show and is dropped when a new texture or a rect is set directly.
 */
#include "platform/render/nodes/Sprite.h"

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteBatchNode.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "platform/render/nodes/SpriteFrameCache.h"

namespace platform {

namespace {
// The sprite from create() is already a valid empty node in the autorelease pool, so the specific
// initialiser is a second one and a failure needs no release here.
template <class Init>
Sprite* makeSprite(Init init) {
    Sprite* sprite = Sprite::create();
    if (!init(sprite)) return nullptr;  // the autorelease pool takes it back
    return sprite;
}
}  // namespace

Sprite* Sprite::create() {
    Sprite* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Refused here because initWithTexture would accept null and succeed with an empty sprite.
    if (!texture) {
        PLATFORM_LOG_ERROR("Sprite::createWithTexture: null texture");
        return nullptr;
    }
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        PLATFORM_LOG_ERROR("Sprite::createWithTexture: null texture");
        return nullptr;
    }
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    releaseAndNull(texture_);
    releaseAndNull(program_);
    releaseAndNull(shownFrame_);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return initWithTexture(nullptr, Rect(), false);
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    // setTextureRect below reads flips, offset and texture to lay out the quad, so they must have
    // their new values before it runs.
    flipX_ = flipY_ = false;
    unflippedOffset_ = Point();
    blendFunc_ = BlendFunc::premultiplied();
    releaseAndNull(shownFrame_);
    assignRetained(texture_, texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        PLATFORM_LOG_ERROR("Sprite: no picture '%s'", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        PLATFORM_LOG_ERROR("Sprite: no picture '%s'", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        PLATFORM_LOG_ERROR("Sprite: null sprite frame");
        return false;
    }
    Texture2D* texture = frame->getTexture();
    if (!initWithTexture(texture, frame->getRect(), frame->isRotated())) return false;
    // initWithTexture used the trimmed size as content size and cleared the offset; this step
    // brings in the frame's original size and offset and remembers the frame.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) {
        PLATFORM_LOG_ERROR("Sprite: no sprite frame '%s'", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// Setting the texture already in use changes nothing, so the remembered frame stays too. After a
// null texture the old coordinates remain in the quad, but draw returns before using them.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    assignRetained(texture_, texture);
    releaseAndNull(shownFrame_);
    // An empty sprite that gets its first picture shows all of it.
    if (texture_ && rect_.size.width <= 0 && rect_.size.height <= 0) {
        setTextureRect(Rect(Point(), texture_->getContentSize()));
        return;
    }
    updateQuadTexCoords();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    releaseAndNull(shownFrame_);
    // Must come before updateQuadVertices, which centres the rect within the content size.
    setContentSize(untrimmedSize);
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateQuadVertices();
    updateQuadTexCoords();
}

// Centres the rect in the content size, shifts it by the frame offset and leaves its lower left
// corner in offsetPosition_. With content 100x80, rect 60x40 and offset (5,-3) the corner is
// (5+20, -3+20) = (25,17), and x spans 25 to 85. With flipX the offset becomes -5 and x spans 15
// to 75, the mirror image within the 100 wide node.
void Sprite::updateQuadVertices() {
    Point offset = unflippedOffset_;
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    offsetPosition_.x = offset.x + (contentSize_.width - rect_.size.width) / 2;
    offsetPosition_.y = offset.y + (contentSize_.height - rect_.size.height) / 2;
    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    quad_.bl.x = x1, quad_.bl.y = y1;
    quad_.br.x = x2, quad_.br.y = y1;
    quad_.tl.x = x1, quad_.tl.y = y2;
    quad_.tr.x = x2, quad_.tr.y = y2;
    quad_.bl.z = quad_.br.z = quad_.tl.z = quad_.tr.z = 0;
}

void Sprite::updateQuadTexCoords() {
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return;
    const float scale = Texture2D::getContentScaleFactor();
    const float w = float(texture_->getPixelsWide());
    const float h = float(texture_->getPixelsHigh());
    // The scale factor turns the rect into texture pixels. At scale 1 an unrotated 32x16 rect at
    // (64,32) in a 256x128 texture gives u 0.25 to 0.375 and v 0.25 to 0.375, top edge first.
    Rect r(rect_.origin * scale, rect_.size * scale);
    if (rectRotated_) {
        // Stored turned 90° clockwise: the sheet holds it height-wide and width-tall.
        float left = r.origin.x / w, right = (r.origin.x + r.size.height) / w;
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.width) / h;
        // On the sheet the picture's x axis runs down and its y axis runs left to right, so a
        // horizontal flip swaps v and a vertical one swaps u.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.u = left, quad_.bl.v = top;
        quad_.br.u = left, quad_.br.v = bottom;
        quad_.tl.u = right, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = bottom;
    } else {
        float left = r.origin.x / w, right = (r.origin.x + r.size.width) / w;
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.height) / h;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        quad_.bl.u = left, quad_.bl.v = bottom;
        quad_.br.u = right, quad_.br.v = bottom;
        quad_.tl.u = left, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = top;
    }
}

void Sprite::updateQuadColor() const {
    const Color3B& c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    Color4B color(c, a);
    // Premultiplied pixels need the vertex colour scaled by opacity too, or a fading sprite would
    // stay too bright. Adding 127 rounds to nearest: 150 at opacity 100 is 15127 / 255 = 59, where
    // plain division gives 58.
    if (!texture_ || texture_->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>((c.r * a + 127) / 255);
        color.g = static_cast<uint8_t>((c.g * a + 127) / 255);
        color.b = static_cast<uint8_t>((c.b * a + 127) / 255);
    }
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = color;
    quadColor_ = color;
}

const Quad& Sprite::getQuad() const {
    updateQuadColor();
    return quad_;
}

// Works on a copy so that quad_ stays in node space; z and texture coordinates pass through
// unchanged.
Quad Sprite::transformedQuad(const AffineTransform& t) const {
    Quad q = getQuad();
    for (QuadVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        Point p = t.apply(Point(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
    }
    return q;
}

void Sprite::setShaderProgram(GLProgram* program) {
    assignRetained(program_, program);
}

// Fetches the standard program on first use and keeps it. A failed lookup is not stored, so the
// next call tries again.
GLProgram* Sprite::getShaderProgram() {
    if (!program_) {
        GLProgram* standard = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
        if (standard) assignRetained(program_, standard);
    }
    return program_;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // Removal from a batch clears the mark on the removed child alone, so sprites below it may
    // still carry one. The pointer is compared and not followed; if no ancestor matches, it is
    // dropped.
    if (batchNode_) {
        // Inside its batch the batch draws it; a sprite taken out draws itself again.
        for (Node* n = parent_; n; n = n->getParent())
            if (n == static_cast<Node*>(batchNode_)) return;
        batchNode_ = nullptr;
    }
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl) return;
    GLProgram* program = getShaderProgram();
    if (!program) return;
    Quad q = transformedQuad(nodeToWorld);
    gl->drawQuad(q, texture_->getName(), program, blendFunc_);
}

// Sets the fields itself because setTextureRect would drop shownFrame_. Offset, rect and content
// size must all be in place before the vertices are rebuilt.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    unflippedOffset_ = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    if (texture != texture_) assignRetained(texture_, texture);
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    setContentSize(frame->getOriginalSize());
    updateQuadVertices();
    updateQuadTexCoords();
    assignRetained(shownFrame_, frame);
}

// Compares values, not objects: another frame with the same texture, rect and offset counts as
// shown.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame->getRect() == rect_ && frame->getTexture() == texture_ &&
           frame->getOffset() == unflippedOffset_;
}

// Passes the offset as it was before flipping, so putting the frame back on a flipped sprite does
// not flip it twice.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffset_, contentSize_);
}

void Sprite::setDisplayFrameObject(Ref* spriteFrame) {
    SpriteFrame* frame = dynamic_cast<SpriteFrame*>(spriteFrame);
    if (!frame) {
        PLATFORM_LOG_ERROR("Sprite: setDisplayFrameObject needs a sprite frame");
        return;
    }
    setDisplayFrame(frame);
}

Ref* Sprite::getDisplayFrameObject() const {
    // Without a remembered frame, one is made from the current state. It comes autoreleased, hence
    // the retain, and later calls return the same object until the picture is changed.
    if (!shownFrame_) {
        shownFrame_ = displayFrame();
        shownFrame_->retain();
    }
    return shownFrame_;
}

std::string Sprite::describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "<Sprite tag=%d z=%d tex=%u rect=(%g,%g,%g,%g)>", tag_, zOrder_,
                  texture_ ? texture_->getName() : 0u, rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height);
    return text;
}

}  // namespace platform
