// Draws all its sprite children (and their sprite children) with one texture in
// one draw call, in drawing order. Children must be sprites of the batch's
// texture; anything else is refused with a log line. The quad store starts at
// the given capacity and grows by a third when it fills up.
#pragma once

#include <string>
#include <vector>

#include "platform/render/BlendFunc.h"
#include "platform/render/Quad.h"
#include "platform/scene/Node.h"

namespace platform {

class Sprite;
class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    size_t getCapacity() const { return capacity_; }

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    std::string describe() const override;

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;
    bool accepts(Node* child) const;
    void collect(Sprite* sprite, const AffineTransform& parentToWorld);
    void grow(size_t needed);
    static void detachSprites(Node* node);

    Texture2D* texture_ = nullptr;  // retained
    BlendFunc blendFunc_;
    size_t capacity_ = 0;
    size_t descendants_ = 0;
    std::vector<Quad> quads_;
};

}  // namespace platform
