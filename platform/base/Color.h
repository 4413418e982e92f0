// Colours: 3-byte RGB, 4-byte RGBA and the float form the shaders take.
#pragma once

#include <cstdint>

namespace platform {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    // Alpha also starts at 0, so a default colour is fully transparent, unlike the default
    // Color3B, which is plain black.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Dividing by 255 maps 0 to 0 and 255 to exactly 1; a byte of 51 becomes 0.2. Explicit, so a
    // byte colour is not turned into floats unasked.
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Only the colour bytes are scaled. `pa` is stored as given, so opaque is 1 here, not 255.
    Color4F(const Color3B& c, float pa) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(pa) {}
    // An exact comparison: components that differ only by rounding make the colours unequal.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace platform
