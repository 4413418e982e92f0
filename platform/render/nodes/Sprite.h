// A textured quad node: a rectangle of a texture (or a sprite frame), flips,
// colour and opacity (premultiplied into the vertex colour), a blend function and
// a shader program. It draws through the GL renderer, whose batching merges
// neighbouring sprites that share texture, program and blend function. Frame
// animations drive it through FrameDisplay.
#pragma once

#include <string>

#include "platform/action/FrameDisplay.h"
#include "platform/render/BlendFunc.h"
#include "platform/render/Quad.h"
#include "platform/scene/Node.h"

namespace platform {

class GLProgram;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node, public FrameDisplay {
public:
    static Sprite* create();                         // no texture: draws nothing until it gets one
    static Sprite* create(const std::string& file);  // null with a log line when missing
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);  // from the sprite-frame cache

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    // Every initialiser ends here; a null texture makes an empty sprite.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    virtual void setTexture(Texture2D* texture);  // keeps the rect; an empty sprite takes the whole texture
    Texture2D* getTexture() const { return texture_; }

    // Rectangle of the texture in pixels (origin top left); the content size
    // becomes the untrimmed size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Offset of the trimmed rectangle's centre from the untrimmed one's.
    const Point& getOffsetPosition() const { return offsetPosition_; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setShaderProgram(GLProgram* program);  // retained; null = the standard one
    GLProgram* getShaderProgram();

    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    SpriteFrame* displayFrame() const;  // autoreleased frame of what is shown now
    void setDisplayFrameObject(Ref* spriteFrame) override;
    Ref* getDisplayFrameObject() const override;

    // The quad in node space, colour already applied.
    const Quad& getQuad() const;
    // The quad in world space for a node-to-world transform.
    Quad transformedQuad(const AffineTransform& nodeToWorld) const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

    // Set by a batch node for its children: they no longer draw on their own.
    void setBatchNode(SpriteBatchNode* batch) { batchNode_ = batch; }
    SpriteBatchNode* getBatchNode() const { return batchNode_; }

protected:
    Sprite();
    ~Sprite() override;
    void updateQuadVertices();
    void updateQuadTexCoords();
    void updateQuadColor() const;

    Texture2D* texture_ = nullptr;               // retained
    GLProgram* program_ = nullptr;               // retained
    mutable SpriteFrame* shownFrame_ = nullptr;  // retained: the frame last shown or made
    SpriteBatchNode* batchNode_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Point unflippedOffset_;
    Point offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_;
    mutable Quad quad_;
    mutable Color4B quadColor_{255, 255, 255, 255};
};

}  // namespace platform
