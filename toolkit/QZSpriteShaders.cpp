/*
 * Gives the blend sprites their create functions and shader texts, and supplies the uniforms of
 * the one-colour kind. The kinds share one macro because their creation differs only in the class
 * name and the text returned. The one-colour sprite looks up its uniform locations once its
 * program is linked, then hands over its current values before each shader draw.
 */
#include "toolkit/QZSpriteShaders.h"

#include "platform/render/GLProgram.h"
#include "toolkit/QZSpriteShaderSources.h"

using namespace platform;

// The sprite is fully constructed before initCreated runs, so the virtual getShader_frag() reaches
// the subclass. On failure the helper has already released it, so only null is returned here.
#define QZ_SPRITE_SHADER_IMPL(Name, source)                                \
    Name* Name::create(const char* file) {                                 \
        Name* sprite = new Name();                                         \
        return initCreated(sprite, file) ? sprite : nullptr;               \
    }                                                                      \
    Name* Name::createWithTexture(Texture2D* texture) {                    \
        Name* sprite = new Name();                                         \
        return initCreatedWithTexture(sprite, texture) ? sprite : nullptr; \
    }                                                                      \
    const char* Name::getShader_frag() {                                   \
        return source;                                                     \
    }

QZ_SPRITE_SHADER_IMPL(QZSpriteShaderHue, qzshader_sprite_hue_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderSaturation, qzshader_sprite_saturation_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderColor, qzshader_sprite_color_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderLuminosity, qzshader_sprite_luminosity_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderOverlay, qzshader_sprite_overlay_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderMultiply, qzshader_sprite_multiply_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderScreen, qzshader_sprite_screen_frag)
QZ_SPRITE_SHADER_IMPL(QZSpriteShaderColorHSL, qzshader_sprite_color_hsl_frag)

#undef QZ_SPRITE_SHADER_IMPL

void QZSpriteShaderColorHSL::setMaskColor(const Color3B& color) {
    maskColor_ = Color4F(color, 1.0f);
    // A separate flag is needed because the default white is also a colour a caller may choose.
    hasMaskColor_ = true;
}

void QZSpriteShaderColorHSL::onInitShaderEnded() {
    GLProgram* program = program_;
    // Locations belong to one linked program, so -1 replaces old ones when there is none.
    bool linked = program && program->isLinked();
    saturationScaleUniform_ = linked ? program->getUniformLocation("s_scale") : -1;
    luminosityScaleUniform_ = linked ? program->getUniformLocation("l_scale") : -1;
    maskColorUniform_ = linked ? program->getUniformLocation("c_mask") : -1;
}

void QZSpriteShaderColorHSL::onDrawBindParameters() {
    const float colour[3] = {maskColor_.r, maskColor_.g, maskColor_.b};
    setDrawUniform(saturationScaleUniform_, 1, &saturationScale_);
    setDrawUniform(luminosityScaleUniform_, 1, &luminosityScale_);
    setDrawUniform(maskColorUniform_, 3, colour);
}

void QZSpriteShaderColorHSL::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // With no colour chosen yet there is nothing to recolour by.
    if (!hasMaskColor_) {
        // The default white has saturation 0, so the shader would turn the picture grey.
        drawPlain(renderer, nodeToWorld);
        return;
    }
    QZSpriteShader::draw(renderer, nodeToWorld);
}
