// The salon's tool table, shared by the tool bar and the tools: what each tool sounds
// like when it is picked up and how it reacts on the pet. Internal to the salon's files.
#pragma once

namespace haircuttools {

// The click sound of a selected tool (dyes all share one), or null for a number
// that names no tool.
const char* clickSound(int selectedTool);

// The parallax of the salon's background: "bg" slides 20 points per unit of tilt
// sideways only, "window" 40 points both ways; a reading beyond ±0.5 counts as ±0.5.
constexpr float kTiltLimit = 0.5f;
constexpr float kBgTiltReach = 20;
constexpr float kWindowTiltReach = 40;

}  // namespace haircuttools

class QZSkeletonAnimation;

namespace Common {
// Whether the animation on `track` has played to its end (an empty track counts as done).
bool animationState_isComplete(const QZSkeletonAnimation* skeleton, int track);
}  // namespace Common
