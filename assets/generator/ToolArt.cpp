/*
 * Draws grooming tools, hair decorations, stickers and clothes as cairo shapes. Each drawing
 * function works in a square of side s from the current origin and writes positions and line
 * widths as fractions of s, so a picture scales as a whole. Parts are painted from back to front,
 * and overlaps hide the joins, so the order of the fills matters. Functions that move or turn the
 * axes save and restore the context around it; the others draw straight into the caller's
 * coordinates. Larger drawings reuse smaller ones by moving the origin and passing a smaller side.
 */
#include "assets/generator/ToolArt.h"

#include <cmath>

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Traces a unit circle under a stretched matrix. The restore comes before the caller paints, so
// the path keeps its oval form while later line widths stay even. Neither radius may be zero,
// because cairo rejects such a scale.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r, Rgb fill, double line) {
    // Starts a separate piece, since cairo_arc would otherwise draw a line from the current point
    // to the start of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    softFill(cr, fill, cy - r, cy + r, line);
}

// A white highlight at 55 percent opacity, so the colour below shows through. It is called after
// the part it lies on has been filled.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

const Rgb kSteel{0.78, 0.80, 0.84};

}  // namespace

// Scales with the item's own box: 200 by 100 gives the centre 100, 50 and the extents 90 and 40.
void itemShadow(cairo_t* cr, double w, double h) {
    dropShadow(cr, w / 2, h / 2, w * 0.45, h * 0.4);
}

namespace tools {

void comb(cairo_t* cr, double s) {
    const Rgb c = palette::kHoney;
    cairo_save(cr);
    // Puts the origin in the middle of the square, so the tilt that follows turns the comb about
    // its own centre and the coordinates run to both sides of zero.
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -0.5);
    // Collects eleven teeth in one path for a single fill. The last starts at -0.36 + 10 * 0.066 =
    // 0.30 and ends at 0.34, inside the spine's right end at 0.42.
    for (int i = 0; i < 11; ++i) {
        roundedRectPath(cr, -s * 0.36 + i * s * 0.066, -s * 0.02, s * 0.04, s * 0.24, s * 0.02);
    }
    softFill(cr, c, -s * 0.02, s * 0.22, s * 0.015);
    // Painted after the teeth, and reaching 0.04 below their tops, so the teeth seem to grow out
    // of the spine.
    roundedRectPath(cr, -s * 0.42, -s * 0.14, s * 0.84, s * 0.16, s * 0.07);
    softFill(cr, c, -s * 0.14, s * 0.02, s * 0.025);
    shine(cr, -s * 0.12, -s * 0.1, s * 0.22, s * 0.025);
    cairo_restore(cr);
}

void drier(cairo_t* cr, double s) {
    const Rgb c = palette::kSky;
    // Handle, then body and nozzle.
    cairo_move_to(cr, s * 0.48, s * 0.52);
    // The handle starts at 0.52, inside the body circle that reaches down to 0.66, so the later
    // body hides its square top.
    cairo_line_to(cr, s * 0.62, s * 0.52);
    cairo_line_to(cr, s * 0.58, s * 0.9);
    cairo_curve_to(cr, s * 0.57, s * 0.94, s * 0.47, s * 0.94, s * 0.46, s * 0.9);
    cairo_close_path(cr);
    softFill(cr, darker(c, 0.15), s * 0.5, s * 0.94, s * 0.025);
    // The nozzle ends at 0.38 while the body circle starts at 0.30, and that overlap hides the
    // joint once the body is painted.
    roundedRectPath(cr, s * 0.08, s * 0.3, s * 0.3, s * 0.2, s * 0.05);
    softFill(cr, darker(c, 0.1), s * 0.3, s * 0.5, s * 0.025);
    circle(cr, s * 0.56, s * 0.4, s * 0.26, c, s * 0.025);
    circle(cr, s * 0.6, s * 0.4, s * 0.12, lighter(c, 0.5), s * 0.02);
    // Three fan blades, 120 degrees apart. Each begins with its own move to the hub, so one stroke
    // paints them all without linking their tips, and a length of 0.1 keeps them within the
    // grille's radius of 0.12.
    for (int k = 0; k < 3; ++k) {
        const double a = k * 2 * kPi / 3;
        cairo_move_to(cr, s * 0.6, s * 0.4);
        cairo_line_to(cr, s * 0.6 + std::cos(a) * s * 0.1, s * 0.4 + std::sin(a) * s * 0.1);
    }
    setColor(cr, darker(c, 0.4));
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
    shine(cr, s * 0.5, s * 0.22, s * 0.1, s * 0.03);
}

