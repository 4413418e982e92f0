// The blend sprites: hue, saturation, colour and luminosity take those parts of
// the mask's HSL colour; overlay mixes per channel; QZSpriteShaderMultiply lightens
// (1 − (1 − c)(1 − d)) and QZSpriteShaderScreen darkens (t × m, alpha included),
// their names swapped against the usual ones. QZSpriteShaderColorHSL recolours by
// one colour with saturation and lightness scales and needs no mask.
#pragma once

#include "platform/base/Color.h"
#include "toolkit/QZSpriteShader.h"

// Each create function answers an autoreleased sprite, or null with a log line.
#define QZ_SPRITE_SHADER_CLASS(Name)                                  \
    class Name : public QZSpriteShader {                              \
    public:                                                           \
        static Name* create(const char* file);                        \
        static Name* createWithTexture(platform::Texture2D* texture); \
        const char* getShader_frag() override;                        \
                                                                      \
    protected:                                                        \
        Name() = default;                                             \
    }

QZ_SPRITE_SHADER_CLASS(QZSpriteShaderHue);
QZ_SPRITE_SHADER_CLASS(QZSpriteShaderSaturation);
QZ_SPRITE_SHADER_CLASS(QZSpriteShaderColor);
QZ_SPRITE_SHADER_CLASS(QZSpriteShaderLuminosity);
QZ_SPRITE_SHADER_CLASS(QZSpriteShaderOverlay);
QZ_SPRITE_SHADER_CLASS(QZSpriteShaderMultiply);
QZ_SPRITE_SHADER_CLASS(QZSpriteShaderScreen);

#undef QZ_SPRITE_SHADER_CLASS

class QZSpriteShaderColorHSL : public QZSpriteShader {
public:
    static QZSpriteShaderColorHSL* create(const char* file);
    static QZSpriteShaderColorHSL* createWithTexture(platform::Texture2D* texture);
    const char* getShader_frag() override;

    void setSaturationScale(float scale) { saturationScale_ = scale; }
    void setLuminosityScale(float scale) { luminosityScale_ = scale; }
    float getSaturationScale() const { return saturationScale_; }
    float getLuminosityScale() const { return luminosityScale_; }
    // Each channel ÷ 255; alpha becomes 1 and is not used. Until the first call the
    // sprite draws as the plain sprite.
    void setMaskColor(const platform::Color3B& color);
    const platform::Color4F& getMaskColor() const { return maskColor_; }
    bool hasMaskColor() const { return hasMaskColor_; }

    void onInitShaderEnded() override;
    void onDrawBindParameters() override;
    void draw(platform::Renderer* renderer, const platform::AffineTransform& nodeToWorld) override;

protected:
    QZSpriteShaderColorHSL() = default;

    float saturationScale_ = 1.0f;
    float luminosityScale_ = 1.0f;
    platform::Color4F maskColor_{1, 1, 1, 1};
    bool hasMaskColor_ = false;
    int saturationScaleUniform_ = -1;  // "s_scale"
    int luminosityScaleUniform_ = -1;  // "l_scale"
    int maskColorUniform_ = -1;        // "c_mask"
};
