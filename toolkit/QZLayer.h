// The interactive layer: a layer node carrying the toolkit's touch behaviour. Its
// hit area is the bounding box of its interactive children (its own content size
// when it has none); tint, opacity, fades, picture swaps and the enabled state are
// passed on to those children. It can clip its drawing to a rectangle with the
// scissor test, which is left off while a screen capture draws it.
#pragma once

#include <cstdint>

#include "platform/scene/Layer.h"
#include "toolkit/QZBase.h"

class QZLayer : public platform::Layer, public QZBase {
public:
    static QZLayer* create();  // autoreleased, or null
    bool init() override;

    // Adds the child's node, then moves this layer's corner frame to the grown content.
    virtual void addChild2(QZBase* child);
    virtual void addChild2(QZBase* child, int zOrder);
    virtual void addChild2(QZBase* child, int zOrder, int tag);

    // ---- clipping. The rectangle is in the layer's own space, or its parent's.
    void setClipArea(const platform::Rect& rect, bool inParentSpace);  // also turns clipping on
    void setClipEnabled(bool enabled) { clipEnabled_ = enabled; }
    bool isClipAreaEnabled() const { return clipEnabled_; }
    const platform::Rect& getClipRect() const { return clipRect_; }
    bool isClipInParentSpace() const { return clipInParentSpace_; }
    const platform::Rect& getScissorRect() const { return scissorRect_; }  // last box, screen pixels
    // While a capture draws (QZUtils::s_isCaptureScreen) clipped layers are drawn whole.

    // ---- pictures of the interactive children; the layer shows itself only while loaded
    void spriteTexture(bool load, bool async);
    void loadSpriteTexture(bool async) override { spriteTexture(true, async); }
    void unloadSpriteTexture() override { spriteTexture(false, true); }
    void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;

    // ---- rectangles: the union of the interactive children's world rectangles
    platform::Size getContentScaleSize() override;
    platform::Rect getContentRectInWorld() override;
    platform::Rect getContentRectNotTransform() override;

    // ---- passed on to the interactive children; getColor2 answers the first one's (white without)
    void setOpacity2(uint8_t opacity) override;
    void setColor2(const platform::Color3B& color) override;
    platform::Color3B getColor2() override;

    // ---- fades through the subtree: interactive children fade with depth − 1, and
    // take the hide/show flag only while depth > 0; plain children fade directly.
    void runActionFadeIn(float duration, float delay, bool show, int depth, bool stop) override;
    void runActionFadeOut(float duration, float delay, bool hide, int depth, bool stop) override;
    void runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) override;

    void setEnabled(bool enabled, bool recursive) override;
    // An autoreleased copy: interactive children are cloned too, plain sprites only with cloneSprites.
    QZBase* clone(bool withEvents, bool cloneSprites) override;

    // ---- touch registration: on entering the scene, by the flags of that moment
    void addTouchDelegate() override;
    platform::Node* nodeInstance() override { return this; }
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;
    void onTouchCancelled(platform::Touch* touch) override;
    void onTouchesBegan(const platform::TouchSet& touches) override;
    void onTouchesMoved(const platform::TouchSet& touches) override;
    void onTouchesEnded(const platform::TouchSet& touches) override;
    void onTouchesCancelled(const platform::TouchSet& touches) override;

    void visit(platform::Renderer* renderer, const platform::AffineTransform& parentToWorld) override;
    std::string describe() const override;

protected:
    QZLayer() = default;
    ~QZLayer() override = default;
    bool isCornerFrameSprite(const platform::Node* node) const;

    bool clipEnabled_ = false;
    platform::Rect clipRect_;
    bool clipInParentSpace_ = false;
    platform::Rect scissorRect_;
};