// Open scissors: two crossed halves, each a pointed blade on one side of the pivot
// and a finger ring on the other, so the blades open as a V and the rings sit apart.
void scissors(cairo_t* cr, double s) {
    const Rgb handle = palette::kCoral;
    const double kOpen = 0.36;  // each half's turn from the middle line, radians
    cairo_save(cr);
    // Cairo applies the latest transform to the coordinates first: a point is shifted left,
    // enlarged by 1.12, turned by 45 degrees and only then moved to the centre. Reordering these
    // calls moves the drawing.
    cairo_translate(cr, s * 0.5, s * 0.5);
    cairo_rotate(cr, -kPi / 4);
    cairo_scale(cr, 1.12, 1.12);
    cairo_translate(cr, -s * 0.04, 0);
    for (int side : {1, -1}) {  // the lower half first
        cairo_save(cr);
        // The halves turn by 0.36 radians in opposite directions, about 21 degrees each, so the
        // blades stand roughly 41 degrees apart.
        cairo_rotate(cr, side * kOpen);
        // The blade: broad at the pivot, a straight cutting edge and a rounded back to the point.
        const double w = s * 0.055, length = s * 0.42;
        // Multiplying y by side mirrors the blade, so the straight edge and the rounded back
        // change places between the two halves.
        cairo_move_to(cr, -s * 0.02, side * w);
        cairo_line_to(cr, length, 0);
        cairo_curve_to(cr, length * 0.6, -side * w * 1.2, s * 0.08, -side * w * 1.1, -s * 0.02, -side * w);
        cairo_close_path(cr);
        softFill(cr, kSteel, -w, w, s * 0.018);
        cairo_move_to(cr, s * 0.02, side * w * 0.35);
        cairo_line_to(cr, length * 0.8, side * w * 0.08);
        setColor(cr, palette::kWhite, 0.7);
        cairo_set_line_width(cr, s * 0.012);
        cairo_stroke(cr);
        // The shank and its finger ring, one piece with the blade.
        const double ringX = -s * 0.27, outer = s * 0.1, hole = s * 0.058;
        // The shank runs from -0.21 to 0.03, just past the pivot. It starts 0.06 from the ring's
        // centre, outside the hole's radius of 0.058, so it does not poke into the opening.
        roundedRectPath(cr, ringX + outer * 0.6, -s * 0.028, -ringX - outer * 0.6 + s * 0.03, s * 0.056,
                        s * 0.028);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ringX, 0, outer, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        // Runs against the direction of the outer circle. Under the winding rule the two turns
        // cancel inside, which leaves the finger hole open. The restore at the end of the pass
        // also brings back the earlier fill rule.
        cairo_arc_negative(cr, ringX, 0, hole, 2 * kPi, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        softFill(cr, handle, -outer, outer, s * 0.018);
        cairo_restore(cr);
    }
    // The pivot comes after the loop because it has to cover the crossing of both halves.
    circle(cr, 0, 0, s * 0.04, palette::kHoney, s * 0.015);
    cairo_arc(cr, -s * 0.01, -s * 0.012, s * 0.012, 0, 2 * kPi);
    setColor(cr, palette::kWhite, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void clipper(cairo_t* cr, double s) {
    const Rgb c = palette::kMint;
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, 0.5);
    // Seven teeth in one path: the last starts at -0.17 + 6 * 0.05 = 0.13 and ends at 0.165,
    // within the plate's edge at 0.2.
    for (int i = 0; i < 7; ++i)
        roundedRectPath(cr, -s * 0.17 + i * s * 0.05, -s * 0.44, s * 0.035, s * 0.1, s * 0.015);
    softFill(cr, kSteel, -s * 0.44, -s * 0.34, s * 0.012);
    // Covers the bottom 0.02 of the teeth, and the body below covers the bottom 0.02 of this plate
    // in turn. Moving one part means checking its neighbour.
    roundedRectPath(cr, -s * 0.2, -s * 0.36, s * 0.4, s * 0.1, s * 0.03);
    softFill(cr, kSteel, -s * 0.36, -s * 0.26, s * 0.018);
    roundedRectPath(cr, -s * 0.17, -s * 0.28, s * 0.34, s * 0.68, s * 0.15);
    softFill(cr, c, -s * 0.28, s * 0.4, s * 0.025);
    roundedRectPath(cr, -s * 0.05, -s * 0.05, s * 0.1, s * 0.16, s * 0.05);
    softFill(cr, palette::kHoney, -s * 0.05, s * 0.11, s * 0.015);
    shine(cr, -s * 0.07, -s * 0.12, s * 0.03, s * 0.12);
    cairo_restore(cr);
}

void razor(cairo_t* cr, double s) {
    const Rgb c = palette::kLilac;
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, 0.45);
    // The handle goes first, so the head, which reaches 0.02 over its top, hides the rounded end.
    roundedRectPath(cr, -s * 0.05, -s * 0.2, s * 0.1, s * 0.6, s * 0.05);
    softFill(cr, c, -s * 0.2, s * 0.4, s * 0.022);
    roundedRectPath(cr, -s * 0.26, -s * 0.34, s * 0.52, s * 0.16, s * 0.05);
    softFill(cr, lighter(c, 0.3), -s * 0.34, -s * 0.18, s * 0.022);
    // The steel strip overlaps the top of the head by 0.01 and is painted last, so it lies in
    // front.
    roundedRectPath(cr, -s * 0.23, -s * 0.39, s * 0.46, s * 0.06, s * 0.02);
    softFill(cr, kSteel, -s * 0.39, -s * 0.33, s * 0.015);
    cairo_restore(cr);
}

// A bottle: body, shoulder and cap, with an optional label colour.
void bottle(cairo_t* cr, double s, Rgb body, Rgb cap, Rgb label) {
    // The cap reaches down to 0.24 but the body starts at 0.22 and is filled later, so no gap
    // shows at the neck.
    roundedRectPath(cr, s * 0.42, s * 0.1, s * 0.16, s * 0.14, s * 0.04);
    softFill(cr, cap, s * 0.1, s * 0.24, s * 0.02);
    // The outline runs clockwise from the left of the neck and mirrors itself about x = 0.5: 0.62
    // pairs with 0.38 and 0.76 with 0.24. Change a point on one side together with its partner.
    cairo_move_to(cr, s * 0.38, s * 0.22);
    cairo_line_to(cr, s * 0.62, s * 0.22);
    cairo_curve_to(cr, s * 0.74, s * 0.3, s * 0.76, s * 0.34, s * 0.76, s * 0.42);
    cairo_line_to(cr, s * 0.76, s * 0.84);
    cairo_curve_to(cr, s * 0.76, s * 0.9, s * 0.72, s * 0.92, s * 0.66, s * 0.92);
    cairo_line_to(cr, s * 0.34, s * 0.92);
    cairo_curve_to(cr, s * 0.28, s * 0.92, s * 0.24, s * 0.9, s * 0.24, s * 0.84);
    cairo_line_to(cr, s * 0.24, s * 0.42);
    cairo_curve_to(cr, s * 0.24, s * 0.34, s * 0.26, s * 0.3, s * 0.38, s * 0.22);
    cairo_close_path(cr);
    softFill(cr, body, s * 0.22, s * 0.92, s * 0.025);
    roundedRectPath(cr, s * 0.3, s * 0.5, s * 0.4, s * 0.26, s * 0.06);
    softFill(cr, label, s * 0.5, s * 0.76, s * 0.015);
    shine(cr, s * 0.33, s * 0.5, s * 0.03, s * 0.14);
}

void restorer(cairo_t* cr, double s) {
    bottle(cr, s, palette::kMint, palette::kLilac, palette::kCream);
    // The star's centre at 0.63 is the middle of the label, which bottle draws from 0.5 to 0.76.
    // It moves with the label only if both are edited.
    starPath(cr, s * 0.5, s * 0.63, s * 0.1, s * 0.045, 5);
    softFill(cr, palette::kHoney, s * 0.53, s * 0.73, s * 0.012);
    // The small stars step down to the right, from 0.78, 0.14 to 0.90, 0.34, beside the shoulder
    // of the bottle.
    for (int k = 0; k < 3; ++k) {
        starPath(cr, s * (0.78 + 0.06 * k), s * (0.14 + 0.1 * k), s * 0.05, s * 0.02, 4);
        softFill(cr, palette::kHoney, 0, s, s * 0.01);
    }
}

void perm(cairo_t* cr, double s) {
    // A curling wand: a handle with a spiral rod.
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -0.6);
    // The handle starts at 0.12 and the rod ends at 0.14. That small overlap joins them, with the
    // rod in front.
    roundedRectPath(cr, s * 0.12, -s * 0.07, s * 0.32, s * 0.14, s * 0.06);
    softFill(cr, palette::kCoral, -s * 0.07, s * 0.07, s * 0.022);
    roundedRectPath(cr, -s * 0.42, -s * 0.05, s * 0.56, s * 0.1, s * 0.05);
    softFill(cr, kSteel, -s * 0.05, s * 0.05, s * 0.018);
    // Six separate S-shaped strokes suggest one spiral. Each extends to 0.08 above and below the
    // axis, beyond the rod's half thickness of 0.05, so it seems to wrap around.
    for (int i = 0; i < 6; ++i) {
        const double x = -s * 0.38 + i * s * 0.09;
        cairo_move_to(cr, x, -s * 0.08);
        cairo_curve_to(cr, x + s * 0.06, -s * 0.04, x + s * 0.02, s * 0.04, x + s * 0.07, s * 0.08);
    }
    setColor(cr, palette::kRose);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void curlers(cairo_t* cr, double s) {
    const Rgb c = palette::kRose;
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        // The first roller sits at 0.38, 0.58 and the second at 0.60, 0.40, so the second partly
        // covers the first. The colour choice by k below must stay the same for fill and lines.
        cairo_translate(cr, s * (0.38 + 0.22 * k), s * (0.58 - 0.18 * k));
        cairo_rotate(cr, -0.4);
        roundedRectPath(cr, -s * 0.26, -s * 0.11, s * 0.52, s * 0.22, s * 0.1);
        softFill(cr, k ? palette::kSky : c, -s * 0.11, s * 0.11, s * 0.022);
        // Five lines from -0.18 to 0.18, evenly placed about the roller's middle because the
        // origin has been moved there.
        for (int i = 0; i < 5; ++i) {
            const double x = -s * 0.18 + i * s * 0.09;
            cairo_move_to(cr, x, -s * 0.1);
            cairo_line_to(cr, x, s * 0.1);
        }
        setColor(cr, darker(k ? palette::kSky : c, 0.35), 0.7);
        cairo_set_line_width(cr, s * 0.02);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void straightener(cairo_t* cr, double s) {
    const Rgb c = palette::kLilac;
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // The origin becomes the hinge, so the turn swings each arm about its lower end. An arm is
        // 0.76 long, so 0.16 radians moves its tip about 0.12 sideways and leaves the arms open at
        // the top.
        cairo_translate(cr, s * 0.5, s * 0.86);
        cairo_rotate(cr, side * 0.16);
        roundedRectPath(cr, -s * 0.07, -s * 0.76, s * 0.14, s * 0.76, s * 0.06);
        softFill(cr, c, -s * 0.76, 0, s * 0.022);
        roundedRectPath(cr, -s * 0.05, -s * 0.74, s * 0.1, s * 0.32, s * 0.04);
        softFill(cr, kSteel, -s * 0.74, -s * 0.42, s * 0.015);
        cairo_restore(cr);
    }
    // Drawn outside the loop, back in the square's own coordinates, to cover the place where both
    // arms meet.
    circle(cr, s * 0.5, s * 0.84, s * 0.05, palette::kHoney, s * 0.015);
}

void shampoo(cairo_t* cr, double s) {
    bottle(cr, s, palette::kSky, palette::kWhite, palette::kCream);
    for (int k = 0; k < 4; ++k) {
        // The bubbles grow from 0.04 to 0.085 as they rise. The remainder of k by 2 switches them
        // between x 0.42 and 0.47, so they do not form a straight column.
        const double r = s * (0.04 + 0.015 * k);
        circle(cr, s * (0.42 + 0.05 * (k % 2)), s * (0.7 - 0.03 * k), r, lighter(palette::kSky, 0.7),
               s * 0.01);
    }
    for (int k = 0; k < 3; ++k)
        circle(cr, s * (0.74 + 0.07 * k), s * (0.12 + 0.08 * k), s * 0.045, lighter(palette::kSky, 0.6),
               s * 0.012);
}

// A striped bath towel hanging over a rail, its back flap showing behind and a
// fringe along the bottom: hung up, it reads as a towel, not a cushion.
void towel(cairo_t* cr, double s) {
    const Rgb c = palette::kRose;
    // The back flap, shorter and in shade.
    roundedRectPath(cr, s * 0.2, s * 0.2, s * 0.6, s * 0.38, s * 0.04);
    // The flap must be painted before the rail and the front, which are both meant to lie over it.
    softFill(cr, darker(c, 0.18), s * 0.2, s * 0.58, s * 0.02);
    // The rail and its two posts.
    for (double x : {0.1, 0.9}) {
        // Both posts share one path, and this break prevents a line from being drawn between the
        // two circles.
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * x, s * 0.2, s * 0.045, 0, 2 * kPi);
    }
    softFill(cr, kSteel, s * 0.155, s * 0.245, s * 0.012);
    roundedRectPath(cr, s * 0.08, s * 0.175, s * 0.84, s * 0.05, s * 0.025);
    softFill(cr, kSteel, s * 0.175, s * 0.225, s * 0.012);
    // The front, folded over the rail and hanging down with a gentle sway.
    cairo_move_to(cr, s * 0.18, s * 0.2);
    // With ends at 0.2 and control points at 0.14, the fold peaks at 0.155, above the rail's top
    // at 0.175. The rail is therefore hidden behind the cloth and shows only at its ends.
    cairo_curve_to(cr, s * 0.18, s * 0.14, s * 0.82, s * 0.14, s * 0.82, s * 0.2);
    cairo_curve_to(cr, s * 0.84, s * 0.45, s * 0.8, s * 0.65, s * 0.83, s * 0.82);
    cairo_curve_to(cr, s * 0.6, s * 0.85, s * 0.4, s * 0.79, s * 0.17, s * 0.82);
    cairo_curve_to(cr, s * 0.2, s * 0.62, s * 0.16, s * 0.42, s * 0.18, s * 0.2);
    cairo_close_path(cr);
    softFill(cr, c, s * 0.15, s * 0.84, s * 0.022);
    // Two white stripes near the hem, following its curve.
    for (int i = 0; i < 2; ++i) {
        // The stripes lie at 0.62 and 0.70. Both are collected first and stroked together below
        // with one width.
        const double y = s * (0.62 + 0.08 * i);
        cairo_move_to(cr, s * 0.19, y + s * 0.01);
        cairo_curve_to(cr, s * 0.4, y - s * 0.02, s * 0.6, y + s * 0.03, s * 0.81, y);
    }
    setColor(cr, palette::kWhite, 0.9);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
    // The fringe.
    for (int k = 0; k <= 10; ++k) {
        // Runs from 0 to 1 over eleven threads, spreading x from 0.19 to 0.81. The division by
        // 10.0 keeps the fraction, which whole numbers would lose.
        const double t = k / 10.0;
        const double x = s * (0.19 + 0.62 * t);
        // A sine wave stands in for the wavy hem: it swings 0.025 around 0.82, so the threads
        // start close to the cloth's lower edge.
        const double y = s * (0.82 + 0.025 * std::sin(t * kPi * 2 + 0.5));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + s * 0.07);
    }
    setColor(cr, darker(c, 0.25));
    cairo_set_line_width(cr, s * 0.022);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Puts back cairo's default line end. This function does not save the context, so round ends
    // would otherwise carry over to whatever is drawn next.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    shine(cr, s * 0.36, s * 0.3, s * 0.1, s * 0.03);
}

