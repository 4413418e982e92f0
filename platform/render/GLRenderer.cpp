/*
 * Collects quads into one pending batch and draws it when the next quads need different state, or
 * when the target, scissor or frame changes. drawQuads compares program, blending, extras and
 * texture with the batch and calls flushFor on a mismatch; flushFor sets the GL state and submit
 * uploads and draws. With slots enabled, drawQuadsInSlots lets several pictures share a batch by
 * tagging each vertex with a texture unit. A stack of targets holds framebuffer, viewport and
 * projection, with the frame's own target at the bottom. GL state that affects drawing may only
 * change after a flush.
 */
#include "platform/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/GLView.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/nodes/LayerColor.h"

namespace platform {

namespace {

// A plain pointer without ownership, set by makeCurrent() and cleared when that renderer is
// destroyed.
GLRenderer* s_current = nullptr;

// 16-bit indices reach 65536 vertices: 16384 quads a draw call.
constexpr size_t kMaxQuadsPerDraw = 16384;

static_assert(GLRenderer::kMaxTextureSlots == unsigned(ShaderCache::kTextureSlots),
              "the slots program samples as many textures as a batch holds");

const DrawExtras kPlainExtras;

// Decides whether quads may go into a batch with slots. Uniform locations belong to the program
// they were looked up in, not to its twin, and a second texture would compete for unit 1.
bool isPlain(const DrawExtras& extras) {
    return extras.uniformCount == 0 && extras.secondTexture == 0 && extras.blendEquation == kBlendEquationAdd;
}

// Texture units the fragment stage has, up to what a batch can use.
unsigned textureSlotsAvailable() {
    // Without a context there is nothing to ask, so one unit is assumed.
    if (!gl::hasCurrentContext()) return 1;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return static_cast<unsigned>(
        std::max(1, std::min(units, static_cast<GLint>(GLRenderer::kMaxTextureSlots))));
}

// Column-major matrix that maps 0..width and 0..height to -1..1, with the origin at the bottom
// left. For a width of 960, x = 0 gives -1, 480 gives 0 and 960 gives 1. A side of zero or less
// uses a scale of 1 instead of dividing by it.
void ortho(float* m, float width, float height) {
    std::memset(m, 0, sizeof(float) * 16);
    m[0] = width > 0 ? 2.0f / width : 1.0f;
    m[5] = height > 0 ? 2.0f / height : 1.0f;
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
}

const char* glErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return "GL error";
    }
}

}  // namespace

GLRenderer::GLRenderer(GLView* view) : view_(view) {
    if (view_) view_->retain();
    // The stack gets its bottom entry here and keeps it, as getCurrentViewport and others read
    // targets_.back() without a test for empty.
    targets_.push_back(frameTarget());
    makeCurrent();
    installFadeOverlayDrawer();
    if (gl::hasCurrentContext()) {
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glGenBuffers(1, &slotBuffer_);
    }
    // The slots program needs all eight samplers of its fragment stage. It stays off
    // until asked for: on a software rasteriser its sampler chain costs far more fill
    // time than the draw calls it saves (a whole headless session took 4x the CPU).
    maxSlots_ = textureSlotsAvailable();
    slotsEnabled_ = false;
}

GLRenderer::~GLRenderer() {
    if (gl::hasCurrentContext()) {
        if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
        if (slotBuffer_) glDeleteBuffers(1, &slotBuffer_);
    }
    if (s_current == this) s_current = nullptr;
    releaseAndNull(view_);
}

// The old buffer names are zeroed and not deleted, because the new context may use the same
// numbers for other objects. Queued quads are dropped, since the textures and programs they refer
// to died with the old context.
void GLRenderer::contextRecreated() {
    vertexBuffer_ = indexBuffer_ = slotBuffer_ = 0;
    indexQuads_ = 0;  // the indices are uploaded again on the next draw
    pending_.clear();
    pendingSlots_.clear();
    pendingSlotCount_ = 0;
    pendingTexture_ = 0;
    pendingProgram_ = nullptr;
    pendingExtras_ = DrawExtras();
    if (gl::hasCurrentContext()) {
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glGenBuffers(1, &slotBuffer_);
    }
}

