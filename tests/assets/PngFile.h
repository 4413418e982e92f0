// Reading the pack's PNGs back as straight RGBA for the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

struct Rgba {
    bool ok = false;
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // straight RGBA, rows top to bottom
    std::uint8_t alphaAt(unsigned x, unsigned y) const { return pixels[(y * width + x) * 4 + 3]; }
    std::array<int, 4> at(unsigned x, unsigned y) const {
        const std::uint8_t* p = &pixels[(y * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Rgba readPng(const std::string& path);

}  // namespace assets_test