// The hose and handle are the same in both views, and facing only selects the head: a round plate
// with holes seen from the front, or a tilted outline from the side.
void showerHead(cairo_t* cr, double s, bool facing) {
    const Rgb c = palette::kSky;
    // Hose curling down from the handle.
    cairo_move_to(cr, s * 0.3, s * 0.62);
    cairo_curve_to(cr, s * 0.15, s * 0.8, s * 0.3, s * 0.95, s * 0.55, s * 0.92);
    setColor(cr, darker(c, 0.4));
    cairo_set_line_width(cr, s * 0.07);
    // Keeps the path so that a thinner steel line can follow it. Widths of 0.07 and 0.045 leave a
    // dark edge of 0.0125 on either side of the hose.
    cairo_stroke_preserve(cr);
    setColor(cr, kSteel);
    cairo_set_line_width(cr, s * 0.045);
    cairo_stroke(cr);
    roundedRectPath(cr, s * 0.26, s * 0.4, s * 0.12, s * 0.28, s * 0.05);
    softFill(cr, c, s * 0.4, s * 0.68, s * 0.022);
    if (facing) {
        circle(cr, s * 0.52, s * 0.3, s * 0.22, c, s * 0.025);
        circle(cr, s * 0.52, s * 0.3, s * 0.16, lighter(c, 0.6), s * 0.015);
        for (int ring = 0; ring < 2; ++ring) {
            // The inner ring has a single hole. Its offset is multiplied by ring, which is 0, so
            // it falls on the centre. The outer ring has eight holes, 45 degrees apart at a
            // distance of 0.1.
            const int holes = ring ? 8 : 1;
            for (int k = 0; k < holes; ++k) {
                const double a = k * 2 * kPi / holes;
                circle(cr, s * 0.52 + std::cos(a) * s * 0.1 * ring, s * 0.3 + std::sin(a) * s * 0.1 * ring,
                       s * 0.02, darker(c, 0.3), 0);
            }
        }
    } else {
        cairo_move_to(cr, s * 0.3, s * 0.42);
        cairo_line_to(cr, s * 0.5, s * 0.14);
        cairo_line_to(cr, s * 0.8, s * 0.3);
        cairo_curve_to(cr, s * 0.8, s * 0.45, s * 0.6, s * 0.5, s * 0.38, s * 0.46);
        cairo_close_path(cr);
        softFill(cr, c, s * 0.14, s * 0.5, s * 0.025);
        shine(cr, s * 0.55, s * 0.24, s * 0.08, s * 0.025);
    }
}

