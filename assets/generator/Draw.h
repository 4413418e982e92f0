// Drawing helpers for the pack's pictures, on cairo: one warm palette, soft
// outlines a shade darker than the fill, gentle top-lit gradients and a gloss,
// big rounded shapes. A Picture is an ARGB canvas that ends as PNG bytes.
#pragma once

#include <cairo.h>

#include <string>

#include "assets/generator/Pack.h"

namespace assets {

struct Rgb {
    double r, g, b;
};

namespace palette {
constexpr Rgb kCream{1.00, 0.96, 0.86};
constexpr Rgb kPeach{1.00, 0.80, 0.64};
constexpr Rgb kCoral{0.96, 0.49, 0.42};
constexpr Rgb kRose{0.95, 0.56, 0.68};
constexpr Rgb kHoney{1.00, 0.76, 0.30};
constexpr Rgb kMint{0.50, 0.82, 0.62};
constexpr Rgb kSky{0.47, 0.74, 0.93};
constexpr Rgb kLilac{0.70, 0.58, 0.88};
constexpr Rgb kCocoa{0.42, 0.27, 0.20};  // outlines and dark details
constexpr Rgb kWhite{1.0, 1.0, 1.0};
constexpr Rgb kGrey{0.62, 0.60, 0.60};
constexpr Rgb kGrass{0.45, 0.74, 0.34};
}  // namespace palette

Rgb mixRgb(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) {
    return mixRgb(c, palette::kWhite, t);
}
inline Rgb darker(Rgb c, double t) {
    return mixRgb(c, Rgb{0.25, 0.13, 0.08}, t);
}

class Picture {
public:
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool toPng(Bytes& out);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they only build the path).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a top-lit gradient of fill and strokes it with a
// soft darker outline; the path is consumed. top/bottom bound the gradient.
void softFill(cairo_t* cr, Rgb fill, double top, double bottom, double lineWidth);
// A translucent gloss over the upper part of a shape's bounds.
void gloss(cairo_t* cr, double x, double y, double w, double h);
// A soft shadow blob under an object.
void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry);

// A round button: shadow, coloured disc, outline and gloss; leaves the centre to the icon.
void roundBadge(cairo_t* cr, double cx, double cy, double radius, Rgb fill);
// Fills and outlines the current path as a white icon with a cocoa rim.
void iconFill(cairo_t* cr, double lineWidth, Rgb fill = palette::kWhite);

// Centred bold text with a soft outline (Liberation Sans, which the build machines carry).
void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                  Rgb outline, double outlineWidth);

}  // namespace assets

namespace assets {

// A white puffy cloud filling a w × h box.
void cloud(cairo_t* cr, double w, double h);

// A dialog panel: cream card with a coral rim and a stitched inner border.
void panel(cairo_t* cr, double x, double y, double w, double h, Rgb rim = palette::kCoral);

}  // namespace assets
