// The twelve hair dye colours, shared by the tuft pictures and the toolbar's
// colour list, so that a dyed tuft matches the bottle the player picked.
#pragma once

namespace assets {

constexpr int kHairColorCount = 12;

// Colour number n (1 … 12) is entry n − 1; 8-bit channels.
struct HairColor {
    int r, g, b;
};

inline constexpr HairColor kHairColors[kHairColorCount] = {
    {226, 172, 112},  // 1 caramel, the pets' own colour
    {138, 88, 60},    // 2 chocolate
    {250, 232, 192},  // 3 cream
    {238, 132, 58},   // 4 ginger
    {246, 142, 184},  // 5 pink
    {226, 72, 72},    // 6 cherry
    {162, 112, 212},  // 7 lavender
    {84, 148, 232},   // 8 blue
    {56, 190, 188},   // 9 teal
    {112, 200, 96},   // 10 green
    {250, 212, 64},   // 11 lemon
    {84, 70, 96},     // 12 plum black
};

}  // namespace assets