// Gives the side view the same two parameters as the other tools, so that both views can be passed
// where a plain drawing function is wanted.
void shower(cairo_t* cr, double s) {
    showerHead(cr, s, false);
}
void showerBack(cairo_t* cr, double s) {
    showerHead(cr, s, true);
}

void dyeBottle(cairo_t* cr, double s, Rgb colour) {
    // A tube of colour with a pointed nozzle and a drip.
    cairo_move_to(cr, s * 0.44, s * 0.2);
    // The nozzle's base lies at 0.2 and the tube begins at 0.18, so the tube, filled afterwards,
    // covers the seam.
    cairo_line_to(cr, s * 0.5, s * 0.06);
    cairo_line_to(cr, s * 0.56, s * 0.2);
    cairo_close_path(cr);
    softFill(cr, palette::kWhite, s * 0.06, s * 0.2, s * 0.02);
    roundedRectPath(cr, s * 0.3, s * 0.18, s * 0.4, s * 0.72, s * 0.14);
    softFill(cr, colour, s * 0.18, s * 0.9, s * 0.03);
    roundedRectPath(cr, s * 0.36, s * 0.46, s * 0.28, s * 0.2, s * 0.06);
    softFill(cr, palette::kWhite, s * 0.46, s * 0.66, s * 0.015);
    heartPath(cr, s * 0.5, s * 0.56, s * 0.13);
    // The heart takes the dye's own colour, so it looks like a hole cut through the white label.
    softFill(cr, colour, s * 0.5, s * 0.62, 0);
    shine(cr, s * 0.37, s * 0.34, s * 0.025, s * 0.1);
}

}  // namespace tools

