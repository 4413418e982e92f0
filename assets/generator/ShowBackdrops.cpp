// The show scene's three backdrops, "show/001" … "show/003": a skeleton centred
// on the design area (a full background and a few props along the edges, so the
// pet keeps the middle) and the tap rectangles that name the props' animations
// by their first six characters. Backdrop 2 lets its clouds drift ("cloud").
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Layout.h"
#include "assets/generator/Rig.h"
#include "assets/generator/ToolArt.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds an ellipse to the current path and paints nothing, so callers can collect several before
// one fill or stroke. The new sub-path prevents a line from the previous shape. The restore drops
// the scaling but keeps the path, so a later stroke has an even width instead of one stretched by
// rx and ry.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Paints everything inside the current clip, not a path. In a rig page that clip is the region's
// own rectangle, so the neighbours stay untouched.
void gradient(cairo_t* cr, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A prop: its picture, where it stands (skeleton space, y up, origin at the
// design centre) and its tap animation, which the rectangle over it names.
struct Prop {
    // Must be unique within a backdrop, and the timelines below must use it as their bone name.
    std::string name;  // region, bone and slot
    int w, h;
    std::function<void(cairo_t*)> draw;
    // The centre of the picture at rest; backdropRig moves the bone down to the foot.
    double x, y;
    std::string animation;  // six characters; "" for scenery that is not tapped
    std::vector<RigBoneTimeline> timelines;
};

// Rotation keys are read from a, in degrees; b is not written and stays 0 in the lists below.
RigBoneTimeline rot(const std::string& bone, std::vector<RigKey> keys) {
    return {bone, "rotate", std::move(keys)};
}
// Offsets from the bone's rest position, so 0, 0 is the place where the prop stands.
RigBoneTimeline move(const std::string& bone, std::vector<RigKey> keys) {
    return {bone, "translate", std::move(keys)};
}
// Factors on the rest size, so 1, 1 is unchanged.
RigBoneTimeline scale(const std::string& bone, std::vector<RigKey> keys) {
    return {bone, "scale", std::move(keys)};
}

// Squashes to 1.15 × 0.85, stretches to 0.9 × 1.15 at 0.3 s while 40 up, lands at 0.6 s and
// settles by 0.8 s. Both timelines start and end at rest, so the prop does not jump before or
// after a tap. writeRigJson merges the two under the one bone.
std::vector<RigBoneTimeline> bounce(const std::string& bone) {
    return {scale(bone, {{0, 1, 1}, {0.12, 1.15, 0.85}, {0.3, 0.9, 1.15}, {0.5, 1.05, 0.95}, {0.8, 1, 1}}),
            move(bone, {{0, 0, 0}, {0.3, 0, 40}, {0.6, 0, 0}, {0.8, 0, 0}})};
}
// Swings to alternate sides with shrinking angles, 12, -10, 7 and -4, and is back at 0 after one
// second.
std::vector<RigBoneTimeline> wiggle(const std::string& bone) {
    return {rot(bone, {{0, 0, 0}, {0.15, 12, 0}, {0.35, -10, 0}, {0.55, 7, 0}, {0.75, -4, 0}, {1.0, 0, 0}})};
}

struct Backdrop {
    // Becomes the folder name: 1 gives "show/001".
    int number;
    std::function<void(cairo_t*)> background;  // 900 × 1100
    std::vector<Prop> props;
    // An empty name means there is none. The bones it moves must be names of props in this
    // backdrop.
    RigAnimation idle;  // looping scenery animation, when there is one
};

// Copies what it needs from the backdrop, so the rig does not refer to b afterwards.
std::shared_ptr<Rig> backdropRig(const Backdrop& b) {
    auto rig = std::make_shared<Rig>();
    rig->pageName = "skeleton.png";
    rig->width = 768;
    rig->height = 1024;
    // Centred on the root, the picture reaches 450 to each side and 550 up and down, while the
    // design area ends at 384 and 512. The extra covers the edges.
    rig->regions.push_back({"background", 900, 1100, b.background});
    // The root comes first because the skeleton format expects a parent before its children.
    rig->bones.push_back({"root", "", 0, 0, 0, 0});
    // Slots are drawn in list order, so the background goes in before the props, and a later prop
    // covers an earlier one.
    rig->slots.push_back({"background", "root", "background"});
    rig->attachments.push_back({"background", "background", "background", 0, 0, 0});
    for (const Prop& p : b.props) {
        rig->regions.push_back({p.name, p.w, p.h, p.draw});
        // The bone is at the prop's foot, so bounces and wiggles pivot on the ground.
        rig->bones.push_back({p.name, "root", p.x, p.y - p.h / 2.0, 0, 0});
        rig->slots.push_back({p.name, p.name, p.name});
        // Half the height up from the bone puts the picture back at p.y. The spring of 200 at y
        // -250 has its bone at -350 and its attachment at +100, so its centre is at -250 again.
        rig->attachments.push_back({p.name, p.name, p.name, 0, p.h / 2.0, 0});
        // Scenery without an animation name gets none here, and any timelines it had would be
        // ignored. Names must differ within a backdrop, as each becomes a member of the JSON's
        // animations object.
        if (!p.animation.empty()) rig->animations.push_back({p.animation, p.timelines, {}});
    }
    if (!b.idle.name.empty()) rig->animations.push_back(b.idle);
    return rig;
}

// Rectangles in the backdrop layer's space (768 × 1024, y up), in the order of
// the show scene's tap-sound table.
bool rectsLayout(const Backdrop& b, Bytes& out) {
    platform::ValueDict rects;
    // Counts tappable props and skips scenery without leaving a gap. In backdrop 2 the two clouds
    // come first in the list, yet "spring" still gets 0.
    int index = 0;
    for (const Prop& p : b.props) {
        if (p.animation.empty()) continue;
        // From the centre at the design origin to the lower left corner in layer space. The spring
        // of backdrop 1 gives 384 - 290 - 60 = 34 and 512 - 250 - 100 = 162. The rectangle covers
        // the rest position and does not follow the animation.
        const double x = 384 + p.x - p.w / 2.0, y = 512 + p.y - p.h / 2.0;
        // The key starts with the six characters of the animation name, so a shorter or longer
        // name would break the link between rectangle and animation. Rounding matters for odd
        // sizes, whose half is not whole.
        rects.set(p.animation + "_area", rectEntry(index++, std::round(x), std::round(y), p.w, p.h));
    }
    platform::ValueDict root;
    root.set("contentSize", pairText(768, 1024));
    root.set("rects", rects);
    return writePlist(root, out);
}

// --- props -----------------------------------------------------------------------

void springToy(cairo_t* cr) {  // 120 × 200
    // Six flat rings from y 180 up to y 90 make the coil, stroked as one path. The ball is drawn
    // afterwards and covers much of the top ring.
    for (int i = 0; i < 6; ++i)
        ellipse(cr, 60, 180 - i * 18, 34, 9);
    setColor(cr, darker(palette::kMint, 0.3));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, 60, 58, 44, 0, 2 * kPi);
    softFill(cr, palette::kCoral, 14, 102, 4);
    starPath(cr, 60, 58, 22, 10, 5);
    softFill(cr, palette::kHoney, 36, 80, 2);
}

void toyCar(cairo_t* cr) {  // 200 × 130
    roundedRectPath(cr, 10, 50, 180, 52, 20);
    softFill(cr, palette::kSky, 50, 102, 4);
    // The cabin reaches down to y 60, 10 into the body, so no gap shows between them.
    roundedRectPath(cr, 50, 14, 100, 46, 18);
    softFill(cr, lighter(palette::kSky, 0.2), 14, 60, 4);
    roundedRectPath(cr, 64, 22, 30, 28, 8);
    roundedRectPath(cr, 104, 22, 30, 28, 8);
    setColor(cr, palette::kWhite, 0.85);
    cairo_fill(cr);
    // Wheels come last, over the body, each with its tyre before the smaller hub. They end at y
    // 126, inside the height of 130.
    for (double x : {52.0, 148.0}) {
        cairo_arc(cr, x, 104, 22, 0, 2 * kPi);
        softFill(cr, palette::kCocoa, 82, 126, 3);
        cairo_arc(cr, x, 104, 8, 0, 2 * kPi);
        softFill(cr, palette::kGrey, 96, 112, 0);
    }
}

void easel(cairo_t* cr) {  // 170 × 220: a framed picture on a stand
    // Both legs start from one point at y 30, which the frame drawn after them hides.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 85, 30);
        cairo_line_to(cr, 85 + side * 70, 216);
    }
    setColor(cr, Rgb{0.72, 0.50, 0.34});
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    roundedRectPath(cr, 15, 20, 140, 120, 8);
    softFill(cr, palette::kHoney, 20, 140, 4);
    // The canvas lies 15 inside the frame at the sides and 14 at the top and bottom.
    cairo_rectangle(cr, 30, 34, 110, 92);
    setColor(cr, lighter(palette::kSky, 0.4));
    cairo_fill(cr);
    heartPath(cr, 85, 84, 50);
    softFill(cr, palette::kRose, 60, 110, 2);
}

