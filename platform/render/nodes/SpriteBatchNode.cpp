/*
 * Gathers the quads of a tree of sprites into one array and draws them with a single call. Adding
 * a child marks it with this batch, and that mark keeps Sprite::draw from drawing it a second
 * time. On each visit of a visible batch, collect walks the sorted tree and refills quads_ with
 * world-space quads, so moves and colour changes need no notice. The marks point back here without
 * owning the batch, so they are cleared on removal and destruction.
 */
#include "platform/render/nodes/SpriteBatchNode.h"

#include <cassert>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"

namespace platform {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        PLATFORM_LOG_ERROR("SpriteBatchNode: no picture '%s'", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    SpriteBatchNode* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        // Not yet in the autorelease pool, so a failed batch is released directly.
        batch->release();
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture) {
        PLATFORM_LOG_ERROR("SpriteBatchNode: null texture");
        return false;
    }
    if (!Node::init()) return false;
    assignRetained(texture_, texture);
    blendFunc_ = BlendFunc::premultiplied();
    capacity_ = capacity == 0 ? kDefaultCapacity : capacity;
    quads_.reserve(capacity_);
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    // Runs while the children still exist, since the Node part is destroyed after this body;
    // otherwise they would keep a pointer to a dead batch.
    detachSprites(this);
    releaseAndNull(texture_);
}

void SpriteBatchNode::detachSprites(Node* node) {
    for (Node* child : node->getChildren()) {
        if (Sprite* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
        detachSprites(child);
    }
}

// Checks the added sprite alone. Sprites below it are tested for the texture in collect.
bool SpriteBatchNode::accepts(Node* child) const {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        PLATFORM_LOG_ERROR("SpriteBatchNode: only sprites can be added, not %s", child->describe().c_str());
        return false;
    }
    if (sprite->getTexture() != texture_) {
        PLATFORM_LOG_ERROR("SpriteBatchNode: a sprite of another texture cannot be added");
        return false;
    }
    return true;
}

void SpriteBatchNode::grow(size_t needed) {
    // Adding 1 before the division keeps small values moving: 1 * 4 / 3 would stay 1, while (1 +
    // 1) * 4 / 3 gives 2. From 29 the steps are 40, then 54.
    while (capacity_ < needed)
        capacity_ = (capacity_ + 1) * 4 / 3;
    quads_.reserve(capacity_);
}

void SpriteBatchNode::addChild(Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    assert(child && "SpriteBatchNode::addChild: null child");
    if (!child || !accepts(child)) return;
    Node::addChild(child, zOrder, tag);
    static_cast<Sprite*>(child)->setBatchNode(this);
    ++descendants_;
    grow(descendants_);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // The mark goes first, because Node::removeChild may give up the last reference to the child.
    if (Sprite* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
    if (descendants_ > 0) --descendants_;
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    detachSprites(this);
    descendants_ = 0;
    Node::removeAllChildrenWithCleanup(cleanup);
}

// Adds a sprite and its sprite children in drawing order: negative z, the sprite itself, then the
// rest. A hidden sprite hides its whole subtree, and a child that is not a sprite is skipped with
// all below it.
void SpriteBatchNode::collect(Sprite* sprite, const AffineTransform& parentToWorld) {
    if (!sprite->isVisible()) return;
    sprite->sortAllChildren();
    AffineTransform world = sprite->nodeToParentTransform().concat(parentToWorld);
    const auto& children = sprite->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        if (Sprite* s = dynamic_cast<Sprite*>(children[i])) collect(s, world);
    sprite->setBatchNode(this);  // sprites of sprites too: they must not draw themselves
    if (sprite->getTexture() == texture_ && sprite->getTextureRect().size.width > 0) {
        // descendants_ counts direct children only, so nested sprites can fill the store here. A
        // full store of 29 asks for 30 and gets 40.
        if (quads_.size() == capacity_) grow(capacity_ + 1);
        quads_.push_back(sprite->transformedQuad(world));
    }
    for (; i < children.size(); ++i)
        if (Sprite* s = dynamic_cast<Sprite*>(children[i])) collect(s, world);
}

void SpriteBatchNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortAllChildren();
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    quads_.clear();
    for (Node* child : children_)
        if (Sprite* s = dynamic_cast<Sprite*>(child)) collect(s, world);
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || quads_.empty()) return;
    // The standard program and the batch's blend function apply to all quads; those set on the
    // sprites are not consulted.
    GLProgram* program = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    if (!program) return;
    // One batch of its own: flush what came before so the count is honest.
    gl->flush();
    gl->drawQuads(quads_.data(), quads_.size(), texture_->getName(), program, blendFunc_);
    gl->flush();
}

std::string SpriteBatchNode::describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "<SpriteBatchNode tag=%d children=%zu capacity=%zu>", tag_,
                  children_.size(), capacity_);
    return text;
}

}  // namespace platform
