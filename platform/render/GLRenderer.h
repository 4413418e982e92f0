// The GL ES 2.0 renderer: frame begin/end on the view's default target, a stack
// of render targets (render textures push theirs), a draw-call counter, and
// automatic batching — consecutive quads that share program and blend function go
// out in one draw call; with the sprites' program a batch holds up to eight
// textures (its twin picks one a quad), so sprites and particles of different
// pictures drawn in turn need not part. Draw order is never changed. Scissor boxes are set through
// it so that pending quads are flushed first. GL errors are checked once a frame and logged
// once, with the last place that touched GL. Rendering thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/render/BlendFunc.h"
#include "platform/render/Quad.h"
#include "platform/render/Renderer.h"

namespace platform {

class GLProgram;
class GLView;

// What a batch draws with besides texture, program and blend function: the blend
// equation, a second texture on unit 1 and a few float uniforms of the program. Quads
// whose extras are equal batch together.
struct DrawExtras {
    static constexpr int kMaxUniforms = 4;
    struct Uniform {
        int location = -1;
        int components = 0;  // 1 … 4
        float value[4] = {0, 0, 0, 0};
    };
    unsigned blendEquation = kBlendEquationAdd;
    unsigned secondTexture = 0;  // bound on unit 1 when not 0
    int uniformCount = 0;
    Uniform uniforms[kMaxUniforms];

    // Adds (or replaces) a uniform; those past kMaxUniforms are dropped with a log line.
    void setUniform(int location, int components, const float* values);
    bool operator==(const DrawExtras& other) const;
    bool operator!=(const DrawExtras& other) const { return !(*this == other); }
};

// Why batches ended before their time since the frame began: each counts a draw
// call that a longer batch would have saved.
struct BatchBreaks {
    unsigned texture = 0;  // another picture (the slots were full, or a program without slots)
    unsigned program = 0;  // another program
    unsigned blend = 0;    // another blend function, equation, second texture or uniforms
    unsigned forced = 0;   // someone flushed: a render target, scissor, immediate draw, own GL calls
    unsigned total() const { return texture + program + blend + forced; }
};

class GLRenderer : public Renderer {
public:
    static constexpr unsigned kMaxTextureSlots = 8;  // textures a batch of the sprites' program holds

    // The view is retained and must have a GL context; the new renderer becomes current.
    explicit GLRenderer(GLView* view);
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // The renderer drawing happens through (render textures find it here).
    static GLRenderer* current();
    void makeCurrent();
    // The GL renderer behind a Renderer pointer, or null (no drawing).
    static GLRenderer* from(Renderer* renderer);
    // A new context replaced a lost one: the buffers are made anew (the old names are
    // dropped, not deleted) and nothing queued for the old context is drawn.
    void contextRecreated();

    void beginFrame() override;
    void endFrame() override;
    unsigned getDrawCallCount() const override { return drawCalls_; }
    void addDrawCalls(unsigned count) { drawCalls_ += count; }  // nodes drawing with their own GL calls
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // Queues quads (world coordinates); flushes first when the batch key changes.
    void drawQuads(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                   const BlendFunc& blend);
    // The same with a blend equation, a second texture and uniforms of the program.
    void drawQuads(const Quad* quads, size_t count, unsigned texture, GLProgram* program, const BlendFunc& blend,
                   const DrawExtras& extras);
    void drawQuad(const Quad& quad, unsigned texture, GLProgram* program, const BlendFunc& blend) {
        drawQuads(&quad, 1, texture, program, blend);
    }
    void flush() { flushFor(kForced); }  // sends the pending batch; call before any GL call of your own
    // Draws now, outside any batch, for nodes with a program of their own: flushes,
    // uses the program (built-in uniforms set; set your own before or after), binds
    // `texture` on unit 0 and the extra textures on units 1, 2…, sets the blend
    // function and equation, draws, restores the add equation, counts one draw call.
    void drawQuadsImmediate(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                            const BlendFunc& blend, unsigned blendEquation = kBlendEquationAdd,
                            const unsigned* extraTextures = nullptr, size_t extraCount = 0);
    void setBatchingEnabled(bool enabled) { batching_ = enabled; }  // off: one draw call per drawQuads
    bool isBatchingEnabled() const { return batching_; }
    // On: up to eight textures a batch where the fragment stage has the texture units.
    // Off (the default): one texture a batch.
    void setTextureSlotsEnabled(bool enabled) { slotsEnabled_ = enabled && maxSlots_ > 1; }
    bool isTextureSlotsEnabled() const { return slotsEnabled_; }
    unsigned getTextureSlotCount() const { return maxSlots_; }
    const BatchBreaks& getBatchBreaks() const { return breaks_; }  // since beginFrame