void flowerBed(cairo_t* cr) {  // 200 × 150
    const Rgb colours[] = {palette::kRose, palette::kHoney, palette::kLilac};
    for (int i = 0; i < 3; ++i) {
        // The middle flower stands 20 lower than its neighbours.
        const double x = 40 + i * 60, top = 30 + (i % 2) * 20;
        cairo_move_to(cr, x, 140);
        cairo_line_to(cr, x, top + 20);
        setColor(cr, darker(palette::kGrass, 0.2));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_save(cr);
        // Puts the origin 30 left of and 30 above the stem's end, half of the 60 passed to flower.
        // For the first one the stem ends at 40, 50 and the origin is at 10, 20.
        cairo_translate(cr, x - 30, top - 10);
        decorations::flower(cr, 60, colours[i], 6);
        cairo_restore(cr);
    }
    // Drawn last to hide the feet of the stems at y 140. Its lower edge at 154 passes the
    // picture's height and is cut by the clip in writeRigPage.
    ellipse(cr, 100, 140, 96, 14);
    softFill(cr, darker(palette::kGrass, 0.1), 126, 154, 0);
}

void bird(cairo_t* cr) {  // 130 × 110: a bird on a little branch
    // The branch goes first so that the bird sits in front of it.
    cairo_move_to(cr, 4, 96);
    cairo_line_to(cr, 126, 90);
    setColor(cr, Rgb{0.60, 0.40, 0.26});
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    ellipse(cr, 64, 58, 38, 32);
    softFill(cr, palette::kHoney, 26, 90, 4);
    ellipse(cr, 54, 64, 20, 12);
    softFill(cr, darker(palette::kHoney, 0.15), 52, 76, 2);
    cairo_arc(cr, 80, 48, 5, 0, 2 * kPi);
    setColor(cr, palette::kCocoa);
    cairo_fill(cr);
    // The beak starts at x 100, just inside the body's right edge at 102, so the two join without
    // a gap.
    cairo_move_to(cr, 100, 52);
    cairo_line_to(cr, 116, 58);
    cairo_line_to(cr, 100, 64);
    cairo_close_path(cr);
    softFill(cr, palette::kCoral, 52, 64, 2);
}

