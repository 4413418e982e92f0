// The toolkit's dialogs: the parental gate (panel, the number as a word, a bird that
// flaps when tapped, close button) and the title scene's information dialog, each
// a sprite layout over its panel picture.
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Icons.h"
#include "assets/generator/Layout.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool closeButton(Bytes& out) {
    Picture p(84, 84);
    roundBadge(p.cr(), 42, 41, 40, palette::kCoral);
    icons::cross(p.cr(), 42, 41, 44);
    return p.toPng(out);
}

bool gatePanel(Bytes& out) {
    Picture p(520, 380);
    cairo_t* cr = p.cr();
    panel(cr, 0, 0, 520, 380);
    outlinedText(cr, "For grown-ups", 260, 70, 36, palette::kCoral, palette::kWhite, 3);
    outlinedText(cr, "Tap the bird this many times", 260, 114, 25, palette::kCocoa, palette::kCream, 1);
    return p.toPng(out);
}

// The number the grown-up must count, written out as a word: a child who knows the
// digits but cannot read yet does not pass by counting along. Wider than a digit's
// badge, centred on the same spot of the layout.
bool gateNumber(int n, Bytes& out) {
    static const char* const kWords[] = {"two", "three", "four"};
    if (n < 2 || n > 4) return false;
    Picture p(200, 110);
    cairo_t* cr = p.cr();
    dropShadow(cr, 100, 62, 94, 44);
    roundedRectPath(cr, 4, 6, 192, 98, 40);
    softFill(cr, palette::kHoney, 6, 104, 4);
    outlinedText(cr, kWords[n - 2], 100, 55, 52, palette::kWhite, palette::kCocoa, 3);
    return p.toPng(out);
}

