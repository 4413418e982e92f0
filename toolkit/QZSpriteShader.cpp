#include "toolkit/QZSpriteShader.h"

#include <set>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/GLContextRestore.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"

using namespace platform;

namespace {

// Every living blend sprite, for rebuilding their programs in a new GL context.
// Rendering thread only. Never freed, so sprites that outlive static destruction
// still find it.
std::set<QZSpriteShader*>& liveSprites() {
    static std::set<QZSpriteShader*>* sprites = new std::set<QZSpriteShader*>();
    return *sprites;
}

}  // namespace

QZSpriteShader::QZSpriteShader() {
    liveSprites().insert(this);
    // A re-created surface rebuilds the programs of every blend sprite alive then.
    addGLRestoreHook([] { QZSpriteShader::reloadAllPrograms(); });
}

QZSpriteShader::~QZSpriteShader() {
    liveSprites().erase(this);
    releaseAndNull(maskTexture_);
}

size_t QZSpriteShader::reloadAllPrograms() {
    if (!gl::hasCurrentContext()) {
        PLATFORM_LOG_WARN("QZSpriteShader::reloadAllPrograms: no current GL context; nothing rebuilt");
        return 0;
    }
    // The old programs died with the old context, and their names may already
    // belong to programs of the new one: they are let go without any GL call.
    std::vector<GLProgram*> dead;
    size_t rebuilt = 0;
    for (QZSpriteShader* sprite : liveSprites()) {
        if (sprite->program_) {
            sprite->program_->retain();
            dead.push_back(sprite->program_);
        }
        sprite->buildProgram();
        sprite->onInitShaderEnded();
        ++rebuilt;
    }
    gl::setContextCurrent(false);
    for (GLProgram* program : dead)
        program->release();
    gl::setContextCurrent(true);
    return rebuilt;
}

bool QZSpriteShader::initCreated(QZSpriteShader* sprite, const char* file) {
    if (!sprite) return false;
    if (!file || !*file) {
        PLATFORM_LOG_ERROR("QZSpriteShader::create: no picture name");
        sprite->release();
        return false;
    }
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return false;
    }
    sprite->autorelease();
    return true;
}

bool QZSpriteShader::initCreatedWithTexture(QZSpriteShader* sprite, Texture2D* texture) {
    if (!sprite) return false;
    if (!texture) {
        PLATFORM_LOG_ERROR("QZSpriteShader::createWithTexture: null texture");
        sprite->release();
        return false;
    }
    if (!sprite->initWithTexture(texture)) {
        sprite->release();
        return false;
    }
    sprite->autorelease();
    return true;
}

bool QZSpriteShader::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Sprite::initWithTexture(texture, rect, rotated)) return false;
    buildProgram();
    onInitShaderEnded();
    return true;
}

void QZSpriteShader::buildProgram() {
    textureUniform_ = maskUniform_ = -1;
    const char* fragment = getShader_frag();
    GLProgram* program = new GLProgram();
    // Without a context (or a source) the program stays unlinked and the sprite draws nothing.
    if (fragment && program->initWithSources(ShaderCache::standardVertexSource(), fragment)) {
        program->bindAttribLocation("a_position", kVertexAttribPosition);
        program->bindAttribLocation("a_color", kVertexAttribColor);
        program->bindAttribLocation("a_texCoord", kVertexAttribTexCoord);
        if (program->link()) {
            textureUniform_ = program->getUniformLocation("u_texture");
            maskUniform_ = program->getUniformLocation("u_mask");
        }
    } else if (!fragment) {
        PLATFORM_LOG_ERROR("QZSpriteShader: no fragment source");
    }
    setShaderProgram(program);
    program->release();
}

void QZSpriteShader::setMaskTexture(Texture2D* texture) {
    // Retain first: the new mask may be the one already held.
    if (texture) texture->retain();
    if (maskTexture_) maskTexture_->release();
    maskTexture_ = texture;
}

unsigned QZSpriteShader::blendEquationFor(int mode) {
    switch (mode) {
        case 1:
            return kBlendEquationSubtract;
        case 2:
            return kBlendEquationReverseSubtract;
        default:
            return kBlendEquationAdd;
    }
}

void QZSpriteShader::drawPlain(Renderer* renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    GLProgram* standard = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    if (!standard) return;
    Quad q = transformedQuad(nodeToWorld);
    gl->drawQuadsImmediate(&q, 1, texture_->getName(), standard, blendFunc_,
                           blendEquationFor(blendEquationMode_));
}

void QZSpriteShader::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl) return;
    if (maskUniform_ >= 0 && !maskTexture_) {
        drawPlain(renderer, nodeToWorld);
        return;
    }
    GLProgram* program = program_;
    if (!program || !program->isLinked()) return;
    // Earlier sprites waiting in the batch go out first, with their own program.
    gl->flush();
    program->use();
    program->setUniformLocationWith1i(textureUniform_, 0);
    unsigned mask = 0;
    if (maskTexture_) {
        mask = maskTexture_->getName();
        program->setUniformLocationWith1i(maskUniform_, 1);
    }
    onDrawBindParameters();
    Quad q = transformedQuad(nodeToWorld);
    gl->drawQuadsImmediate(&q, 1, texture_->getName(), program, blendFunc_,
                           blendEquationFor(blendEquationMode_), maskTexture_ ? &mask : nullptr,
                           maskTexture_ ? 1 : 0);
}
