/*
 * Symbols are built from fractions of one size around a centre point, so they scale as a whole.
 * Closed shapes are painted by iconFill and open lines by band; both consume the current path, so
 * a symbol expects no pending path on entry and leaves none behind. Parts are painted back to
 * front, with later ones hiding the ends and joints of earlier ones. Some symbols are built from
 * others: noteMuted draws note, arrowLeft mirrors arrowRight, and changeScene frames photo.
 */
#include "assets/generator/Icons.h"

#include <cmath>

#include "assets/generator/Draw.h"

namespace assets {
namespace icons {

namespace {

constexpr double kPi = 3.14159265358979323846;

double rim(double size) {
    // The floor takes over below a size of about 33, so small icons keep a visible outline: size
    // 100 gives 4.5, while size 20 gives 1.5 instead of 0.9.
    return std::max(1.5, size * 0.045);
}

// A thick rounded stroke drawn as a white band with a cocoa rim.
void band(cairo_t* cr, double width, double size) {
    // Saves the caller's colour and line width. The path is not part of the saved state, so it
    // stays consumed after the restore.
    cairo_save(cr);
    setColor(cr, palette::kCocoa, 0.85);
    // The cocoa line goes down first and the narrower white one covers its middle. With size 100
    // and width 13 they are 22 and 13 wide, leaving 4.5 of rim on either side.
    cairo_set_line_width(cr, width + rim(size) * 2);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void menuBars(cairo_t* cr, double cx, double cy, double size) {
    // The bars gather in one path and are stroked together. At size 100 they lie 25 apart and are
    // 22 wide with the rim, so a gap of only 3 remains; a thicker band would make the rims touch.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx - size * 0.3, cy + i * size * 0.25);
        cairo_line_to(cr, cx + size * 0.3, cy + i * size * 0.25);
    }
    band(cr, size * 0.13, size);
}

void cross(cairo_t* cr, double cx, double cy, double size) {
    const double d = size * 0.27;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    // Both diagonals share one path so that both rims are down before any white. Two separate
    // bands would draw the second rim across the first arm.
    band(cr, size * 0.15, size);
}

void house(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    // The outline runs clockwise from the roof's peak, with the eaves reaching 0.8 s and the walls
    // set in at 0.55 s.
    cairo_move_to(cr, cx, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.8, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.55, cy + s * 0.7);
    cairo_line_to(cr, cx - s * 0.55, cy + s * 0.7);
    cairo_line_to(cr, cx - s * 0.55, cy - s * 0.05);
    cairo_line_to(cr, cx - s * 0.8, cy - s * 0.05);
    cairo_close_path(cr);
    iconFill(cr, rim(size));
    // The door ends at 0.2 + 0.5 = 0.7 s, exactly on the base of the walls; keep the two in step.
    roundedRectPath(cr, cx - s * 0.16, cy + s * 0.2, s * 0.32, s * 0.5, s * 0.1);
    iconFill(cr, rim(size) * 0.8, palette::kCoral);
}

void note(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    // Two heads joined by a beam.
    cairo_move_to(cr, cx - s * 0.32, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.32, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.48, cy - s * 0.65);
    cairo_line_to(cr, cx + s * 0.48, cy + s * 0.3);
    // The stems and the beam are first one thin path; the beam is then stroked again, thicker, on
    // top.
    band(cr, size * 0.08, size);
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.48, cy - s * 0.65);
    band(cr, size * 0.14, size);
    for (double hx : {cx - s * 0.48, cx + s * 0.32}) {
        // The left stem ends lower than the right one, so the heads differ in height too: either
        // sits 0.05 s below its own stem's end and 0.16 s to its left.
        const double hy = hx < cx ? cy + s * 0.5 : cy + s * 0.35;
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, s * 0.24, s * 0.18);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restoring before painting keeps the tilted ellipse but not the scale, which would
        // otherwise shrink and flatten the outline's pen.
        cairo_restore(cr);
        iconFill(cr, rim(size));
    }
}

void noteMuted(cairo_t* cr, double cx, double cy, double size) {
    // The note is drawn slightly smaller so that the slash stands clear of it.
    note(cr, cx, cy, size * 0.9);
    const double d = size * 0.38;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_save(cr);
    setColor(cr, palette::kWhite);
    // A white halo separates the coral slash from the note: at size 100 it is 16 wide under 9,
    // showing 3.5 on either side.
    cairo_set_line_width(cr, size * 0.16);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kCoral);
    cairo_set_line_width(cr, size * 0.09);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void camera(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    // The hump goes first because it reaches down to -0.32 s while the body starts at -0.45 s, so
    // the body hides its lower edge.
    roundedRectPath(cr, cx - s * 0.3, cy - s * 0.62, s * 0.6, s * 0.3, s * 0.08);
    iconFill(cr, rim(size));
    roundedRectPath(cr, cx - s * 0.85, cy - s * 0.45, s * 1.7, s * 1.1, s * 0.22);
    iconFill(cr, rim(size));
    cairo_arc(cr, cx, cy + s * 0.08, s * 0.36, 0, 2 * kPi);
    iconFill(cr, rim(size), palette::kSky);
    // A glint up and left of the lens centre, filled without a rim so that it reads as light.
    cairo_arc(cr, cx - s * 0.1, cy - s * 0.02, s * 0.1, 0, 2 * kPi);
    setColor(cr, palette::kWhite, 0.8);
    cairo_fill(cr);
}

void medal(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    for (int side : {-1, 1}) {
        // side mirrors the ribbon about cx. Its upper corners lie within the disc painted next, so
        // the two tails seem to come from behind it.
        cairo_move_to(cr, cx + side * s * 0.1, cy);
        cairo_line_to(cr, cx + side * s * 0.5, cy + s * 0.85);
        cairo_line_to(cr, cx + side * s * 0.2, cy + s * 0.7);
        cairo_line_to(cr, cx + side * s * 0.05, cy + s * 0.9);
        cairo_line_to(cr, cx - side * s * 0.2, cy + s * 0.1);
        cairo_close_path(cr);
        iconFill(cr, rim(size), palette::kCoral);
    }
    cairo_arc(cr, cx, cy - s * 0.2, s * 0.55, 0, 2 * kPi);
    iconFill(cr, rim(size), palette::kHoney);
    starPath(cr, cx, cy - s * 0.2, s * 0.36, s * 0.16, 5);
    // Small details take a thinner rim so that the outline does not swallow them.
    iconFill(cr, rim(size) * 0.6);
}

void star(cairo_t* cr, double cx, double cy, double size) {
    // A five-pointed star reaches further up than down from its centre, so it is shifted down: at
    // size 100 the top lies 42 above cy and the lower points about 39 below.
    starPath(cr, cx, cy + size * 0.03, size * 0.45, size * 0.2, 5);
    iconFill(cr, rim(size));
}

void gameGrid(cairo_t* cr, double cx, double cy, double size) {
    const Rgb colours[] = {palette::kHoney, palette::kSky, palette::kMint, palette::kCoral};
    const double cell = size * 0.34, gap = size * 0.06;
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row. At size 100 the cells start at -37 and 3 and
        // are 34 wide, so the grid spans -37 to 37 with a gap of 6.
        const double x = cx + (i % 2 ? gap / 2 : -gap / 2 - cell);
        const double y = cy + (i / 2 ? gap / 2 : -gap / 2 - cell);
        roundedRectPath(cr, x, y, cell, cell, cell * 0.3);
        iconFill(cr, rim(size), lighter(colours[i], 0.5));
    }
}