// Frame 1 is the bird at rest; 2–4 flap the wing up and open the beak.
bool gateBird(int frame, Bytes& out) {
    static const double wingAngle[] = {0.2, -0.5, -1.0, -0.4};
    static const double bob[] = {0, -4, -7, -3};
    Picture p(160, 140);
    cairo_t* cr = p.cr();
    const double cx = 76, cy = 78 + bob[frame - 1];
    dropShadow(cr, 78, 128, 48, 8);
    // Tail.
    cairo_move_to(cr, cx - 44, cy + 6);
    cairo_line_to(cr, cx - 72, cy - 10);
    cairo_line_to(cr, cx - 66, cy + 22);
    cairo_close_path(cr);
    softFill(cr, darker(palette::kSky, 0.15), cy - 10, cy + 22, 3);
    // Body and belly.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 50, 44);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    softFill(cr, palette::kSky, cy - 44, cy + 44, 4);
    cairo_save(cr);
    cairo_translate(cr, cx + 10, cy + 16);
    cairo_scale(cr, 30, 22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    softFill(cr, palette::kCream, cy, cy + 38, 0);
    // Wing, hinged at the shoulder.
    cairo_save(cr);
    cairo_translate(cr, cx - 8, cy - 2);
    cairo_rotate(cr, wingAngle[frame - 1]);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -10, -10, -44, -6, -40, 12);
    cairo_curve_to(cr, -30, 26, -6, 20, 0, 0);
    cairo_restore(cr);
    softFill(cr, darker(palette::kSky, 0.2), cy - 40, cy + 30, 3);
    // Eye with a shine, cheek and beak.
    cairo_arc(cr, cx + 22, cy - 14, 8, 0, 2 * kPi);
    setColor(cr, palette::kCocoa);
    cairo_fill(cr);
    cairo_arc(cr, cx + 25, cy - 17, 3, 0, 2 * kPi);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_arc(cr, cx + 30, cy + 2, 6, 0, 2 * kPi);
    setColor(cr, palette::kRose, 0.6);
    cairo_fill(cr);
    const double open = frame == 1 ? 0 : 6;
    cairo_move_to(cr, cx + 44, cy - 10);
    cairo_line_to(cr, cx + 66, cy - 4 - open * 0.5);
    cairo_line_to(cr, cx + 44, cy + 2 - open * 0.2);
    cairo_close_path(cr);
    softFill(cr, palette::kHoney, cy - 10, cy + 2, 2.5);
    if (open > 0) {
        cairo_move_to(cr, cx + 44, cy + 3);
        cairo_line_to(cr, cx + 60, cy + 4 + open);
        cairo_line_to(cr, cx + 44, cy + 9);
        cairo_close_path(cr);
        softFill(cr, palette::kHoney, cy, cy + 10, 2.5);
    }
    // Head tuft.
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, cx + 4 + k * 6, cy - 42);
        cairo_curve_to(cr, cx + k * 8, cy - 58, cx + 10 + k * 8, cy - 60, cx + 8 + k * 7, cy - 42);
    }
    setColor(cr, darker(palette::kSky, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return p.toPng(out);
}

// The gate: number on the left, bird on the right, close button on the top-right corner.
bool gateLayout(Bytes& out) {
    platform::ValueDict subs;
    subs.set("num", spriteEntry("forParent/002.png", 0, 150, 140));
    subs.set("btnClose", spriteEntry("forParent/close.png", 1, 490, 350));
    subs.set("bird", spriteEntry("forParent/bird1.png", 2, 360, 140));
    platform::ValueDict root;
    root.set("filename", "forParent/bg.png");
    root.set("subSprite", subs);
    return writePlist(root, out);
}

bool infoPanel(Bytes& out) {
    Picture p(440, 400);
    cairo_t* cr = p.cr();
    panel(cr, 0, 0, 440, 400);
    outlinedText(cr, "Velmora", 220, 72, 44, palette::kCoral, palette::kWhite, 3);
    return p.toPng(out);
}

bool pillButton(Bytes& out, const char* label, Rgb colour, IconFn icon) {
    Picture p(300, 76);
    cairo_t* cr = p.cr();
    dropShadow(cr, 150, 44, 146, 34);
    roundedRectPath(cr, 4, 4, 292, 64, 32);
    softFill(cr, colour, 4, 68, 4);
    gloss(cr, 20, 2, 260, 70);
    icon(cr, 42, 36, 40);
    outlinedText(cr, label, 170, 36, 28, palette::kWhite, darker(colour, 0.45), 2.5);
    return p.toPng(out);
}

// Tags follow the indices: close 0, like 1, contact 2, rate 3.
bool infoLayout(Bytes& out) {
    platform::ValueDict subs;
    subs.set("btnClose", spriteEntry("infoDialog/close.png", 0, 410, 370));
    subs.set("btnLikeUs", spriteEntry("infoDialog/likeUs.png", 1, 220, 250));
    subs.set("btnContactUs", spriteEntry("infoDialog/contactUs.png", 2, 220, 160));
    subs.set("btnRateForUs", spriteEntry("infoDialog/rateUs.png", 3, 220, 70));
    platform::ValueDict root;
    root.set("filename", "infoDialog/bg.png");
    root.set("subSprite", subs);
    return writePlist(root, out);
}

}  // namespace

void addDialogs(Pack& pack) {
    pack.add("forParent/dialog.plist", gateLayout);
    pack.add("forParent/bg.png", gatePanel);
    pack.add("forParent/close.png", closeButton);
    for (int n = 2; n <= 4; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "forParent/%03d.png", n);
        pack.add(name, [n](Bytes& out) { return gateNumber(n, out); });
    }
    for (int frame = 1; frame <= 4; ++frame) {
        pack.add("forParent/bird" + std::to_string(frame) + ".png",
                 [frame](Bytes& out) { return gateBird(frame, out); });
    }
    pack.add("infoDialog/dialog.plist", infoLayout);
    pack.add("infoDialog/bg.png", infoPanel);
    pack.add("infoDialog/close.png", closeButton);
    pack.add("infoDialog/likeUs.png",
             [](Bytes& out) { return pillButton(out, "Like us", palette::kRose, icons::heart); });
    pack.add("infoDialog/contactUs.png",
             [](Bytes& out) { return pillButton(out, "Contact us", palette::kSky, icons::envelope); });
    pack.add("infoDialog/rateUs.png",
             [](Bytes& out) { return pillButton(out, "Rate us", palette::kHoney, icons::star); });
}

}  // namespace assets
