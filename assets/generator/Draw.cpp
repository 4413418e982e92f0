/*
 * Shapes are drawn on a cairo context in two steps: a path function appends to the current path,
 * then a fill function such as softFill or iconFill paints that path and clears it. Finish one
 * shape before starting the next, or the two are painted together. The context also carries
 * colour, line width and fill rule from call to call, so helpers set what they need before
 * painting. A Picture owns the surface and context, and toPng turns the finished drawing into
 * bytes.
 */
#include "assets/generator/Draw.h"

#include <cmath>
#include <vector>

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Cairo delivers the PNG in several chunks, so this appends; closure is the Bytes that toPng
// passes in.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The blend is linear and t is not clamped: 0 gives a, 1 gives b. Darkening white by 0.45 takes
// red from 1.0 to 1 + (0.25 - 1) * 0.45 = 0.6625.
Rgb mixRgb(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // These settings last for the context's life, so strokes get round ends and corners without
    // asking again.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Picture::~Picture() {
    // The context holds its own reference to the surface, so both must be released.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Picture::toPng(Bytes& out) {
    out.clear();
    cairo_surface_flush(surface_);
    // A cairo error sticks to its context, so this one check covers the drawing calls made before
    // it.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return false;
    return cairo_surface_write_to_png_stream(surface_, appendBytes, &out) == CAIRO_STATUS_SUCCESS &&
           !out.empty();
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Keeps opposite corners from overlapping: a 20 by 10 box asked for radius 8 gets 5.
    radius = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    // y grows downwards, so the angles run clockwise from the top right corner. Cairo joins each
    // arc to the previous one with a line, which makes the straight sides.
    cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        // Starts at the top and alternates outer and inner vertices: five points give ten vertices
        // 36 degrees apart.
        const double a = -kPi / 2 + i * kPi / points;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    // From the bottom tip the left curve climbs to the notch and the right one mirrors it back.
    // Size 100 puts the tip 45 below cy and the notch 22.5 above.
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.4, cy - s * 0.1, cx - s * 0.7, cy - s * 1.1, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.7, cy - s * 1.1, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void softFill(cairo_t* cr, Rgb fill, double top, double bottom, double lineWidth) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgb hi = lighter(fill, 0.35);
    const Rgb lo = darker(fill, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    // The path is kept because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (lineWidth > 0) {
        setColor(cr, darker(fill, 0.45));
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        // Without an outline the kept path must be dropped here, or it would join the next shape.
        cairo_new_path(cr);
    }
}

void gloss(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h * 0.28);
    cairo_scale(cr, w * 0.36, h * 0.17);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its ellipse after the restore; a 100 by 100 box gives radii 36 and 17 centred
    // 28 below the top.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.38);
    cairo_fill(cr);
}

void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.25, 0.13, 0.08, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.25, 0.13, 0.08, 0.0);
    // The gradient is set under the scaled matrix, so the unit circle stretches into an ellipse
    // that fades to nothing at its edge.
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void roundBadge(cairo_t* cr, double cx, double cy, double radius, Rgb fill) {
    dropShadow(cr, cx, cy + radius * 0.12, radius * 1.02, radius * 0.98);
    cairo_arc(cr, cx, cy, radius * 0.92, 0, 2 * kPi);
    softFill(cr, fill, cy - radius, cy + radius, radius * 0.09);
    gloss(cr, cx - radius * 0.8, cy - radius * 0.9, radius * 1.6, radius * 1.6);
}

void iconFill(cairo_t* cr, double lineWidth, Rgb fill) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kCocoa, 0.85);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                  Rgb outline, double outlineWidth) {
    cairo_save(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the ink, not the advance box: width 40 and bearing 2 around cx 100 put the origin at
    // 78, so the ink spans 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    setColor(cr, outline);
    // Doubled because the fill, painted afterwards, covers the inner half of the stroke.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assets

namespace assets {

void panel(cairo_t* cr, double x, double y, double w, double h, Rgb rim) {
    // Painted first, so the card hides its middle; at height 200 it shows 18 below the box but
    // only 2 above.
    dropShadow(cr, x + w / 2, y + h / 2 + 8, w * 0.55, h * 0.55);
    roundedRectPath(cr, x + 4, y + 4, w - 8, h - 8, 36);
    softFill(cr, rim, y, y + h, 5);
    roundedRectPath(cr, x + 18, y + 18, w - 36, h - 36, 24);
    softFill(cr, palette::kCream, y, y + h, 0);
    roundedRectPath(cr, x + 26, y + 26, w - 52, h - 52, 18);
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, lighter(rim, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Dashes are context state and would otherwise break up later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void cloud(cairo_t* cr, double w, double h) {
    const double r = h * 0.32;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.3, h * 0.58, r, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.52, h * 0.42, r * 1.3, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.72, h * 0.6, r * 0.95, 0, 2 * kPi);
    roundedRectPath(cr, w * 0.14, h * 0.52, w * 0.72, h * 0.4, h * 0.2);
    // The circles and base overlap and run in the same direction, so this rule fills their union,
    // where even-odd would leave holes. A line width of 0 avoids outlining the circles inside the
    // cloud.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    softFill(cr, palette::kWhite, 0, h, 0);
}

}  // namespace assets
