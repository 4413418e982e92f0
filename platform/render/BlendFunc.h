// Blend functions as pairs of GL blend factors, with the factor values spelled
// out here so that game code can name them without the GL headers. Pictures are
// premultiplied, so the normal "over" is ONE, ONE_MINUS_SRC_ALPHA.
#pragma once

namespace platform {

// The GL ES 2.0 blend factor values.
enum : unsigned {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcColor = 0x0300,
    kBlendOneMinusSrcColor = 0x0301,
    kBlendSrcAlpha = 0x0302,
    kBlendOneMinusSrcAlpha = 0x0303,
    kBlendDstAlpha = 0x0304,
    kBlendOneMinusDstAlpha = 0x0305,
    kBlendDstColor = 0x0306,
    kBlendOneMinusDstColor = 0x0307,
};

// The GL ES 2.0 blend equation values.
enum : unsigned {
    kBlendEquationAdd = 0x8006,
    kBlendEquationSubtract = 0x800A,
    kBlendEquationReverseSubtract = 0x800B,
};

struct BlendFunc {
    unsigned src = kBlendOne;
    unsigned dst = kBlendOneMinusSrcAlpha;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static constexpr BlendFunc premultiplied() { return {kBlendOne, kBlendOneMinusSrcAlpha}; }
    static constexpr BlendFunc straightAlpha() { return {kBlendSrcAlpha, kBlendOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kBlendSrcAlpha, kBlendOne}; }
    static constexpr BlendFunc disabled() { return {kBlendOne, kBlendZero}; }
};

}  // namespace platform