GLRenderer* GLRenderer::current() {
    return s_current;
}
void GLRenderer::makeCurrent() {
    s_current = this;
}
// Null when the renderer is of another kind, or is null itself.
GLRenderer* GLRenderer::from(Renderer* renderer) {
    return dynamic_cast<GLRenderer*>(renderer);
}

// The viewport is in surface pixels but the projection is in design units, so GL does the scaling:
// with a 480-unit design in a viewport 960 pixels wide, x = 240 lands in the middle, 480 pixels
// from its left edge.
GLRenderer::Target GLRenderer::frameTarget() const {
    Target t;
    if (view_) {
        const Rect& vp = view_->getViewPortRect();
        t.framebuffer = view_->getDefaultFramebuffer();
        t.x = static_cast<int>(vp.origin.x);
        t.y = static_cast<int>(vp.origin.y);
        t.width = static_cast<int>(vp.size.width);
        t.height = static_cast<int>(vp.size.height);
        const Size& design = view_->getDesignResolutionSize();
        ortho(t.projection, design.width, design.height);
    } else {
        ortho(t.projection, 1, 1);
    }
    return t;
}

void GLRenderer::applyTarget(const Target& t) {
    if (!gl::hasCurrentContext()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.x, t.y, t.width, t.height);
}

void GLRenderer::beginFrame() {
    makeCurrent();
    // Quads left over from before the frame are drawn while their target is still on the stack,
    // and before the counters below are reset.
    flush();
    ++frames_;
    drawCalls_ = 0;
    breaks_ = BatchBreaks();
    if (targets_.size() > 1) {
        PLATFORM_LOG_ERROR("GLRenderer: %zu render targets still open at frame start; closing them",
                           targets_.size() - 1);
    }
    targets_.clear();
    // Built anew each frame, so a view that was resized or given another framebuffer is picked up
    // here.
    targets_.push_back(frameTarget());
    if (!gl::hasCurrentContext()) return;
    // Code outside the renderer may have changed GL bindings since the last frame, so nothing
    // remembered about them is relied on.
    gl::invalidateStateCache();
    applyTarget(targets_.back());
    // The scissor test also limits glClear, so it has to be off before the surface is cleared.
    if (scissorEnabled_) disableScissor();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Clear the whole surface, the letterbox margin included.
    const Size& frame = view_ ? view_->getFrameSize() : Size();
    glViewport(0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height));
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyTarget(targets_.back());
    markLocation("frame start");
}

// The last batch of a frame is drawn but not counted as a break, since no state change forced it
// out.
void GLRenderer::endFrame() {
    flushFor(kFrameEnd);
    checkGLError("frame");
}

// True means no error, or no context to ask. The report names the first error and the last place
// passed to markLocation, which narrows down where in the frame it arose.
bool GLRenderer::checkGLError(const char* when) {
    if (!gl::hasCurrentContext()) return true;
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return true;
    // Drain the rest so the next check starts clean; one line says it all.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    PLATFORM_LOG_ERROR("GLRenderer: %s (0x%04x) during %s %u, after %s", glErrorName(first), first, when,
                       frames_, where_);
    return false;
}

