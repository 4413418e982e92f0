#include "toolkit/QZSpriteBlendEquation.h"

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Texture2D.h"
#include "toolkit/QZSpriteShader.h"

using namespace platform;

QZSpriteBlendEquation* QZSpriteBlendEquation::create(const char* file) {
    if (!file || !*file) {
        PLATFORM_LOG_ERROR("QZSpriteBlendEquation::create: no picture name");
        return nullptr;
    }
    QZSpriteBlendEquation* sprite = new QZSpriteBlendEquation();
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

QZSpriteBlendEquation* QZSpriteBlendEquation::createWithTexture(Texture2D* texture) {
    if (!texture) {
        PLATFORM_LOG_ERROR("QZSpriteBlendEquation::createWithTexture: null texture");
        return nullptr;
    }
    QZSpriteBlendEquation* sprite = new QZSpriteBlendEquation();
    if (!sprite->initWithTexture(texture)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void QZSpriteBlendEquation::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (blendEquationMode_ == 0) {
        Sprite::draw(renderer, nodeToWorld);  // the add equation: it may batch with its neighbours
        return;
    }
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    GLRenderer* gl = GLRenderer::from(renderer);
    GLProgram* program = getShaderProgram();
    if (!gl || !program) return;
    // A queued quad would be sent after the equation is back to add, so this one
    // draws at once; the renderer restores the add equation when it is done.
    Quad q = transformedQuad(nodeToWorld);
    gl->drawQuadsImmediate(&q, 1, texture_->getName(), program, blendFunc_,
                           QZSpriteShader::blendEquationFor(blendEquationMode_));
}
