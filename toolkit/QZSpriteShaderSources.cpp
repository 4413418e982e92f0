/*
 * Pastes string literals together at compile time into eight fragment shader texts, so no text is
 * assembled at run time. Four of them swap hue, saturation or lightness between picture and mask,
 * two run a per-channel blend function, one multiplies the texels directly and one recolours by
 * uniforms. The order of pasting matters, since GLSL ES wants a function declared before it is
 * called: inputs come first, then helpers, then main. Each text also multiplies by
 * v_fragmentColor, so the vertex colour tints the result and takes no part in the blend itself.
 */
#include "toolkit/QZSpriteShaderSources.h"

// Pictures arrive premultiplied. The blends work on straight colours, so each
// source divides by alpha first (a transparent texel has no colour: black) and
// multiplies the blended colour by the picture's alpha again; otherwise the soft
// edges of a picture would come out brighter than the picture.

#define QZ_SHADER_INPUTS              \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n"      \
    "uniform sampler2D u_texture;\n"

// Undoes premultiplication: a texel (0.3, 0.2, 0.1, 0.5) becomes (0.6, 0.4, 0.2). The alpha test
// keeps a transparent texel from dividing by zero, which GLSL leaves undefined. Paste this ahead
// of any code that calls straightColor.
#define QZ_SHADER_STRAIGHT                              \
    "vec3 straightColor(vec4 c) {\n"                    \
    "    return c.a > 0.0 ? c.rgb / c.a : vec3(0.0);\n" \
    "}\n"

// RGB ↔ HSL, every value 0…1; hue wraps once at each end.
#define QZ_SHADER_HSL                                                                         \
    "vec3 rgbToHsl(vec3 c) {\n"                                                               \
    "    float hi = max(max(c.r, c.g), c.b);\n"                                               \
    "    float lo = min(min(c.r, c.g), c.b);\n"                                               \
    "    float delta = hi - lo;\n"                                                            \
    "    float l = (hi + lo) * 0.5;\n"                                                        \
    "    if (delta <= 0.0) return vec3(0.0, 0.0, l);\n"                                       \
    "    float s = l < 0.5 ? delta / (hi + lo) : delta / (2.0 - hi - lo);\n"                  \
    "    float dR = ((hi - c.r) / 6.0 + delta / 2.0) / delta;\n"                              \
    "    float dG = ((hi - c.g) / 6.0 + delta / 2.0) / delta;\n"                              \
    "    float dB = ((hi - c.b) / 6.0 + delta / 2.0) / delta;\n"                              \
    "    float h;\n"                                                                          \
    "    if (c.r == hi) h = dB - dG;\n"                                                       \
    "    else if (c.g == hi) h = 1.0 / 3.0 + dR - dB;\n"                                      \
    "    else h = 2.0 / 3.0 + dG - dR;\n"                                                     \
    "    if (h < 0.0) h += 1.0;\n"                                                            \
    "    else if (h > 1.0) h -= 1.0;\n"                                                       \
    "    return vec3(h, s, l);\n"                                                             \
    "}\n"                                                                                     \
    "float hueToChannel(float f1, float f2, float x) {\n"                                     \
    "    if (x < 0.0) x += 1.0;\n"                                                            \
    "    else if (x > 1.0) x -= 1.0;\n"                                                       \
    "    if (6.0 * x < 1.0) return f1 + (f2 - f1) * 6.0 * x;\n"                               \
    "    if (2.0 * x < 1.0) return f2;\n"                                                     \
    "    if (3.0 * x < 2.0) return f1 + (f2 - f1) * (2.0 / 3.0 - x) * 6.0;\n"                 \
    "    return f1;\n"                                                                        \
    "}\n"                                                                                     \
    "vec3 hslToRgb(vec3 hsl) {\n"                                                             \
    "    if (hsl.y <= 0.0) return vec3(hsl.z);\n"                                             \
    "    float f2 = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : (hsl.z + hsl.y) - hsl.y * hsl.z;\n" \
    "    float f1 = 2.0 * hsl.z - f2;\n"                                                      \
    "    return vec3(hueToChannel(f1, f2, hsl.x + 1.0 / 3.0), hueToChannel(f1, f2, hsl.x),\n" \
    "                hueToChannel(f1, f2, hsl.x - 1.0 / 3.0));\n"                             \
    "}\n"

// Where either picture is transparent the sprite shows its own picture tinted.
#define QZ_SHADER_HSL_MIX(mixed)                                                        \
    QZ_SHADER_INPUTS "uniform sampler2D u_mask;\n" QZ_SHADER_STRAIGHT QZ_SHADER_HSL     \
                     "void main() {\n"                                                  \
                     "    vec4 t = texture2D(u_texture, v_texCoord);\n"                 \
                     "    vec4 m = texture2D(u_mask, v_texCoord);\n"                    \
                     "    if (t.a <= 0.0 || m.a <= 0.0) {\n"                            \
                     "        gl_FragColor = v_fragmentColor * t;\n"                    \
                     "    } else {\n"                                                   \
                     "        vec3 th = rgbToHsl(straightColor(t));\n"                  \
                     "        vec3 mh = rgbToHsl(straightColor(m));\n"                  \
                     "        vec3 rgb = hslToRgb(" mixed                               \
                     ");\n"                                                             \
                     "        gl_FragColor = v_fragmentColor * vec4(rgb * t.a, t.a);\n" \
                     "    }\n"                                                          \
                     "}\n"