void hobbyHorse(cairo_t* cr) {  // 150 × 230
    // The stick ends at 90, 70, inside the head, which is painted over it.
    cairo_move_to(cr, 40, 226);
    cairo_line_to(cr, 90, 70);
    setColor(cr, darker(palette::kCoral, 0.3));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    ellipse(cr, 100, 58, 42, 34);
    softFill(cr, palette::kCream, 24, 92, 4);
    ellipse(cr, 126, 76, 24, 18);
    softFill(cr, palette::kCream, 58, 94, 3);
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, 70 + k * 8, 34 + k * 4, 10, 0, 2 * kPi);
        // The heights 24 to 56 span all four curls, so they share one range instead of each having
        // its own.
        softFill(cr, palette::kCoral, 24, 56, 2);
    }
    cairo_arc(cr, 108, 50, 5, 0, 2 * kPi);
    setColor(cr, palette::kCocoa);
    cairo_fill(cr);
}

void guidepost(cairo_t* cr) {  // 160 × 220
    roundedRectPath(cr, 72, 30, 16, 190, 6);
    softFill(cr, Rgb{0.72, 0.50, 0.34}, 30, 220, 3);
    for (int k = 0; k < 2; ++k) {
        const double y = 40 + k * 60;
        // Mirrors the arrow about the post at x 80. The upper board has its tip at x 152, the
        // lower one at x 8.
        const int dir = k ? -1 : 1;
        cairo_move_to(cr, 80 - dir * 66, y);
        cairo_line_to(cr, 80 + dir * 50, y);
        cairo_line_to(cr, 80 + dir * 72, y + 20);
        cairo_line_to(cr, 80 + dir * 50, y + 40);
        cairo_line_to(cr, 80 - dir * 66, y + 40);
        cairo_close_path(cr);
        softFill(cr, k ? palette::kMint : palette::kHoney, y, y + 40, 3);
    }
}

