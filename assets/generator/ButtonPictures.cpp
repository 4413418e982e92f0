// The scene menus' buttons: round coloured badges with a white pictogram, the
// pressed ("_selected") pictures of the photo's sharing buttons, and the menu
// button's "_opened" face; the photo's frame and the camera flash.
#include <string>
#include <vector>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Icons.h"

namespace assets {

namespace {

struct Button {
    const char* name;  // without ".png"
    int size;
    Rgb colour;
    IconFn icon;
    bool pressedPicture;  // the code swaps in name + "_selected.png" while pressed
};

// Pressed buttons sit a little lower and darker, so a tap is visible under the finger.
bool drawButton(const Button& b, bool pressed, Bytes& out) {
    Picture p(b.size, b.size);
    cairo_t* cr = p.cr();
    const double c = b.size / 2.0;
    const double r = b.size * 0.46;
    const double dy = pressed ? b.size * 0.02 : 0.0;
    roundBadge(cr, c, c + dy - b.size * 0.02, r, pressed ? darker(b.colour, 0.18) : b.colour);
    b.icon(cr, c, c + dy - b.size * 0.02, b.size * 0.52);
    return p.toPng(out);
}

const std::vector<Button>& buttons() {
    static const std::vector<Button> list = {
        {"button/menu", 96, palette::kHoney, icons::menuBars, false},
        {"button/menu_opened", 96, palette::kCoral, icons::cross, false},
        {"button/home", 96, palette::kCoral, icons::house, false},
        {"button/music_def_on", 96, palette::kSky, icons::note, false},
        {"button/music_def_off", 96, palette::kGrey, icons::noteMuted, false},
        {"button/camera", 96, palette::kMint, icons::camera, false},
        {"button/award", 96, palette::kLilac, icons::medal, false},
        {"button/rate", 96, palette::kHoney, icons::star, false},
        {"button/moregame", 96, palette::kRose, icons::gameGrid, false},
        {"button/next", 110, palette::kMint, icons::arrowRight, false},
        {"button/back", 110, palette::kMint, icons::arrowLeft, false},
        {"button/snapshot/close", 96, palette::kCoral, icons::cross, false},
        {"button/snapshot/facebook", 128, palette::kSky, icons::share, true},
        {"button/snapshot/contest", 128, palette::kHoney, icons::trophy, true},
        {"button/snapshot/email", 128, palette::kRose, icons::envelope, true},
        {"button/snapshot/photos", 128, palette::kMint, icons::photo, true},
        {"show/changeBg", 110, palette::kLilac, icons::changeScene, false},
    };
    return list;
}

// The card the photo is shown on. The snapshot layer stretches it to the photo's
// shape, so it is plain enough to stretch: a cream card with a soft coral rim.
bool photoFrame(Bytes& out) {
    const int w = 768, h = 1024;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    roundedRectPath(cr, 6, 6, w - 12, h - 12, 48);
    softFill(cr, palette::kCoral, 6, h - 6, 6);
    roundedRectPath(cr, 26, 26, w - 52, h - 52, 34);
    softFill(cr, palette::kCream, 26, h - 26, 0);
    roundedRectPath(cr, 40, 40, w - 80, h - 80, 26);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, lighter(palette::kCoral, 0.45));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return p.toPng(out);
}

// The camera flash: a soft white burst the layer shows five times enlarged.
bool flash(Bytes& out) {
    Picture p(256, 256);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(128, 128, 0, 128, 128, 128);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 0.96, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.9, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return p.toPng(out);
}

}  // namespace

void addButtonPictures(Pack& pack) {
    pack.add("snapshotBg.png", photoFrame);
    pack.add("snapshotEffect.png", flash);
    for (const Button& b : buttons()) {
        const Button* button = &b;
        pack.add(std::string(b.name) + ".png",
                 [button](Bytes& out) { return drawButton(*button, false, out); });
        if (b.pressedPicture) {
            pack.add(std::string(b.name) + "_selected.png",
                     [button](Bytes& out) { return drawButton(*button, true, out); });
        }
    }
}

}  // namespace assets
