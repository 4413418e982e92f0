// The vertex layout every textured drawing shares: position (3 floats), colour
// (4 normalised bytes, premultiplied) and texture coordinates (2 floats),
// interleaved, 24 bytes a vertex; a quad is four of them.
#pragma once

#include <cstddef>

#include "platform/base/Color.h"

namespace platform {

struct QuadVertex {
    float x = 0, y = 0, z = 0;
    Color4B color;
    float u = 0, v = 0;
};
static_assert(sizeof(QuadVertex) == 24, "QuadVertex must stay tightly packed");

// Corners in the order top-left, bottom-left, top-right, bottom-right (a strip).
struct Quad {
    QuadVertex tl, bl, tr, br;
};

// Vertex attribute slots bound in every program; the texture slot (which of a batch's
// textures a vertex samples) is fed from a buffer of its own, by the renderer only.
enum : unsigned {
    kVertexAttribPosition = 0,
    kVertexAttribColor = 1,
    kVertexAttribTexCoord = 2,
    kVertexAttribTexSlot = 3
};

}  // namespace platform