void radish(cairo_t* cr) {  // 110 × 160
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 55, 70);
        // Turns each leaf about 55, 70, the top of the root, by about 26 degrees to either side.
        // The restore comes before the fill, so the fill's heights are in the picture's own
        // coordinates.
        cairo_rotate(cr, k * 0.45);
        ellipse(cr, 0, -36, 14, 34);
        cairo_restore(cr);
        softFill(cr, palette::kGrass, 0, 70, 3);
    }
    cairo_move_to(cr, 55, 156);
    // The two curves mirror each other about x 55 and meet at the pointed tip at y 156.
    cairo_curve_to(cr, 10, 120, 14, 70, 55, 70);
    cairo_curve_to(cr, 96, 70, 100, 120, 55, 156);
    cairo_close_path(cr);
    softFill(cr, palette::kRose, 70, 156, 4);
}

void monkeyTree(cairo_t* cr) {  // 200 × 240: a monkey peeking out of a round tree
    roundedRectPath(cr, 84, 120, 32, 120, 10);
    softFill(cr, Rgb{0.60, 0.40, 0.26}, 120, 240, 3);
    // The crown reaches down to y 188 and hides the upper trunk, so it follows the trunk. The
    // monkey's head, muzzle and eyes then go on top in that order.
    cairo_arc(cr, 100, 96, 92, 0, 2 * kPi);
    softFill(cr, palette::kGrass, 4, 188, 5);
    cairo_arc(cr, 140, 90, 30, 0, 2 * kPi);
    softFill(cr, Rgb{0.66, 0.44, 0.31}, 60, 120, 3);
    ellipse(cr, 142, 98, 20, 16);
    softFill(cr, Rgb{0.99, 0.82, 0.68}, 82, 114, 0);
    for (int side : {-1, 1}) {
        cairo_arc(cr, 140 + side * 9, 84, 4, 0, 2 * kPi);
        setColor(cr, palette::kCocoa);
        cairo_fill(cr);
    }
}

void grassTuft(cairo_t* cr) {  // 170 × 110
    for (int k = 0; k < 7; ++k) {
        const double x = 20 + k * 22;
        cairo_move_to(cr, x - 10, 108);
        // Tips lean left for even blades and right for odd ones, at heights 10, 24 and 38 in turn:
        // blade 1 has x 42 and its tip at 54, 24. Each base is 22 wide, equal to the spacing, so
        // neighbours touch at the ground.
        cairo_curve_to(cr, x - 4, 60, x + 6, 40, x + 4 + (k % 2 ? 8 : -8), 10 + (k % 3) * 14);
        cairo_curve_to(cr, x + 8, 50, x + 10, 80, x + 12, 108);
        cairo_close_path(cr);
        softFill(cr, k % 2 ? palette::kGrass : lighter(palette::kGrass, 0.2), 10, 108, 2.5);
    }
}

// Fixes the size, since a prop's draw function takes nothing but the context. It must match the
// 220 × 110 given for both clouds in backdrops.
void cloudProp(cairo_t* cr) {
    cloud(cr, 220, 110);
}

void paintbrush(cairo_t* cr) {  // 110 × 240
    roundedRectPath(cr, 44, 70, 22, 166, 10);
    softFill(cr, palette::kCoral, 70, 236, 3);
    // Metal and bristles each overlap the part below them, by 10 and 2, so the brush has no gaps.
    roundedRectPath(cr, 40, 54, 30, 26, 4);
    softFill(cr, palette::kGrey, 54, 80, 3);
    cairo_move_to(cr, 40, 56);
    cairo_curve_to(cr, 30, 20, 50, 6, 55, 4);
    cairo_curve_to(cr, 60, 6, 80, 20, 70, 56);
    cairo_close_path(cr);
    softFill(cr, palette::kSky, 4, 56, 3);
}