namespace decorations {

void bow(cairo_t* cr, double s, Rgb c) {
    // Factor side mirrors each x about 0.5, so one description serves both halves. Each pass draws
    // a loop that leaves the centre and returns to it, then a tail.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, s * 0.5, s * 0.5);
        cairo_curve_to(cr, s * (0.5 + side * 0.15), s * 0.2, s * (0.5 + side * 0.45), s * 0.2,
                       s * (0.5 + side * 0.42), s * 0.5);
        cairo_curve_to(cr, s * (0.5 + side * 0.45), s * 0.8, s * (0.5 + side * 0.15), s * 0.8, s * 0.5,
                       s * 0.5);
        cairo_close_path(cr);
        softFill(cr, c, s * 0.25, s * 0.75, s * 0.03);
        cairo_move_to(cr, s * 0.5, s * 0.55);
        cairo_line_to(cr, s * (0.5 + side * 0.16), s * 0.9);
        cairo_line_to(cr, s * (0.5 + side * 0.06), s * 0.86);
        cairo_close_path(cr);
        softFill(cr, darker(c, 0.1), s * 0.55, s * 0.9, s * 0.025);
    }
    // The knot is painted last because it hides the point where both loops and tails come
    // together.
    roundedRectPath(cr, s * 0.42, s * 0.4, s * 0.16, s * 0.2, s * 0.06);
    softFill(cr, darker(c, 0.15), s * 0.4, s * 0.6, s * 0.025);
    for (int side : {-1, 1})
        circle(cr, s * (0.5 + side * 0.25), s * 0.45, s * 0.035, palette::kWhite, 0);
}

