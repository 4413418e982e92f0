// The salon room: the background wall with its window (two sub-sprites, so the
// tilt parallax can move them apart), the chair the pet sits on with the body
// placeholder and the touch rectangle, the toolbar's base, and the shampoo bubble.
#include <cmath>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Layout.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Larger than the design area, so the parallax never shows an edge.
bool wall(Bytes& out) {
    // 132 wider and 76 taller than the 768 × 1024 contentSize in bgLayout.
    const int w = 900, h = 1100;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    setColor(cr, lighter(palette::kPeach, 0.35));
    cairo_paint(cr);
    // Stripes 28 wide with gaps of 32, down to y 770 where the rail begins. They form one path and
    // are filled together.
    for (int x = 0; x < w; x += 60) {
        cairo_rectangle(cr, x, 0, 28, h * 0.7);
    }
    setColor(cr, lighter(palette::kPeach, 0.55));
    cairo_fill(cr);
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 16; ++col) {
            // Even rows start at x 44, the middle of the gap between two stripes; odd rows move by
            // half a step to 74, the middle of a stripe. The last row lies at y 810, below the
            // wall, so the rail and floor have to be painted after the hearts.
            heartPath(cr, col * 60 + 44 + (row % 2) * 30, row * 70 + 40, 14);
        }
    }
    setColor(cr, lighter(palette::kRose, 0.5), 0.7);
    cairo_fill(cr);
    // Skirting rail and a warm wooden floor.
    cairo_rectangle(cr, 0, h * 0.7, w, 22);
    softFill(cr, palette::kCoral, h * 0.7, h * 0.7 + 22, 0);
    // Runs to y 1122, past the bottom edge, where the surface cuts it off.
    cairo_rectangle(cr, 0, h * 0.7 + 22, w, h * 0.3);
    softFill(cr, Rgb{0.86, 0.64, 0.44}, h * 0.7, h, 0);
    setColor(cr, Rgb{0.72, 0.50, 0.34}, 0.6);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 6; ++i) {
        // Board lines from y 830 to 1090 in steps of 52, so all six stay inside the picture.
        const double y = h * 0.7 + 60 + i * 52;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    return p.toPng(out);
}

bool window(Bytes& out) {
    const int w = 300, h = 360;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    roundedRectPath(cr, 10, 10, w - 20, h - 20, 120);
    softFill(cr, palette::kWhite, 10, h - 10, 6);
    // The glass is inset 32 against 10 for the frame, which leaves a white border 22 wide.
    roundedRectPath(cr, 32, 32, w - 64, h - 64, 100);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 32, 0, h - 32);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.80, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.95, 1.0);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // Cairo holds its own reference to the current source, so the pattern can be released here.
    cairo_pattern_destroy(sky);
    cairo_arc(cr, 200, 110, 34, 0, 2 * kPi);
    softFill(cr, palette::kHoney, 76, 144, 0);
    // Three overlapping puffs, the middle one 12 higher. Filling them as one path keeps the 0.95
    // opacity even where they overlap.
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, 90 + k * 28, 200 - (k == 1 ? 12 : 0), 26, 0, 2 * kPi);
    }
    setColor(cr, palette::kWhite, 0.95);
    cairo_fill(cr);
    // The bars come last so they cross in front of the sun and cloud. The horizontal one sits at y
    // 200, 20 below the middle.
    cairo_move_to(cr, w / 2.0, 32);
    cairo_line_to(cr, w / 2.0, h - 32);
    cairo_move_to(cr, 32, h / 2.0 + 20);
    cairo_line_to(cr, w - 32, h / 2.0 + 20);
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    return p.toPng(out);
}

bool bgLayout(Bytes& out) {
    platform::ValueDict subs;
    // 384, 512 is the middle of the contentSize. The picture paths here must match the names
    // registered in addSalon.
    subs.set("bg", spriteEntry("haircut/bg.png", 0, 384, 512));
    subs.set("window", spriteEntry("haircut/window.png", 1, 580, 760));
    platform::ValueDict root;
    root.set("contentSize", pairText(768, 1024));
    root.set("subSprite", subs);
    return writePlist(root, out);
}