void paintPalette(cairo_t* cr) {  // 220 × 160
    cairo_move_to(cr, 110, 10);
    cairo_curve_to(cr, 200, 10, 220, 90, 180, 130);
    cairo_curve_to(cr, 150, 160, 120, 120, 90, 140);
    cairo_curve_to(cr, 40, 170, 0, 110, 20, 60);
    cairo_curve_to(cr, 40, 20, 70, 10, 110, 10);
    cairo_close_path(cr);
    softFill(cr, Rgb{0.86, 0.64, 0.44}, 10, 160, 4);
    const Rgb dabs[] = {palette::kCoral, palette::kHoney, palette::kMint, palette::kSky, palette::kLilac};
    for (int k = 0; k < 5; ++k) {
        // Angles from 198 to 342 degrees in steps of 36. With y down these run over the upper half
        // of an ellipse around 110, 90; the middle dab lands at 110, 50.
        const double a = kPi * (1.1 + 0.2 * k);
        cairo_arc(cr, 110 + std::cos(a) * 64, 80 + std::sin(a) * 40 + 10, 15, 0, 2 * kPi);
        softFill(cr, dabs[k], 40, 120, 2);
    }
    // The thumb hole is painted on, not cut out, so the scenery behind does not show through.
    cairo_arc(cr, 150, 100, 12, 0, 2 * kPi);
    setColor(cr, lighter(palette::kPeach, 0.3));
    cairo_fill(cr);
}

// --- backgrounds ----------------------------------------------------------------------

void parkBackground(cairo_t* cr) {
    gradient(cr, 1100, Rgb{0.58, 0.82, 0.98}, Rgb{0.86, 0.95, 1.0});
    cairo_arc(cr, 140, 150, 60, 0, 2 * kPi);
    softFill(cr, palette::kHoney, 90, 210, 0);
    cairo_rectangle(cr, 0, 700, 900, 400);
    softFill(cr, palette::kGrass, 700, 1100, 0);
    // The far hills: a wave between y 660 and 720, drawn in short segments and closed along y 720.
    // It overlaps the meadow's top edge at 700, so no sky shows between them.
    cairo_move_to(cr, 0, 720);
    for (int x = 0; x <= 900; x += 10)
        cairo_line_to(cr, x, 690 - 30 * std::sin(x / 120.0));
    cairo_line_to(cr, 900, 720);
    cairo_close_path(cr);
    softFill(cr, lighter(palette::kGrass, 0.3), 640, 720, 0);
}

void farmBackground(cairo_t* cr) {
    gradient(cr, 1100, Rgb{0.70, 0.86, 0.98}, Rgb{1.0, 0.93, 0.80});
    // A red barn far behind.
    cairo_move_to(cr, 560, 690);
    cairo_line_to(cr, 560, 520);
    cairo_line_to(cr, 660, 450);
    cairo_line_to(cr, 760, 520);
    cairo_line_to(cr, 760, 690);
    cairo_close_path(cr);
    softFill(cr, lighter(palette::kCoral, 0.3), 450, 690, 0);
    // The field starts at y 680 and covers the lowest 10 of the barn, which makes the barn stand
    // behind it.
    cairo_rectangle(cr, 0, 680, 900, 420);
    softFill(cr, Rgb{0.62, 0.80, 0.40}, 680, 1100, 0);
    setColor(cr, Rgb{0.55, 0.72, 0.34});
    cairo_set_line_width(cr, 6);
    for (int i = 0; i < 6; ++i) {
        // Furrows are 60 apart at the left and 66 at the right, so they fan out slightly: the
        // first rises from 760 to 740, the last sinks from 1060 to 1070.
        cairo_move_to(cr, 0, 760 + i * 60);
        cairo_line_to(cr, 900, 740 + i * 66);
    }
    cairo_stroke(cr);
}

void studioBackground(cairo_t* cr) {
    gradient(cr, 1100, lighter(palette::kLilac, 0.6), lighter(palette::kPeach, 0.4));
    const Rgb frames[] = {palette::kSky, palette::kMint, palette::kRose};
    for (int i = 0; i < 3; ++i) {
        roundedRectPath(cr, 120 + i * 230, 160 + (i % 2) * 60, 160, 130, 10);
        // The middle frame hangs 60 lower. One range from 160 to 350 covers all three, so the
        // shading follows the wall and not the single frame.
        softFill(cr, palette::kHoney, 160, 350, 4);
        cairo_rectangle(cr, 134 + i * 230, 174 + (i % 2) * 60, 132, 102);
        setColor(cr, lighter(frames[i], 0.3));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 760, 900, 340);
    softFill(cr, Rgb{0.86, 0.64, 0.44}, 760, 1100, 0);
}

