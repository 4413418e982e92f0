#include "toolkit/QZSpriteShader.h"

#include <map>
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

// One linked program per fragment source, shared by every sprite of that kind (a
// compile and link costs milliseconds; two hundred of them stalled a frame), held
// for the life of the GL context. Rendering thread only; never freed, as above.
std::map<const char*, GLProgram*>& sharedPrograms() {
    static std::map<const char*, GLProgram*>* programs = new std::map<const char*, GLProgram*>();
    return *programs;
}

// The program of `fragment`, built and linked on first use (null without a source;
// unlinked, and not kept, when it fails or there is no context). Not retained.
GLProgram* programFor(const char* fragment) {
    if (!fragment) return nullptr;
    auto found = sharedPrograms().find(fragment);
    if (found != sharedPrograms().end()) return found->second;
    GLProgram* program = new GLProgram();
    if (program->initWithSources(ShaderCache::standardVertexSource(), fragment)) {
        program->bindAttribLocation("a_position", kVertexAttribPosition);
        program->bindAttribLocation("a_color", kVertexAttribColor);
        program->bindAttribLocation("a_texCoord", kVertexAttribTexCoord);
        if (program->link()) {
            // The samplers never change: the picture on unit 0, the mask on unit 1.
            program->setUniformLocationWith1i(program->getUniformLocation("u_texture"), 0);
            program->setUniformLocationWith1i(program->getUniformLocation("u_mask"), 1);
            sharedPrograms()[fragment] = program;
            return program;
        }
    }
    program->autorelease();
    return program;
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
    for (auto& entry : sharedPrograms())
        dead.push_back(entry.second);
    sharedPrograms().clear();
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
    if (!fragment) PLATFORM_LOG_ERROR("QZSpriteShader: no fragment source");
    // Without a context (or a source) the sprite has no linked program and draws nothing.
    GLProgram* program = programFor(fragment);
    if (program && program->isLinked()) {
        textureUniform_ = program->getUniformLocation("u_texture");
        maskUniform_ = program->getUniformLocation("u_mask");
    }
    setShaderProgram(program);
}

void QZSpriteShader::setDrawUniform(int location, int components, const float* values) {
    drawExtras_.setUniform(location, components, values);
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
    // Sprites of one kind drawn one after another with the same pictures, equation and
    // parameters go out in one draw call.
    drawExtras_ = DrawExtras();
    drawExtras_.blendEquation = blendEquationFor(blendEquationMode_);
    if (maskTexture_) drawExtras_.secondTexture = maskTexture_->getName();
    onDrawBindParameters();
    Quad q = transformedQuad(nodeToWorld);
    gl->drawQuads(&q, 1, texture_->getName(), program, blendFunc_, drawExtras_);
}
