// Pictures the toolkit itself relies on: the lazy-sprite placeholder, the corner
// of the selection frame, the round brush the pens stamp, and the page dots.
#include <cmath>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool placeholder(Bytes& out) {
    Picture p(2, 2);  // fully transparent
    return p.toPng(out);
}

// The top-left corner of the frame: the corner point is the picture's centre
// (the frame sprites are centred on the node's corners) and the arms run right
// and down, into the node; the other three corners are this picture mirrored.
bool frameCorner(Bytes& out) {
    Picture p(64, 64);
    cairo_t* cr = p.cr();
    const double c = 32, end = 58;
    auto arm = [&](double width, Rgb colour) {
        cairo_move_to(cr, end, c);
        cairo_line_to(cr, c + 6, c);
        cairo_curve_to(cr, c, c, c, c, c, c + 6);
        cairo_line_to(cr, c, end);
        setColor(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    arm(14, palette::kWhite);
    arm(9, palette::kCoral);
    arm(3, lighter(palette::kCoral, 0.5));
    cairo_arc(cr, c, c, 7.5, 0, 2 * kPi);
    softFill(cr, palette::kHoney, c - 7.5, c + 7.5, 2);
    return p.toPng(out);
}

// A soft round dab, white so that the pen's colour tints it.
bool roundBrush(Bytes& out) {
    Picture p(8, 8);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(4, 4, 0, 4, 4, 4);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return p.toPng(out);
}

bool pageDot(Bytes& out, Rgb fill) {
    Picture p(24, 24);
    cairo_t* cr = p.cr();
    cairo_arc(cr, 12, 12, 9, 0, 2 * kPi);
    softFill(cr, fill, 3, 21, 2.0);
    return p.toPng(out);
}

}  // namespace

void addBasePictures(Pack& pack) {
    pack.add("base/none.png", placeholder);
    pack.add("base/frameleft.png", frameCorner);
    pack.add("pen/solid_8.png", roundBrush);
    pack.add("dotGray.png", [](Bytes& out) { return pageDot(out, palette::kGrey); });
    pack.add("dotWhite.png", [](Bytes& out) { return pageDot(out, palette::kWhite); });
}

}  // namespace assets