// A sprite colour (0.2, 0.4, 0.6) has saturation 0.5 and lightness 0.4; under a pure red mask, hue
// 0, it becomes (0.6, 0.2, 0.2). A grey mask has no hue and rgbToHsl answers 0 for it, which is
// red, so it reddens a coloured sprite. A grey sprite has saturation 0 and stays as it is.
const char* const qzshader_sprite_hue_frag = QZ_SHADER_HSL_MIX("vec3(mh.x, th.y, th.z)");
// A grey mask has saturation 0, so hslToRgb returns the lightness alone and (0.2, 0.4, 0.6) turns
// into grey 0.4. A grey sprite counts as hue 0, so a fully saturated mask turns grey 0.4 into red
// (0.8, 0, 0).
const char* const qzshader_sprite_saturation_frag = QZ_SHADER_HSL_MIX("vec3(th.x, mh.y, th.z)");
// Taking hue and saturation together means a grey mask gives plain grey, without the red that hue
// alone would bring. Black and white sprite texels keep their look, because at lightness 0 or 1
// both f1 and f2 equal the lightness.
const char* const qzshader_sprite_color_frag = QZ_SHADER_HSL_MIX("vec3(mh.x, mh.y, th.z)");
// The counterpart of the colour blend, with the roles of picture and mask exchanged. Sprite (0.2,
// 0.4, 0.6) under a mask of grey 0.8 becomes (0.7, 0.8, 0.9); a black or white mask gives black or
// white whatever the sprite's hue.
const char* const qzshader_sprite_luminosity_frag = QZ_SHADER_HSL_MIX("vec3(th.x, th.y, mh.z)");

// The body must define float blend(float c, float d), where c is the picture's channel and d the
// mask's; it is pasted before main, which calls it. The mask's alpha serves only to recover its
// colour, so a half transparent mask blends at full strength and a transparent one counts as
// black. Unlike the HSL mix there is no branch back to the plain picture.
#define QZ_SHADER_CHANNELS(body)                                                                     \
    "precision lowp float;\n" QZ_SHADER_INPUTS "uniform sampler2D u_mask;\n" QZ_SHADER_STRAIGHT body \
    "void main() {\n"                                                                                \
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"                                               \
    "    vec3 c = straightColor(t);\n"                                                               \
    "    vec3 d = straightColor(texture2D(u_mask, v_texCoord));\n"                                   \
    "    vec3 rgb = vec3(blend(c.r, d.r), blend(c.g, d.g), blend(c.b, d.b));\n"                      \
    "    gl_FragColor = v_fragmentColor * vec4(rgb * t.a, t.a);\n"                                   \
    "}\n"

// The picture's channel picks the branch: with d = 0.6, c = 0.25 gives 0.3 and c = 0.75 gives 0.8.
// At c = 0.5 both formulas give d, so there is no visible step between them.
const char* const qzshader_sprite_overlay_frag = QZ_SHADER_CHANNELS(
    "float blend(float c, float d) {\n"
    "    return c < 0.5 ? 2.0 * c * d : 1.0 - 2.0 * (1.0 - c) * (1.0 - d);\n"
    "}\n");

// With c = 0.5 and d = 0.4 the result is 0.7, and it is never below the larger of the two. A black
// or transparent mask has d = 0 and returns c, leaving the picture unchanged.
const char* const qzshader_sprite_multiply_frag = QZ_SHADER_CHANNELS(
    "float blend(float c, float d) {\n"
    "    return 1.0 - (1.0 - c) * (1.0 - d);\n"
    "}\n");

// The product of two premultiplied colours is the premultiplied product: no
// division needed, and the mask's alpha thins the picture.
const char* const qzshader_sprite_screen_frag =
    "precision lowp float;\n" QZ_SHADER_INPUTS
    "uniform sampler2D u_mask;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord);\n"
    "}\n";

// Scaled saturation and lightness stay within 0…1, so scales above 1 saturate
// instead of folding the colour over.
const char* const qzshader_sprite_color_hsl_frag = QZ_SHADER_INPUTS
    "uniform vec3 c_mask;\n"
    "uniform float s_scale;\n"
    "uniform float l_scale;\n" QZ_SHADER_STRAIGHT QZ_SHADER_HSL
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    vec3 th = rgbToHsl(straightColor(t));\n"
    "    vec3 mh = rgbToHsl(c_mask);\n"
    "    float s = clamp(mh.y * th.y * s_scale, 0.0, 1.0);\n"
    "    float l = clamp(th.z * mh.z * l_scale, 0.0, 1.0);\n"
    "    vec3 rgb = hslToRgb(vec3(mh.x, s, l));\n"
    "    gl_FragColor = v_fragmentColor * vec4(rgb * t.a, t.a);\n"
    "}\n";