void flower(cairo_t* cr, double s, Rgb c, int petals) {
    for (int k = 0; k < petals; ++k) {
        // Taking off a quarter turn places the first petal straight up. With five petals, the
        // others follow at steps of 72 degrees.
        const double a = k * 2 * kPi / petals - kPi / 2;
        circle(cr, s * 0.5 + std::cos(a) * s * 0.22, s * 0.5 + std::sin(a) * s * 0.22, s * 0.17, c,
               s * 0.025);
    }
    // The middle has a radius of 0.15, while the petals reach in to 0.22 - 0.17 = 0.05 from the
    // centre, so it covers their uneven inner edges. With a petal count of zero or less, only this
    // part is drawn.
    circle(cr, s * 0.5, s * 0.5, s * 0.15, palette::kHoney, s * 0.025);
    shine(cr, s * 0.46, s * 0.45, s * 0.05, s * 0.03);
}

void starClip(cairo_t* cr, double s, Rgb c) {
    starPath(cr, s * 0.5, s * 0.53, s * 0.42, s * 0.2, 5);
    softFill(cr, c, s * 0.1, s * 0.95, s * 0.03);
    shine(cr, s * 0.44, s * 0.42, s * 0.08, s * 0.04);
}

void heartClip(cairo_t* cr, double s, Rgb c) {
    heartPath(cr, s * 0.5, s * 0.55, s * 0.85);
    softFill(cr, c, s * 0.15, s * 0.95, s * 0.03);
    shine(cr, s * 0.34, s * 0.4, s * 0.08, s * 0.05);
}

void butterfly(cairo_t* cr, double s, Rgb c) {
    for (int side : {-1, 1}) {
        // An upper wing is centred 0.2 from the middle with a radius of 0.2, so the pair just
        // touches at x = 0.5. The lower wings stop 0.02 short on each side.
        ellipsePath(cr, s * (0.5 + side * 0.2), s * 0.36, s * 0.2, s * 0.18);
        softFill(cr, c, s * 0.18, s * 0.54, s * 0.025);
        ellipsePath(cr, s * (0.5 + side * 0.16), s * 0.66, s * 0.14, s * 0.13);
        softFill(cr, lighter(c, 0.3), s * 0.53, s * 0.79, s * 0.025);
        circle(cr, s * (0.5 + side * 0.22), s * 0.36, s * 0.06, palette::kWhite, 0);
    }
    // The body is 0.08 wide and comes last, closing the gap between the lower wings and hiding
    // where the upper ones meet.
    roundedRectPath(cr, s * 0.46, s * 0.25, s * 0.08, s * 0.55, s * 0.04);
    softFill(cr, palette::kCocoa, s * 0.25, s * 0.8, 0);
}

void glasses(cairo_t* cr, double s, Rgb c) {
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * (0.5 + side * 0.22), s * 0.52, s * 0.18, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        // The inner circle runs backwards, so it cuts a hole under either of cairo's fill rules,
        // and no rule has to be set here.
        cairo_arc_negative(cr, s * (0.5 + side * 0.22), s * 0.52, s * 0.13, 2 * kPi, 0);
        softFill(cr, c, s * 0.34, s * 0.7, s * 0.02);
        cairo_arc(cr, s * (0.5 + side * 0.22), s * 0.52, s * 0.13, 0, 2 * kPi);
        // A pale blue at 35 percent opacity fills the opening, so whatever lies behind the glasses
        // stays visible.
        cairo_set_source_rgba(cr, 0.6, 0.85, 1.0, 0.35);
        cairo_fill(cr);
    }
    // The bridge is drawn after the loop so that it lies over both frames, arching up between x
    // 0.4 and 0.6.
    cairo_move_to(cr, s * 0.4, s * 0.48);
    cairo_curve_to(cr, s * 0.45, s * 0.42, s * 0.55, s * 0.42, s * 0.6, s * 0.48);
    setColor(cr, darker(c, 0.3));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
}

void crown(cairo_t* cr, double s, Rgb c) {
    cairo_move_to(cr, s * 0.12, s * 0.8);
    cairo_line_to(cr, s * 0.1, s * 0.32);
    cairo_line_to(cr, s * 0.3, s * 0.52);
    cairo_line_to(cr, s * 0.5, s * 0.2);
    cairo_line_to(cr, s * 0.7, s * 0.52);
    cairo_line_to(cr, s * 0.9, s * 0.32);
    cairo_line_to(cr, s * 0.88, s * 0.8);
    cairo_close_path(cr);
    softFill(cr, c, s * 0.2, s * 0.8, s * 0.03);
    // The comparison with 0.5 inside the loop is exact, because x is copied from the same literal.
    // It lifts the middle ball to 0.18, just above the taller point at 0.2; the side balls at 0.3
    // match points at 0.32.
    for (double x : {0.1, 0.5, 0.9})
        circle(cr, s * x, s * (x == 0.5 ? 0.18 : 0.3), s * 0.05, palette::kRose, s * 0.015);
    circle(cr, s * 0.5, s * 0.64, s * 0.07, palette::kSky, s * 0.015);
}

void partyHat(cairo_t* cr, double s, Rgb c) {
    cairo_move_to(cr, s * 0.5, s * 0.1);
    cairo_line_to(cr, s * 0.8, s * 0.85);
    // The hem bends below its ends at 0.85, which makes the hat look round and not like a flat
    // triangle.
    cairo_curve_to(cr, s * 0.6, s * 0.92, s * 0.4, s * 0.92, s * 0.2, s * 0.85);
    cairo_close_path(cr);
    softFill(cr, c, s * 0.1, s * 0.9, s * 0.03);
    for (int k = 0; k < 3; ++k)
        circle(cr, s * (0.42 + 0.08 * k), s * (0.4 + 0.15 * k), s * 0.04, palette::kWhite, 0);
    // Centred exactly on the tip of the cone and painted last, so it covers the sharp corner.
    circle(cr, s * 0.5, s * 0.1, s * 0.07, palette::kHoney, s * 0.02);
}