// Builds the data for all three backdrops. List order matters twice: it sets the drawing order and
// numbers the tap rectangles. Each prop's width and height must match the size its draw function
// works in, because writeRigPage clips to them.
std::vector<Backdrop> backdrops() {
    std::vector<Backdrop> list;
    // Prop and animation names may differ, as with "flowers" and "flower"; the timelines use the
    // prop name. The car drives 60 left, hops by 10 and returns, and the bird flies a small loop,
    // so both end where they began.
    list.push_back({1,
                    parkBackground,
                    {{"spring", 120, 200, springToy, -290, -250, "spring", bounce("spring")},
                     {"car",
                      200,
                      130,
                      toyCar,
                      260,
                      -400,
                      "carcar",
                      {move("car", {{0, 0, 0}, {0.4, -60, 0}, {0.5, -60, 10}, {0.6, -60, 0}, {1.2, 0, 0}})}},
                     {"easel", 170, 220, easel, 285, -120, "framed", wiggle("easel")},
                     {"flowers", 200, 150, flowerBed, -270, -420, "flower", wiggle("flowers")},
                     {"bird",
                      130,
                      110,
                      bird,
                      -270,
                      300,
                      "birdie",
                      {move("bird", {{0, 0, 0}, {0.3, 40, 50}, {0.6, 80, 20}, {0.9, 30, 40}, {1.2, 0, 0}})}}},
                    {}});
    // Eight seconds with equal first and last keys, so it repeats without a jump. The clouds drift
    // towards each other: at 4 s they are centred at x -130 and 120, which still leaves 30 between
    // pictures 220 wide.
    RigAnimation drift{"cloud",
                       {move("cloud1", {{0, 0, 0}, {4, 70, 0}, {8, 0, 0}}),
                        move("cloud2", {{0, 0, 0}, {4, -60, 8}, {8, 0, 0}})},
                       {}};
    // The clouds have no animation name, so they get neither a tap rectangle nor a tap animation;
    // the drift moves them. They are listed first and are therefore drawn behind the other props.
    list.push_back({2,
                    farmBackground,
                    {{"cloud1", 220, 110, cloudProp, -200, 400, "", {}},
                     {"cloud2", 220, 110, cloudProp, 180, 320, "", {}},
                     {"spring", 120, 200, springToy, -300, -300, "spring", bounce("spring")},
                     {"horse", 150, 230, hobbyHorse, 290, -310, "horsey", wiggle("horse")},
                     {"post", 160, 220, guidepost, -290, -40, "guides", wiggle("post")},
                     {"radish", 110, 160, radish, 200, -420, "radish", bounce("radish")},
                     {"tree", 200, 240, monkeyTree, 270, 120, "monkey", wiggle("tree")},
                     {"grass", 170, 110, grassTuft, -160, -450, "grassy", wiggle("grass")}},
                    drift});
    // The prop "palette" has seven letters, so its animation is "pallet", which fits the six
    // characters that tap names need.
    list.push_back({3,
                    studioBackground,
                    {{"brush", 110, 240, paintbrush, -300, -230, "brushy", wiggle("brush")},
                     {"palette", 220, 160, paintPalette, 260, -330, "pallet", wiggle("palette")}},
                    {}});
    return list;
}

}  // namespace

void addShowBackdrops(Pack& pack) {
    // Static because the rectangle callbacks below keep pointers to its elements. A local list
    // would be gone when they run later, and changing the vector could move the elements.
    static const std::vector<Backdrop> all = backdrops();
    for (const Backdrop& b : all) {
        char dir[16];
        // Pads the number to three digits; "show/001" takes 9 bytes with its terminator, well
        // within the buffer.
        std::snprintf(dir, sizeof(dir), "show/%03d", b.number);
        const std::string base = dir;
        // Registers the JSON, the atlas and the page "skeleton.png" in the same folder. The rig is
        // built now, while its files are made when the callbacks run.
        addRig(pack, base + "/skeleton.json", base + "/skeleton.atlas", backdropRig(b));
        const Backdrop* backdrop = &b;
        pack.add(base + "/rects.plist", [backdrop](Bytes& out) { return rectsLayout(*backdrop, out); });
    }
}

}  // namespace assets
