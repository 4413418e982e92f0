// The title scene's pictures: the play button and its pulsing arrow, the grassy
// strip along the bottom, the corner buttons and the small title mark that also
// signs the photos.
#include <cmath>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Icons.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plate behind the arrow; the arrow (playTop) is centred on it.
bool playPlate(Bytes& out) {
    Picture p(234, 190);
    cairo_t* cr = p.cr();
    dropShadow(cr, 117, 104, 112, 86);
    roundedRectPath(cr, 10, 8, 214, 168, 70);
    softFill(cr, palette::kCoral, 8, 176, 6);
    roundedRectPath(cr, 24, 20, 186, 144, 60);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    gloss(cr, 20, 8, 194, 168);
    return p.toPng(out);
}

bool playArrow(Bytes& out) {
    Picture p(56, 68);
    icons::play(p.cr(), 30, 34, 64);
    return p.toPng(out);
}

// Rolling grass with a few flowers, 768 wide, transparent above the hills.
bool bottomStrip(Bytes& out) {
    const int w = 768, h = 200;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    // Each hill's outline runs only along its top: the sides and the bottom lie
    // outside the picture, so no dark line shows along the screen's edges.
    constexpr double kOutside = 12;
    auto hill = [&](double base, double amp, double phase, Rgb colour) {
        cairo_move_to(cr, -kOutside, h + kOutside);
        for (int x = -8; x <= w + 8; x += 8) {
            cairo_line_to(cr, x,
                          base - amp * std::sin(x / 130.0 + phase) - amp * 0.4 * std::sin(x / 47.0 + phase));
        }
        cairo_line_to(cr, w + kOutside, h + kOutside);
        cairo_close_path(cr);
        softFill(cr, colour, base - amp, h, 4);
    };
    hill(90, 26, 0.5, lighter(palette::kGrass, 0.25));
    hill(130, 18, 2.1, palette::kGrass);
    const Rgb petals[] = {palette::kRose, palette::kHoney, palette::kWhite, palette::kLilac};
    for (int i = 0; i < 9; ++i) {
        const double x = 40 + i * 86 + 20 * std::sin(i * 1.7), y = 150 + 22 * std::sin(i * 2.3);
        cairo_move_to(cr, x, y + 24);
        cairo_line_to(cr, x, y);
        setColor(cr, darker(palette::kGrass, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * kPi / 5;
            cairo_arc(cr, x + 7 * std::cos(a), y + 7 * std::sin(a), 5.5, 0, 2 * kPi);
            softFill(cr, petals[i % 4], y - 12, y + 12, 1.5);
        }
        cairo_arc(cr, x, y, 4.5, 0, 2 * kPi);
        softFill(cr, palette::kHoney, y - 5, y + 5, 1.5);
    }
    return p.toPng(out);
}

// 66 points wide at most: the award button sits 90 points from the information
// button's left edge, so the two keep a gap and their touch areas never overlap.
constexpr int kCornerButtonSize = 66;

bool cornerButton(Bytes& out, Rgb colour, IconFn icon) {
    Picture p(kCornerButtonSize, kCornerButtonSize);
    const double c = kCornerButtonSize / 2.0;
    roundBadge(p.cr(), c, c - 0.5, c - 2, colour);
    icon(p.cr(), c, c - 0.5, 35);
    return p.toPng(out);
}

// The game's name on a ribbon of paw prints.
bool titleMark(Bytes& out) {
    Picture p(300, 96);
    cairo_t* cr = p.cr();
    roundedRectPath(cr, 6, 14, 288, 70, 35);
    softFill(cr, palette::kHoney, 14, 84, 4);
    outlinedText(cr, "Velmora", 150, 49, 46, palette::kWhite, palette::kCoral, 4);
    for (int side : {-1, 1}) {
        const double x = 150 + side * 126, y = 49;
        cairo_arc(cr, x, y + 4, 7, 0, 2 * kPi);
        setColor(cr, palette::kCoral);
        cairo_fill(cr);
        for (int k = -1; k <= 1; ++k) {
            cairo_arc(cr, x + k * 6.5, y - 7 + std::abs(k) * 2.5, 3.2, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    return p.toPng(out);
}

}  // namespace

void addWelcomePictures(Pack& pack) {
    pack.add("welcome/play.png", playPlate);
    pack.add("welcome/playTop.png", playArrow);
    pack.add("welcome/bottom.png", bottomStrip);
    pack.add("welcome/info.png", [](Bytes& out) { return cornerButton(out, palette::kSky, icons::info); });
    pack.add("welcome/award.png",
             [](Bytes& out) { return cornerButton(out, palette::kLilac, icons::medal); });
    pack.add("welcome/music_on.png",
             [](Bytes& out) { return cornerButton(out, palette::kMint, icons::note); });
    pack.add("welcome/music_off.png",
             [](Bytes& out) { return cornerButton(out, palette::kGrey, icons::noteMuted); });
    pack.add("welcome/titleSmall.png", titleMark);
}

}  // namespace assets