void arrowRight(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    // Runs from the tail along the upper edge to the tip and back, symmetric about cy.
    cairo_move_to(cr, cx - s * 0.7, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.62);
    cairo_line_to(cr, cx + s * 0.75, cy);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.62);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.7, cy + s * 0.22);
    cairo_close_path(cr);
    iconFill(cr, rim(size));
}

void arrowLeft(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    // The origin must move to the centre before the flip, so that the mirror axis is cx; flipping
    // first would send the arrow elsewhere. The scale keeps its magnitude, so the rim width is
    // unchanged.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, -1, 1);
    arrowRight(cr, 0, 0, size);
    cairo_restore(cr);
}

void share(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    const double pts[3][2] = {
        {cx + s * 0.45, cy - s * 0.5}, {cx - s * 0.45, cy}, {cx + s * 0.45, cy + s * 0.5}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    // The links are painted before the discs, which then cover their ends and the bend at the
    // left.
    band(cr, size * 0.08, size);
    for (const auto& p : pts) {
        cairo_arc(cr, p[0], p[1], s * 0.24, 0, 2 * kPi);
        iconFill(cr, rim(size));
    }
}

void trophy(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    // Handles first, so the cup covers their inner ends.
    for (int side : {-1, 1}) {
        // The ring's inner part, from 0.28 s outwards, lies behind the cup, so only the outer part
        // shows as a handle.
        cairo_arc(cr, cx + side * s * 0.5, cy - s * 0.3, s * 0.22, 0, 2 * kPi);
        band(cr, size * 0.06, size);
    }
    cairo_move_to(cr, cx - s * 0.55, cy - s * 0.65);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.65);
    // The side curves in to a stem 0.2 s wide, and the second curve mirrors it back up to the rim.
    cairo_curve_to(cr, cx + s * 0.55, cy, cx + s * 0.25, cy + s * 0.15, cx + s * 0.1, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.15, cx - s * 0.55, cy, cx - s * 0.55, cy - s * 0.65);
    cairo_close_path(cr);
    iconFill(cr, rim(size), palette::kHoney);
    // The foot starts at 0.45 s, where the stem ends, and hides the stem's lower outline.
    roundedRectPath(cr, cx - s * 0.4, cy + s * 0.45, s * 0.8, s * 0.25, s * 0.08);
    iconFill(cr, rim(size));
    starPath(cr, cx, cy - s * 0.3, s * 0.2, s * 0.09, 5);
    iconFill(cr, rim(size) * 0.5);
}