    // World-to-clip matrix of the current target, column-major 4 × 4.
    const float* getProjection() const { return targets_.back().projection; }

    // Render targets. A pushed target draws into `framebuffer` with a viewport of
    // width × height pixels, world units mapping one to one onto its pixels.
    void pushTarget(unsigned framebuffer, int width, int height);
    void popTarget();  // the outer target, viewport and projection come back
    unsigned getCurrentFramebuffer() const { return targets_.back().framebuffer; }
    size_t getTargetDepth() const { return targets_.size(); }
    Rect getCurrentViewport() const;  // in target pixels

    // Scissor box in pixels of the current target.
    void enableScissor(int x, int y, int width, int height);
    void disableScissor();
    bool isScissorEnabled() const { return scissorEnabled_; }
    Rect getScissorBox() const { return scissorBox_; }

    // Names the GL work that follows, for the once-a-frame error report.
    void markLocation(const char* where) { where_ = where; }
    // Checks glGetError now; logs once (with the location) and answers false on an error.
    bool checkGLError(const char* when);

    GLView* getView() const { return view_; }
    unsigned getFrameCount() const { return frames_; }

private:
    struct Target {
        unsigned framebuffer = 0;
        int x = 0, y = 0, width = 0, height = 0;
        float projection[16];
    };
    enum BreakReason { kFrameEnd, kTexture, kProgram, kBlend, kForced };
    Target frameTarget() const;
    void applyTarget(const Target& target);
    void ensureIndices(size_t quads);
    void flushFor(BreakReason reason);
    // Queues onto a batch of the slots twin of `program` (the sprites' program).
    void drawQuadsInSlots(const Quad* quads, size_t count, unsigned texture, GLProgram* program,
                          GLProgram* slotted, const BlendFunc& blend);
    // Bound program, textures and blend; `slots` (one a vertex) feed a_texSlot when given.
    void submit(const QuadVertex* vertices, size_t quads, const float* slots = nullptr);

    GLView* view_ = nullptr;
    std::vector<Target> targets_;
    std::vector<QuadVertex> pending_;
    std::vector<float> pendingSlots_;  // one a vertex, in a batch of the slots program
    unsigned pendingSlotTextures_[kMaxTextureSlots] = {};
    unsigned pendingSlotCount_ = 0;             // 0: a one-texture batch
    GLProgram* pendingPlainProgram_ = nullptr;  // the slots twin's own, drawn with when one slot is taken
    unsigned pendingTexture_ = 0;
    GLProgram* pendingProgram_ = nullptr;
    BlendFunc pendingBlend_;
    DrawExtras pendingExtras_;
    unsigned vertexBuffer_ = 0;  // remade by contextRecreated()
    unsigned indexBuffer_ = 0;
    unsigned slotBuffer_ = 0;
    size_t indexQuads_ = 0;
    unsigned maxSlots_ = 1;
    bool slotsEnabled_ = false;
    BatchBreaks breaks_;
    unsigned drawCalls_ = 0;
    unsigned frames_ = 0;
    bool batching_ = true;
    bool scissorEnabled_ = false;
    Rect scissorBox_;
    Color4F clearColor_{0, 0, 0, 1};
    const char* where_ = "start";
};

}  // namespace platform