// The salon chair: a round cushioned seat with a high back, seen from the front.
bool sofa(Bytes& out) {
    const int w = 560, h = 420;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    // Painted from back to front: shadow, high back, its cushion, arms, seat, then buttons.
    // Changing the order changes what covers what.
    dropShadow(cr, w / 2.0, h - 30, 250, 28);
    roundedRectPath(cr, 70, 20, w - 140, 300, 120);
    softFill(cr, palette::kLilac, 20, 320, 6);
    roundedRectPath(cr, 110, 56, w - 220, 230, 90);
    softFill(cr, lighter(palette::kLilac, 0.25), 56, 286, 3);
    for (int side : {-1, 1}) {
        // The arms span x 20 to 110 and 450 to 540, mirrored about the middle at 280. The seat
        // spans 100 to 460, so it overlaps each arm by 10 and leaves no gap.
        roundedRectPath(cr, w / 2.0 + side * 215 - 45, 180, 90, 190, 45);
        softFill(cr, palette::kLilac, 180, 370, 6);
    }
    roundedRectPath(cr, 100, 270, w - 200, 110, 50);
    softFill(cr, lighter(palette::kLilac, 0.15), 270, 380, 6);
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, 200 + k * 80, 150, 8, 0, 2 * kPi);
        softFill(cr, palette::kHoney, 142, 158, 2);
    }
    return p.toPng(out);
}

// The pet's skeleton replaces "body"; it stands on the seat.
bool modelLayout(Bytes& out) {
    platform::ValueDict subs;
    subs.set("sofa", spriteEntry("haircut/sofa.png", 0, 384, 330));
    subs.set("body", spriteEntry("", 1, 384, 250));
    platform::ValueDict rects;
    // Centred across the layout, as 134 + 500 / 2 = 384, and it contains the body's position at
    // 384, 250.
    rects.set("rect_touch", rectEntry(0, 134, 160, 500, 700));
    platform::ValueDict root;
    root.set("contentSize", pairText(768, 1024));
    root.set("subSprite", subs);
    root.set("rects", rects);
    return writePlist(root, out);
}

// The shelf the toolbar pages rest on.
bool toolbarBase(Bytes& out) {
    const int w = 768, h = 170;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    // Wider and taller than the picture on purpose: the bottom corners begin at y 178, below the
    // edge at 170, and the top ones are almost wholly cut off at the sides, so the shelf seems to
    // run on past the screen.
    roundedRectPath(cr, -30, 8, w + 60, h + 40, 40);
    softFill(cr, palette::kCream, 8, h, 5);
    roundedRectPath(cr, -30, 8, w + 60, 26, 13);
    softFill(cr, palette::kCoral, 8, 34, 3);
    for (int x = 20; x < w; x += 48) {
        // cairo_arc joins each dot to the one before with a line. These lines all lie on y 21 and
        // enclose no area, so the fill shows dots alone; a stroke would show the lines too.
        cairo_arc(cr, x, 21, 4, 0, 2 * kPi);
    }
    setColor(cr, palette::kWhite, 0.8);
    cairo_fill(cr);
    return p.toPng(out);
}

bool bubble(Bytes& out) {
    Picture p(48, 48);
    cairo_t* cr = p.cr();
    // The inner circle is off centre, up and to the left, so the bright spot looks like reflected
    // light. Opacity falls from 0.85 to 0.35 and rises to 0.7 at the rim, which keeps the middle
    // see-through.
    cairo_pattern_t* g = cairo_pattern_create_radial(20, 18, 2, 24, 24, 22);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.85, 0.93, 1.0, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.70, 0.85, 1.0, 0.7);
    cairo_arc(cr, 24, 24, 21, 0, 2 * kPi);
    cairo_set_source(cr, g);
    // Keeps the circle as the current path for the outline below. Radius 21 plus half the line
    // width makes 22, the gradient's outer radius, and leaves 2 pixels free on each side.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0.55, 0.72, 0.92, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 17, 16, 5, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return p.toPng(out);
}

}  // namespace

void addSalon(Pack& pack) {
    // The two layouts refer to the pictures by these paths, so a rename has to be made in both
    // places.
    pack.add("haircut/bg.plist", bgLayout);
    pack.add("haircut/bg.png", wall);
    pack.add("haircut/window.png", window);
    pack.add("haircut/model.plist", modelLayout);
    pack.add("haircut/sofa.png", sofa);
    pack.add("haircut/bottom.png", toolbarBase);
    pack.add("haircut/bubble.png", bubble);
}

}  // namespace assets