void tiara(cairo_t* cr, double s, Rgb c) {
    // The circle's centre lies below the square, at 1.05, so only the top of it is used. The band
    // peaks at 1.05 - 0.45 = 0.6 and falls to about 0.85 at both ends.
    cairo_arc(cr, s * 0.5, s * 1.05, s * 0.45, kPi * 1.15, kPi * 1.85);
    setColor(cr, darker(c, 0.35));
    cairo_set_line_width(cr, s * 0.08);
    // The path is kept for a second, thinner stroke. Widths of 0.08 and 0.05 leave a dark edge of
    // 0.015 on each side of the band.
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    starPath(cr, s * 0.5, s * 0.4, s * 0.2, s * 0.09, 5);
    softFill(cr, c, s * 0.2, s * 0.6, s * 0.02);
    for (int side : {-1, 1}) {
        starPath(cr, s * (0.5 + side * 0.25), s * 0.55, s * 0.1, s * 0.045, 5);
        softFill(cr, c, s * 0.45, s * 0.65, s * 0.015);
    }
    circle(cr, s * 0.5, s * 0.42, s * 0.05, palette::kRose, s * 0.012);
}

void sunHat(cairo_t* cr, double s, Rgb c) {
    // The brim comes first, so the crown of the hat stands in front of its rear half. The crown's
    // flat base at 0.68 runs through the middle of the brim.
    ellipsePath(cr, s * 0.5, s * 0.68, s * 0.46, s * 0.16);
    softFill(cr, c, s * 0.52, s * 0.84, s * 0.03);
    cairo_move_to(cr, s * 0.24, s * 0.68);
    cairo_curve_to(cr, s * 0.24, s * 0.25, s * 0.76, s * 0.25, s * 0.76, s * 0.68);
    cairo_close_path(cr);
    softFill(cr, c, s * 0.3, s * 0.68, s * 0.03);
    roundedRectPath(cr, s * 0.25, s * 0.56, s * 0.5, s * 0.1, s * 0.04);
    softFill(cr, palette::kCoral, s * 0.56, s * 0.66, s * 0.015);
    cairo_save(cr);
    // flower draws from the corner of its own square, so this sets that corner and not the centre.
    // With a side of 0.26, the blossom's middle falls on 0.69, 0.60, at the right of the ribbon.
    cairo_translate(cr, s * 0.56, s * 0.47);
    flower(cr, s * 0.26, palette::kWhite, 5);
    cairo_restore(cr);
}

void beanie(cairo_t* cr, double s, Rgb c) {
    cairo_move_to(cr, s * 0.14, s * 0.72);
    cairo_curve_to(cr, s * 0.14, s * 0.2, s * 0.86, s * 0.2, s * 0.86, s * 0.72);
    cairo_close_path(cr);
    softFill(cr, c, s * 0.28, s * 0.72, s * 0.03);
    // The cuff starts at 0.66 and covers the flat lower edge of the dome at 0.72. It is also wider
    // than the dome by 0.04 on each side.
    roundedRectPath(cr, s * 0.1, s * 0.66, s * 0.8, s * 0.18, s * 0.08);
    softFill(cr, lighter(c, 0.35), s * 0.66, s * 0.84, s * 0.025);
    circle(cr, s * 0.5, s * 0.22, s * 0.1, palette::kWhite, s * 0.02);
}

void wreath(cairo_t* cr, double s, Rgb c) {
    cairo_arc(cr, s * 0.5, s * 0.9, s * 0.4, kPi * 1.1, kPi * 1.9);
    setColor(cr, darker(palette::kGrass, 0.2));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) {
        // The blossoms use the same centre and radius as the green arc above, so they sit on it.
        // The steps run from 1.15 to 1.85 times pi, with k = 2 at 1.5, the very top.
        const double a = kPi * (1.15 + 0.175 * k);
        const double x = s * 0.5 + std::cos(a) * s * 0.4, y = s * 0.9 + std::sin(a) * s * 0.4;
        // Odd positions take the given colour, so the five blossoms alternate and both ends are
        // white.
        const Rgb petal = k % 2 ? c : palette::kWhite;
        for (int p = 0; p < 5; ++p) {
            const double b = p * 2 * kPi / 5;
            circle(cr, x + std::cos(b) * s * 0.05, y + std::sin(b) * s * 0.05, s * 0.045, petal, s * 0.01);
        }
        circle(cr, x, y, s * 0.03, palette::kHoney, 0);
    }
}