// Grows the shared index buffer in steps so that it is seldom uploaded: the first request makes
// room for 64 quads, a 65th quad raises that to 192, then 448, up to the cap. The caller must not
// ask for more than kMaxQuadsPerDraw; the last quad at that cap ends at vertex 65535, the largest
// 16-bit index.
void GLRenderer::ensureIndices(size_t quads) {
    if (quads <= indexQuads_) return;
    size_t want = std::min(kMaxQuadsPerDraw, std::max(quads, indexQuads_ * 2 + 64));
    std::vector<uint16_t> indices(want * 6);
    for (size_t i = 0; i < want; ++i) {
        uint16_t v = static_cast<uint16_t>(i * 4);
        // tl, bl, tr / tr, bl, br
        uint16_t* p = &indices[i * 6];
        // Vertices lie in the order tl, bl, tr, br, so quad 1 starts at vertex 4 and yields 4, 5,
        // 6 and 6, 5, 7.
        p[0] = v;
        p[1] = static_cast<uint16_t>(v + 1);
        p[2] = static_cast<uint16_t>(v + 2);
        p[3] = static_cast<uint16_t>(v + 2);
        p[4] = static_cast<uint16_t>(v + 1);
        p[5] = static_cast<uint16_t>(v + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexQuads_ = want;
}

// Setting a location again replaces its value in place, so each location appears once. Invalid
// arguments are ignored, which lets callers pass the -1 of a missing uniform.
void DrawExtras::setUniform(int location, int components, const float* values) {
    if (location < 0 || components < 1 || components > 4 || !values) return;
    Uniform* slot = nullptr;
    for (int i = 0; i < uniformCount; ++i)
        if (uniforms[i].location == location) slot = &uniforms[i];
    if (!slot) {
        if (uniformCount == kMaxUniforms) {
            PLATFORM_LOG_ERROR("DrawExtras: more than %d uniforms; uniform %d dropped", kMaxUniforms, location);
            return;
        }
        slot = &uniforms[uniformCount++];
    }
    *slot = Uniform();
    slot->location = location;
    slot->components = components;
    for (int c = 0; c < components; ++c) slot->value[c] = values[c];
}

// Uniforms are compared in the order they were set. The same values set in another order count as
// different, which costs an extra draw call but never a wrong picture.
bool DrawExtras::operator==(const DrawExtras& other) const {
    if (blendEquation != other.blendEquation || secondTexture != other.secondTexture ||
        uniformCount != other.uniformCount)
        return false;
    for (int i = 0; i < uniformCount; ++i) {
        const Uniform& a = uniforms[i];
        const Uniform& b = other.uniforms[i];
        if (a.location != b.location || a.components != b.components) return false;
        for (int c = 0; c < a.components; ++c)
            if (a.value[c] != b.value[c]) return false;
    }
    return true;
}

void GLRenderer::drawQuads(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                           const BlendFunc& blend) {
    drawQuads(quads, count, texture, program, blend, kPlainExtras);
}

// Adds the quads to the batch, first flushing what is queued if it cannot share a draw call with
// them. The vertices are copied, so the caller may reuse its array at once. Nothing is queued for
// an empty input or a program that is not linked.
void GLRenderer::drawQuads(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                           const BlendFunc& blend, const DrawExtras& extras) {
    if (!quads || count == 0 || !program || !program->isLinked()) return;
    GLProgram* slotted = slotsEnabled_ && batching_ ? program->getTextureSlotsVariant() : nullptr;
    if (slotted && slotted->isLinked() && isPlain(extras)) {
        drawQuadsInSlots(quads, count, texture, program, slotted, blend);
        return;
    }
    // Only the first difference found is counted: a change of both program and texture shows up as
    // a program break.
    if (!pending_.empty()) {
        if (!batching_)
            flushFor(kForced);
        else if (program != pendingProgram_ || pendingSlotCount_ > 0)  // a batch in slots is keyed apart
            flushFor(kProgram);
        else if (blend != pendingBlend_ || extras != pendingExtras_)
            flushFor(kBlend);
        else if (texture != pendingTexture_)
            flushFor(kTexture);
    }
    pendingTexture_ = texture;
    pendingProgram_ = program;
    pendingBlend_ = blend;
    pendingExtras_ = extras;
    // Treats the array of quads as one run of vertices, four to a quad, which relies on Quad being
    // exactly its four corners without padding.
    const QuadVertex* first = &quads[0].tl;
    pending_.insert(pending_.end(), first, first + count * 4);
    if (!batching_) flush();
}

// Gives each picture a slot in the current batch. Pictures A, B, A get slots 0, 1, 0 and go out in
// one draw call, where a plain batch would need three. Only a change of program or blending, or a
// lack of free slots, ends the batch.
void GLRenderer::drawQuadsInSlots(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                                  GLProgram* slotted, const BlendFunc& blend) {
    if (!pending_.empty()) {
        // Quads queued with the twin itself carry no slots: they go first.
        if (slotted != pendingProgram_ || pendingSlotCount_ == 0)
            flushFor(kProgram);
        else if (blend != pendingBlend_)
            flushFor(kBlend);
    }
    unsigned slot = 0;
    while (slot < pendingSlotCount_ && pendingSlotTextures_[slot] != texture)
        ++slot;
    // With maxSlots_ at 8, a ninth picture flushes the batch and starts the next one in slot 0.
    // The flush also resets pendingSlotCount_, so the test below then registers the picture.
    if (slot == maxSlots_) {  // every slot taken by another picture
        flushFor(kTexture);
        slot = 0;
    }
    if (slot == pendingSlotCount_) pendingSlotTextures_[pendingSlotCount_++] = texture;
    pendingProgram_ = slotted;
    pendingPlainProgram_ = program;
    pendingBlend_ = blend;
    pendingExtras_ = kPlainExtras;
    // Slot 0 is sampled from unit 0, so flushFor can bind pendingTexture_ there for both kinds of
    // batch.
    pendingTexture_ = pendingSlotTextures_[0];
    const QuadVertex* first = &quads[0].tl;
    pending_.insert(pending_.end(), first, first + count * 4);
    // One number per vertex, keeping this array parallel to pending_; in a plain batch it stays
    // empty.
    pendingSlots_.insert(pendingSlots_.end(), count * 4, static_cast<float>(slot));
}

// Draws and empties the batch, counting why it ended. An empty batch returns before the counters,
// so a flush with nothing queued does not show up as a break.
void GLRenderer::flushFor(BreakReason reason) {
    if (pending_.empty()) return;
    switch (reason) {
        case kTexture:
            ++breaks_.texture;
            break;
        case kProgram:
            ++breaks_.program;
            break;
        case kBlend:
            ++breaks_.blend;
            break;
        case kForced:
            ++breaks_.forced;
            break;
        case kFrameEnd:
            break;
    }
    // Copied and reset up front so that both ways out leave the queue without slots; the texture
    // list itself is still read below.
    const unsigned slotCount = pendingSlotCount_;
    pendingSlotCount_ = 0;
    if (!gl::hasCurrentContext()) {
        pending_.clear();
        pendingSlots_.clear();
        return;
    }
    markLocation("drawing quads");
    // A batch of one picture goes out with the plain program: the same pixels, and
    // no sampler chain for the GPU to run.
    const bool oneSlot = slotCount == 1;
    GLProgram* program = oneSlot ? pendingPlainProgram_ : pendingProgram_;
    // The program has to be in use before the extras below, as glUniform calls act on the current
    // program.
    program->use();
    program->setUniformsForBuiltins();
    const DrawExtras& extras = pendingExtras_;
    if (extras.secondTexture) gl::bindTexture2DN(1, extras.secondTexture);
    for (int i = 0; i < extras.uniformCount; ++i) {
        const DrawExtras::Uniform& u = extras.uniforms[i];
        switch (u.components) {
            case 1:
                glUniform1f(u.location, u.value[0]);
                break;
            case 2:
                glUniform2f(u.location, u.value[0], u.value[1]);
                break;
            case 3:
                glUniform3f(u.location, u.value[0], u.value[1], u.value[2]);
                break;
            // DrawExtras::setUniform admits one to four components, so what remains here is four.
            default:
                glUniform4f(u.location, u.value[0], u.value[1], u.value[2], u.value[3]);
                break;
        }
    }
    // Unit 0 last, so that it is the active unit afterwards as callers expect.
    for (unsigned slot = slotCount; slot-- > 1;)
        gl::bindTexture2DN(slot, pendingSlotTextures_[slot]);
    // For three slots the loop above binds units 2 and 1, and this line puts the picture of slot 0
    // on unit 0. A plain batch skips the loop.
    gl::bindTexture2D(pendingTexture_);
    gl::blendFunc(pendingBlend_.src, pendingBlend_.dst);
    const bool otherEquation = extras.blendEquation != kBlendEquationAdd;
    if (otherEquation) gl::blendEquation(extras.blendEquation);
    submit(pending_.data(), pending_.size() / 4, slotCount > 1 ? pendingSlots_.data() : nullptr);
    // Add is the equation other drawing assumes, so a batch that used another one puts it back.
    if (otherEquation) gl::blendEquation(kBlendEquationAdd);
    pending_.clear();
    pendingSlots_.clear();
}

// Uploads and draws vertices under the program, textures and blending already set by the caller.
// More than 16384 quads are split: 20000 become draws of 16384 and 3616, and each part is uploaded
// from its start so that the same indices fit. A null slots pointer means the slot attribute stays
// off.
void GLRenderer::submit(const QuadVertex* vertices, size_t quads, const float* slots) {
    glEnableVertexAttribArray(kVertexAttribPosition);
    glEnableVertexAttribArray(kVertexAttribColor);
    glEnableVertexAttribArray(kVertexAttribTexCoord);
    if (slots) glEnableVertexAttribArray(kVertexAttribTexSlot);
    size_t done = 0;
    while (done < quads) {
        size_t n = std::min(kMaxQuadsPerDraw, quads - done);
        ensureIndices(n);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        if (slots) {
            // glVertexAttribPointer records the buffer bound at the time of the call, so the slot
            // pointer is set before the vertex buffer is bound in its place.
            glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(float)), &slots[done * 4],
                         GL_STREAM_DRAW);
            glVertexAttribPointer(kVertexAttribTexSlot, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(QuadVertex)),
                     &vertices[done * 4], GL_STREAM_DRAW);
        const GLsizei stride = sizeof(QuadVertex);
        glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
        // Normalised, so colour bytes 0..255 reach the shader as 0..1.
        glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
        glVertexAttribPointer(kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
        done += n;
    }
    // Left on, the slot array would feed attribute 3 of programs that use it otherwise.
    if (slots) glDisableVertexAttribArray(kVertexAttribTexSlot);
    // With a buffer still bound, later code that passes client memory to GL would have its
    // pointers read as offsets into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Draws at once for callers that need their own blend equation or extra textures. The flush comes
// even before the argument checks, and keeps quads queued earlier underneath these.
void GLRenderer::drawQuadsImmediate(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                                    const BlendFunc& blend, unsigned blendEquation,
                                    const unsigned* extraTextures, size_t extraCount) {
    flush();
    if (!quads || count == 0 || !program || !program->isLinked() || !gl::hasCurrentContext()) return;
    markLocation("drawing with a node's own program");
    program->use();
    program->setUniformsForBuiltins();
    // Extra textures take units 1 and up; those beyond gl::kMaxTextureUnits are left out. Unit 0
    // is bound last so that it is the active one afterwards.
    for (size_t i = 0; i < extraCount && extraTextures && i + 1 < gl::kMaxTextureUnits; ++i)
        gl::bindTexture2DN(static_cast<unsigned>(i + 1), extraTextures[i]);
    gl::bindTexture2D(texture);
    gl::blendFunc(blend.src, blend.dst);
    gl::blendEquation(blendEquation);
    submit(&quads[0].tl, count);
    gl::blendEquation(kBlendEquationAdd);
}

// Redirects drawing to another framebuffer until popTarget, and may be nested. Quads queued so far
// are flushed into the old target first. The projection maps one unit to one pixel of the new
// target, with no viewport offset.
void GLRenderer::pushTarget(unsigned framebuffer, int width, int height) {
    flush();
    Target t;
    t.framebuffer = framebuffer;
    t.width = std::max(0, width);
    t.height = std::max(0, height);
    ortho(t.projection, static_cast<float>(width), static_cast<float>(height));
    targets_.push_back(t);
    markLocation("render target");
    applyTarget(t);
}

void GLRenderer::popTarget() {
    flush();
    // The frame's own target at the bottom is never popped, so an unmatched call leaves drawing on
    // the frame.
    if (targets_.size() <= 1) {
        PLATFORM_LOG_ERROR("GLRenderer: popTarget without a pushed target");
        return;
    }
    targets_.pop_back();
    applyTarget(targets_.back());
}

Rect GLRenderer::getCurrentViewport() const {
    const Target& t = targets_.back();
    return Rect(static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.width),
                static_cast<float>(t.height));
}

// The box is in framebuffer pixels from the bottom left. Negative sizes become 0, which clips
// everything away, because glScissor rejects them with an error. The state is remembered even
// without a context, and quads queued earlier are drawn unclipped by the new box.
void GLRenderer::enableScissor(int x, int y, int width, int height) {
    flush();
    scissorEnabled_ = true;
    scissorBox_ = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::max(0, width)),
                       static_cast<float>(std::max(0, height)));
    if (!gl::hasCurrentContext()) return;
    glScissor(x, y, std::max(0, width), std::max(0, height));
    glEnable(GL_SCISSOR_TEST);
}

// The flush has to precede the switch, or quads queued under the scissor box would be drawn
// without it.
void GLRenderer::disableScissor() {
    flush();
    scissorEnabled_ = false;
    if (gl::hasCurrentContext()) glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
