// The fragment shader texts of the toolkit's blend sprites (GLSL ES 1.00). Each
// combines the sprite's picture ("u_texture") with a second picture ("u_mask") at
// the same texture coordinate, or, for the HSL recolouring, with one colour
// ("c_mask", scaled by "s_scale" and "l_scale"). Pictures are premultiplied: the
// sources blend straight colours and hand back premultiplied ones.
#pragma once

extern const char* const qzshader_sprite_hue_frag;
extern const char* const qzshader_sprite_saturation_frag;
extern const char* const qzshader_sprite_color_frag;
extern const char* const qzshader_sprite_luminosity_frag;
extern const char* const qzshader_sprite_overlay_frag;
extern const char* const qzshader_sprite_multiply_frag;
extern const char* const qzshader_sprite_screen_frag;
extern const char* const qzshader_sprite_color_hsl_frag;
