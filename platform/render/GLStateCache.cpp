/*
 * Remembers the last value sent to GL for each tracked piece of state and issues a call only when
 * the requested value differs. All functions share one record, and those that call GL return early
 * while no context is current. The record is never read back from GL, so it holds only while
 * changes to this state pass through here or are followed by an invalidation.
 */
#include "platform/render/GLStateCache.h"

#include <GLES2/gl2.h>

namespace platform {
namespace gl {

namespace {

// Zero can't mark the unknown state because it is a real request: binding texture 0 must still
// reach GL after a reset.
constexpr unsigned kUnknown = 0xFFFFFFFFu;

struct State {
    bool contextCurrent = false;
    unsigned textures[kMaxTextureUnits];
    unsigned activeUnit = kUnknown;
    unsigned program = kUnknown;
    unsigned blendSrc = kUnknown;
    unsigned blendDst = kUnknown;
    unsigned equation = kUnknown;
    int blending = -1;  // -1 unknown
    State() { reset(); }
    void reset() {
        for (unsigned& t : textures)
            t = kUnknown;
        activeUnit = program = blendSrc = blendDst = equation = kUnknown;
        blending = -1;
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void setContextCurrent(bool current) {
    state().contextCurrent = current;
    // Runs even when the flag stays the same, since a stale match from another context would
    // suppress a needed call.
    state().reset();
}

bool hasCurrentContext() {
    return state().contextCurrent;
}

void bindTexture2DN(unsigned unit, unsigned name) {
    State& s = state();
    if (!s.contextCurrent || unit >= kMaxTextureUnits) return;
    // The unit is made active even when the name is bound already: texture
    // parameter calls that follow act on the active unit.
    if (s.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        s.activeUnit = unit;
    }
    if (s.textures[unit] == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    s.textures[unit] = name;
}

void bindTexture2D(unsigned name) {
    bindTexture2DN(0, name);
}

void deleteTexture(unsigned name) {
    State& s = state();
    if (!s.contextCurrent || name == 0) return;
    // GL may hand out the freed name again, and a remembered match would then skip binding the new
    // texture.
    for (unsigned& t : s.textures)
        if (t == name) t = kUnknown;
    GLuint n = name;
    glDeleteTextures(1, &n);
}

void useProgram(unsigned program) {
    State& s = state();
    if (!s.contextCurrent || s.program == program) return;
    glUseProgram(program);
    s.program = program;
}

void deleteProgram(unsigned program) {
    State& s = state();
    if (!s.contextCurrent || program == 0) return;
    if (s.program == program) s.program = kUnknown;
    glDeleteProgram(program);
}

void blendFunc(unsigned src, unsigned dst) {
    State& s = state();
    if (!s.contextCurrent) return;
    bool enable = !(src == GL_ONE && dst == GL_ZERO);
    if (s.blending != static_cast<int>(enable)) {
        if (enable)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        s.blending = enable;
    }
    // The factors survive while blending is off, so going from one pair to ONE, ZERO and back
    // costs a disable and an enable but no glBlendFunc.
    if (enable && (s.blendSrc != src || s.blendDst != dst)) {
        glBlendFunc(src, dst);
        s.blendSrc = src;
        s.blendDst = dst;
    }
}

void blendEquation(unsigned mode) {
    State& s = state();
    if (!s.contextCurrent || s.equation == mode) return;
    glBlendEquation(mode);
    s.equation = mode;
}

void invalidateStateCache() {
    bool current = state().contextCurrent;
    state().reset();
    state().contextCurrent = current;
}

}  // namespace gl
}  // namespace platform