void envelope(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    roundedRectPath(cr, cx - s * 0.75, cy - s * 0.5, s * 1.5, s * 1.0, s * 0.12);
    iconFill(cr, rim(size));
    cairo_move_to(cr, cx - s * 0.68, cy - s * 0.42);
    cairo_line_to(cr, cx, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.68, cy - s * 0.42);
    // The flap is an open line, so it is only stroked; iconFill would close and fill it as a
    // triangle.
    setColor(cr, palette::kCocoa, 0.85);
    cairo_set_line_width(cr, rim(size));
    cairo_stroke(cr);
    // The heart acts as the seal: its notch falls about 0.14 s below the centre, just under the
    // flap's fold at 0.12 s.
    heartPath(cr, cx, cy + s * 0.22, s * 0.34);
    iconFill(cr, rim(size) * 0.5, palette::kCoral);
}

void photo(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    roundedRectPath(cr, cx - s * 0.75, cy - s * 0.6, s * 1.5, s * 1.2, s * 0.12);
    iconFill(cr, rim(size));
    // Two peaks with a valley between them, standing on a line inside the frame. The sun's lower
    // edge, at -0.17 s, stays above the right peak at -0.1 s.
    cairo_move_to(cr, cx - s * 0.6, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.6, cy + s * 0.45);
    cairo_close_path(cr);
    iconFill(cr, rim(size) * 0.6, palette::kMint);
    cairo_arc(cr, cx + s * 0.35, cy - s * 0.3, s * 0.13, 0, 2 * kPi);
    iconFill(cr, rim(size) * 0.6, palette::kHoney);
}

void changeScene(cairo_t* cr, double cx, double cy, double size) {
    // Two circling arrows around a little picture.
    const double s = size / 2;
    // At this scale the frame's corners reach about 0.53 s from the centre, inside the ring of
    // arrows at 0.78 s.
    photo(cr, cx, cy, size * 0.55);
    for (int k = 0; k < 2; ++k) {
        // Each arc is a half turn shortened by 0.35 radians at both ends: the first runs from 0.35
        // to about 2.79, the second from 3.49 to 5.93. The gaps between them leave room for the
        // arrowheads.
        const double a0 = k * kPi + 0.35, a1 = a0 + kPi - 0.7;
        cairo_arc(cr, cx, cy, s * 0.78, a0, a1);
        band(cr, size * 0.07, size);
        const double hx = cx + s * 0.78 * std::cos(a1), hy = cy + s * 0.78 * std::sin(a1);
        const double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
        const double nx = std::cos(a1), ny = std::sin(a1);
        // The head points along the tangent, its tip 0.22 s past the arc's end and its base 0.18 s
        // to either side along the radius. Painted after the band, it covers the round cap.
        cairo_move_to(cr, hx + tx * s * 0.22, hy + ty * s * 0.22);
        cairo_line_to(cr, hx + nx * s * 0.18, hy + ny * s * 0.18);
        cairo_line_to(cr, hx - nx * s * 0.18, hy - ny * s * 0.18);
        cairo_close_path(cr);
        iconFill(cr, rim(size) * 0.7);
    }
}

void info(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_arc(cr, cx, cy - s * 0.5, s * 0.14, 0, 2 * kPi);
    iconFill(cr, rim(size));
    // Dot and bar together span -0.64 s to 0.65 s, which keeps the letter centred; changing one
    // length shifts that balance.
    roundedRectPath(cr, cx - s * 0.13, cy - s * 0.2, s * 0.26, s * 0.85, s * 0.1);
    iconFill(cr, rim(size));
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    // Drawn at 0.78 of the size and moved down a little: size 100 puts the lower tip about 39
    // below cy.
    heartPath(cr, cx, cy + size * 0.04, size * 0.78);
    iconFill(cr, rim(size));
}

void play(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.7);
    // The corners are rounded by curves in the path itself, far more than the round line join
    // would give, so the white fill is rounded as well. The lower half mirrors the upper, and
    // closing the path draws the left side.
    cairo_curve_to(cr, cx - s * 0.45, cy - s * 0.8, cx - s * 0.35, cy - s * 0.85, cx - s * 0.25,
                   cy - s * 0.78);
    cairo_line_to(cr, cx + s * 0.7, cy - s * 0.1);
    cairo_curve_to(cr, cx + s * 0.8, cy - s * 0.03, cx + s * 0.8, cy + s * 0.03, cx + s * 0.7, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.78);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.85, cx - s * 0.45, cy + s * 0.8, cx - s * 0.45,
                   cy + s * 0.7);
    cairo_close_path(cr);
    iconFill(cr, rim(size));
}

}  // namespace icons
}  // namespace assets
