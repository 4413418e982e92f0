// Sprites that draw through a fragment shader of their own: the picture is combined
// with a second picture, the mask, sampled at the same texture coordinates (so the
// mask must share the layout of the sprite's texture rectangle), like an image
// editor's layer blend modes, or recoloured by one colour, optionally with a
// subtracting blend equation. Sprites of one kind share one program, and those drawn
// one after another with the same pictures and parameters share a draw call.
#pragma once

#include <cstddef>

#include "platform/render/GLRenderer.h"
#include "platform/render/nodes/Sprite.h"

namespace platform {
class Texture2D;
}

class QZSpriteShader : public platform::Sprite {
public:
    // The engine sprite's initialisation, then the program: the standard vertex
    // stage with the subclass's fragment source. A source that does not compile or
    // link is logged by the program; the sprite stays initialised and draws nothing.
    using platform::Sprite::initWithTexture;
    bool initWithTexture(platform::Texture2D* texture, const platform::Rect& rect, bool rotated) override;

    virtual const char* getShader_frag() = 0;
    // Just before each draw: name the extra uniforms of this draw with setDrawUniform
    // (the program is shared, so they travel with the quad and batch by value).
    virtual void onDrawBindParameters() {}
    virtual void onInitShaderEnded() {}     // the program is linked; look up extra uniforms here

    void draw(platform::Renderer* renderer, const platform::AffineTransform& nodeToWorld) override;

    // Retained; null removes the mask. Until a mask is set the mask sprites draw as
    // the plain sprite tinted by its colour (an empty texture unit reads opaque black).
    void setMaskTexture(platform::Texture2D* texture);
    platform::Texture2D* getMaskTexture() const { return maskTexture_; }

    void setGL_FUNC_ADD() { blendEquationMode_ = 0; }
    void setGL_FUNC_SUBTRACT() { blendEquationMode_ = 1; }
    void setGL_FUNC_REVERSE_SUBTRACT() { blendEquationMode_ = 2; }
    int getBlendEquationMode() const { return blendEquationMode_; }  // 0 add, 1 subtract, 2 reverse

    int getTextureUniform() const { return textureUniform_; }  // -1 when the program lacks it
    int getMaskUniform() const { return maskUniform_; }
    // The GL blend equation a mode draws with (anything unknown adds).
    static unsigned blendEquationFor(int mode);

    // After the drawing surface was made anew (its GL context lost, and with it every
    // program): builds the program of every living blend sprite again, letting the
    // dead ones go without GL calls. Call it only then, after the platform's own GL
    // resources are restored; answers how many were rebuilt.
    static size_t reloadAllPrograms();

protected:
    QZSpriteShader();
    ~QZSpriteShader() override;
    // Initialises a sprite made by a subclass's create from a file (null or missing:
    // a log line) and autoreleases it; on failure releases it and answers false.
    static bool initCreated(QZSpriteShader* sprite, const char* file);
    static bool initCreatedWithTexture(QZSpriteShader* sprite, platform::Texture2D* texture);
    // The ordinary look: the standard program, this sprite's blend function and equation.
    void drawPlain(platform::Renderer* renderer, const platform::AffineTransform& nodeToWorld);
    void setDrawUniform(int location, int components, const float* values);  // from onDrawBindParameters

    int blendEquationMode_ = 0;
    platform::Texture2D* maskTexture_ = nullptr;  // retained
    int textureUniform_ = -1;
    int maskUniform_ = -1;

private:
    void buildProgram();
    platform::DrawExtras drawExtras_;  // of the draw under way
};
