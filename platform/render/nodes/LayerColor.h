// Layers that fill their rectangle: LayerColor with one colour and opacity,
// LayerGradient blending a start colour/opacity into an end colour/opacity along
// a direction vector. Both draw one quad with the position-colour program,
// premultiplied, with a blend function of their own.
#pragma once

#include "platform/render/BlendFunc.h"
#include "platform/render/Quad.h"
#include "platform/scene/Layer.h"

namespace platform {

class LayerColor : public Layer {
public:
    static LayerColor* create();  // transparent black, the size of the design
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    LayerColor() = default;
    // The four corner colours, premultiplied: bottom left, bottom right, top left, top right.
    virtual void cornerColors(Color4B out[4]) const;

    BlendFunc blendFunc_;
};

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    // From start (at the vector's tail) to end; the default vector (0, -1) runs top to bottom.
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Point& vector);
    bool init() override;
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Point& vector);

    void setStartColor(const Color3B& color) { startColor_ = color; }
    const Color3B& getStartColor() const { return startColor_; }
    void setEndColor(const Color3B& color) { endColor_ = color; }
    const Color3B& getEndColor() const { return endColor_; }
    void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    void setVector(const Point& vector) { vector_ = vector; }
    const Point& getVector() const { return vector_; }
    // On (the default), the colours reach the corners whatever the angle; off,
    // a diagonal vector leaves the corners short of the pure colours.
    void setCompressedInterpolation(bool compressed) { compressed_ = compressed; }
    bool isCompressedInterpolation() const { return compressed_; }

    std::string describe() const override;

protected:
    LayerGradient() = default;
    void cornerColors(Color4B out[4]) const override;

    Color3B startColor_;
    Color3B endColor_;
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    Point vector_{0, -1};
    bool compressed_ = true;
};

// Installs the full-screen overlay that fade transitions draw through.
void installFadeOverlayDrawer();
// That overlay: the design area in `color` at opacity alpha (0…1).
void drawFadeOverlay(Renderer* renderer, const Color3B& color, float alpha);

}  // namespace platform
