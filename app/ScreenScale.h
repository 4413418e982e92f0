// How the 768 × 1024 design meets the screen, and the scale the corner buttons and the
// salon's model and toolbar layers take: the visible width over the design width 768
// (1.0 until start-up has set it).
#pragma once

#include "platform/render/GLView.h"

extern float TO_SCALE_WIDTH;

// The design's whole height always shows. A phone taller than the design crops its sides
// (no border); a wider screen, landscape above all, shows the whole design between bars,
// since the tool bar and the menu sit at the design's bottom and top edges.
constexpr platform::ResolutionPolicy kDesignPolicy = platform::ResolutionPolicy::FullHeight;