void sticker(cairo_t* cr, double s, int kind) {
    // The remainder makes larger numbers start again, so 6 draws the same as 0. A remainder of 5,
    // or a negative one, ends in the default case.
    switch (kind % 6) {
        case 0:  // rosy cheeks
            for (int side : {-1, 1}) {
                ellipsePath(cr, s * (0.5 + side * 0.25), s * 0.5, s * 0.16, s * 0.11);
                cairo_set_source_rgba(cr, 0.96, 0.45, 0.55, 0.75);
                cairo_fill(cr);
            }
            break;
        case 1:
            heartClip(cr, s, palette::kCoral);
            break;
        case 2:
            starClip(cr, s, palette::kHoney);
            break;
        case 3: {  // rainbow
            const Rgb bands[] = {palette::kCoral, palette::kHoney, palette::kMint, palette::kSky};
            for (int i = 0; i < 4; ++i) {
                // From pi to 2 pi is the upper half of the circle, as y points down. The radii
                // shrink by 0.07 while the lines are 0.075 wide, so neighbouring bands overlap
                // slightly and leave no gap.
                cairo_arc(cr, s * 0.5, s * 0.75, s * (0.4 - 0.07 * i), kPi, 2 * kPi);
                setColor(cr, bands[i]);
                cairo_set_line_width(cr, s * 0.075);
                cairo_stroke(cr);
            }
            break;
        }
        case 4:  // a flower sticker
            flower(cr, s, palette::kLilac, 6);
            break;
        default:  // a painted moustache
            for (int side : {-1, 1}) {
                // Each half starts and ends near the middle and is closed separately, and side
                // mirrors it, as in bow.
                cairo_move_to(cr, s * 0.5, s * 0.5);
                cairo_curve_to(cr, s * (0.5 + side * 0.15), s * 0.3, s * (0.5 + side * 0.4), s * 0.4,
                               s * (0.5 + side * 0.42), s * 0.55);
                cairo_curve_to(cr, s * (0.5 + side * 0.3), s * 0.5, s * (0.5 + side * 0.15), s * 0.62,
                               s * 0.5, s * 0.55);
                cairo_close_path(cr);
                softFill(cr, palette::kCocoa, s * 0.3, s * 0.62, 0);
            }
            break;
    }
}

void garment(cairo_t* cr, double s, int kind, Rgb c) {
    // Wraps like the sticker choice: 3 draws the T-shirt again, and a remainder of 2 or a negative
    // one ends in the bow tie.
    switch (kind % 3) {
        case 0:  // a T-shirt
            // The shirt's outline is symmetric about x = 0.5, so a sleeve point such as 0.94, 0.3
            // has its partner at 0.06, 0.3. Move both together.
            cairo_move_to(cr, s * 0.32, s * 0.14);
            cairo_curve_to(cr, s * 0.4, s * 0.22, s * 0.6, s * 0.22, s * 0.68, s * 0.14);
            cairo_line_to(cr, s * 0.94, s * 0.3);
            cairo_line_to(cr, s * 0.84, s * 0.48);
            cairo_line_to(cr, s * 0.74, s * 0.42);
            cairo_line_to(cr, s * 0.74, s * 0.88);
            cairo_line_to(cr, s * 0.26, s * 0.88);
            cairo_line_to(cr, s * 0.26, s * 0.42);
            cairo_line_to(cr, s * 0.16, s * 0.48);
            cairo_line_to(cr, s * 0.06, s * 0.3);
            cairo_close_path(cr);
            softFill(cr, c, s * 0.14, s * 0.88, s * 0.03);
            starPath(cr, s * 0.5, s * 0.55, s * 0.13, s * 0.06, 5);
            softFill(cr, palette::kWhite, s * 0.42, s * 0.68, s * 0.012);
            break;
        case 1:  // a dress
            cairo_move_to(cr, s * 0.36, s * 0.1);
            cairo_line_to(cr, s * 0.64, s * 0.1);
            cairo_line_to(cr, s * 0.62, s * 0.4);
            cairo_curve_to(cr, s * 0.8, s * 0.6, s * 0.9, s * 0.8, s * 0.92, s * 0.9);
            cairo_curve_to(cr, s * 0.6, s * 0.96, s * 0.4, s * 0.96, s * 0.08, s * 0.9);
            cairo_curve_to(cr, s * 0.1, s * 0.8, s * 0.2, s * 0.6, s * 0.38, s * 0.4);
            cairo_close_path(cr);
            softFill(cr, c, s * 0.1, s * 0.95, s * 0.03);
            // The belt spans 0.36 to 0.44 and covers the corners at 0.4 where the bodice turns
            // into the skirt.
            roundedRectPath(cr, s * 0.34, s * 0.36, s * 0.32, s * 0.08, s * 0.04);
            softFill(cr, palette::kWhite, s * 0.36, s * 0.44, s * 0.012);
            for (int k = 0; k < 3; ++k)
                circle(cr, s * (0.32 + 0.18 * k), s * 0.75, s * 0.04, palette::kWhite, 0);
            break;
        default:  // a bow tie on a neck ribbon
            // The centre lies above the square, so only the lowest part of a large circle shows,
            // hanging like a ribbon and reaching 0.62 - 0.1 = 0.52 at the middle.
            cairo_arc(cr, s * 0.5, s * -0.1, s * 0.62, kPi * 0.22, kPi * 0.78);
            setColor(cr, darker(c, 0.4));
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke_preserve(cr);
            setColor(cr, c);
            cairo_set_line_width(cr, s * 0.065);
            cairo_stroke(cr);
            cairo_save(cr);
            // bow fills a square of its own, here 0.8 wide, so a shift of 0.1 centres it sideways.
            // Its middle lands at 0.22 + 0.4 = 0.62, over the ribbon's lowest part.
            cairo_translate(cr, s * 0.1, s * 0.22);
            bow(cr, s * 0.8, c);
            cairo_restore(cr);
            break;
    }
}

}  // namespace decorations

}  // namespace assets
