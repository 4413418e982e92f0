// A thin cache of the GL state that drawing changes most: the bound texture per
// unit, the program in use, the blend function and equation. Saves redundant GL
// calls; anyone who changes this state behind its back calls invalidate().
// Rendering thread only. Values are GL names and enums as plain unsigned ints.
#pragma once

namespace platform {
namespace gl {

// Set by the GL views: false means no context is current and GL calls are skipped.
void setContextCurrent(bool current);
bool hasCurrentContext();

void bindTexture2D(unsigned name);  // unit 0
void bindTexture2DN(unsigned unit, unsigned name);
void deleteTexture(unsigned name);  // also forgets it in every unit
void useProgram(unsigned program);
void deleteProgram(unsigned program);
void blendFunc(unsigned src, unsigned dst);  // ONE, ZERO disables blending
void blendEquation(unsigned mode);
void invalidateStateCache();

// Texture units tracked.
constexpr unsigned kMaxTextureUnits = 8;

}  // namespace gl
}  // namespace platform
