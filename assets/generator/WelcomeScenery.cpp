// The title scene's animated scenery, each a skeleton centred on the design area:
// the fairground house (with the sky behind it all), the sun, drifting clouds and the Ferris wheel whose four
// cabins (bones "box1" … "box4") carry the four pets. Every one idles with
// "standby"; the house and the wheel answer play with "click", and the wheel's
// cabins bounce with "click1" … "click4" when a pet is chosen.
#include <cmath>
#include <memory>
#include <string>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/PetArt.h"
#include "assets/generator/Rig.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
const std::string kDir = "welcome/skeleton/";

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

RigBoneTimeline rot(const char* bone, std::vector<RigKey> keys) {
    return {bone, "rotate", std::move(keys)};
}
RigBoneTimeline move(const char* bone, std::vector<RigKey> keys) {
    return {bone, "translate", std::move(keys)};
}
RigBoneTimeline scale(const char* bone, std::vector<RigKey> keys) {
    return {bone, "scale", std::move(keys)};
}

// A full turn in quarter steps: between keys the runtime turns the shorter way.
std::vector<RigKey> fullTurn(double seconds, double direction) {
    std::vector<RigKey> keys;
    for (int i = 0; i <= 4; ++i)
        keys.push_back({seconds * i / 4, direction * 90.0 * i, 0});
    return keys;
}

// --- the Ferris wheel ----------------------------------------------------------

constexpr double kWheelX = 0, kWheelY = 70, kWheelR = 250;
constexpr int kWheelSize = 560, kCabinW = 180, kCabinH = 244;
// The pet's head in its cabin: scale and where the head's centre sits.
constexpr double kPortraitScale = 0.4, kPortraitCy = 130;

void drawWheel(cairo_t* cr) {
    const double c = kWheelSize / 2.0;
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a) * (c - 16), c + std::sin(a) * (c - 16));
    }
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, c - 16, 0, 2 * kPi);
    setColor(cr, darker(palette::kCoral, 0.3));
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kCoral);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, c * 0.55, 0, 2 * kPi);
    setColor(cr, palette::kHoney);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6 + kPi / 12;
        cairo_arc(cr, c + std::cos(a) * (c - 16), c + std::sin(a) * (c - 16), 8, 0, 2 * kPi);
        softFill(cr, k % 2 ? palette::kHoney : palette::kWhite, c - 8, c + 8, 2);
    }
    cairo_arc(cr, c, c, 30, 0, 2 * kPi);
    softFill(cr, palette::kHoney, c - 30, c + 30, 4);
}

void drawStand(cairo_t* cr) {
    // Two legs from the hub down to the ground, in a 420 × 420 box; the hub sits at its top centre.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 210, 20);
        cairo_line_to(cr, 210 + side * 170, 410);
    }
    setColor(cr, darker(palette::kLilac, 0.35));
    cairo_set_line_width(cr, 28);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 210, 20);
        cairo_line_to(cr, 210 + side * 170, 410);
    }
    setColor(cr, palette::kLilac);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
}

// An open gondola: a scalloped canopy on two posts, the pet's whole face (the
// rabbit's ears standing up below the canopy) and the basket's rail under its chin.
void drawCabin(cairo_t* cr, int pet) {
    static const Rgb colours[] = {palette::kSky, palette::kRose, palette::kMint, palette::kHoney};
    const Rgb c = colours[pet - 1];
    const double cx = kCabinW / 2.0;
    const double basketTop = 176, canopyBottom = 34;
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, 14);
    setColor(cr, palette::kCocoa);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 70, canopyBottom - 4);
        cairo_line_to(cr, cx + side * 70, basketTop + 4);
    }
    setColor(cr, darker(c, 0.35));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 70, canopyBottom - 4);
        cairo_line_to(cr, cx + side * 70, basketTop + 4);
    }
    setColor(cr, lighter(c, 0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The canopy: a dome with four scallops along its hem.
    cairo_move_to(cr, 8, canopyBottom);
    cairo_curve_to(cr, 14, 6, kCabinW - 14, 6, kCabinW - 8, canopyBottom);
    for (int k = 3; k >= 0; --k) {
        const double x0 = 8 + (k + 1) * (kCabinW - 16) / 4.0, x1 = 8 + k * (kCabinW - 16) / 4.0;
        cairo_curve_to(cr, x0 - 6, canopyBottom + 12, x1 + 6, canopyBottom + 12, x1, canopyBottom);
    }
    cairo_close_path(cr);
    softFill(cr, darker(c, 0.1), 8, canopyBottom + 10, 3);
    cairo_arc(cr, cx, 10, 6, 0, 2 * kPi);
    softFill(cr, palette::kHoney, 4, 16, 2);
    // The pet, its head centred in the gondola.
    const double k = kPortraitScale;
    cairo_save(cr);
    cairo_translate(cr, cx - pet::kHeadCx * k, kPortraitCy - pet::kHeadCy * k);
    cairo_scale(cr, k, k);
    pet::portrait(cr, static_cast<PetKind>(pet));
    cairo_restore(cr);
    // The basket with its rail just under the chin.
    roundedRectPath(cr, 8, basketTop, kCabinW - 16, 62, 20);
    softFill(cr, c, basketTop, basketTop + 62, 4);
    roundedRectPath(cr, 4, basketTop - 6, kCabinW - 8, 14, 7);
    softFill(cr, lighter(c, 0.3), basketTop - 6, basketTop + 8, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx - 40 + i * 40, basketTop + 34, 7, 0, 2 * kPi);
        softFill(cr, palette::kWhite, basketTop + 27, basketTop + 41, 0);
    }
}

std::shared_ptr<Rig> skywheel() {
    auto rig = std::make_shared<Rig>();
    rig->pageName = "skywheel.png";
    rig->width = 700;
    rig->height = 800;
    rig->regions.push_back({"stand", 420, 420, drawStand});
    rig->regions.push_back({"wheel", kWheelSize, kWheelSize, drawWheel});
    for (int i = 1; i <= 4; ++i) {
        rig->regions.push_back(
            {"cabin" + std::to_string(i), kCabinW, kCabinH, [i](cairo_t* cr) { drawCabin(cr, i); }});
    }
    rig->bones.push_back({"root", "", 0, 0, 0, 0});
    rig->bones.push_back({"wheel", "root", kWheelX, kWheelY, 0, 0});
    rig->slots.push_back({"stand", "root", "stand"});
    rig->slots.push_back({"wheel", "wheel", "wheel"});
    rig->attachments.push_back({"stand", "stand", "stand", kWheelX, kWheelY - 200, 0});
    rig->attachments.push_back({"wheel", "wheel", "wheel", 0, 0, 0});
    for (int i = 1; i <= 4; ++i) {
        // Cabins start at the top and go round clockwise: 1 top, 2 right, 3 bottom, 4 left.
        const double a = kPi / 2 - (i - 1) * kPi / 2;
        const std::string box = "box" + std::to_string(i);
        rig->bones.push_back({box, "wheel", kWheelR * std::cos(a), kWheelR * std::sin(a), 0, 0});
        rig->slots.push_back({"cabin" + std::to_string(i), box, "cabin" + std::to_string(i)});
        rig->attachments.push_back({"cabin" + std::to_string(i), "cabin" + std::to_string(i),
                                    "cabin" + std::to_string(i), 0, -10, 0});
    }
    RigAnimation standby{"standby", {}, {}};
    for (int i = 1; i <= 4; ++i) {
        const double phase = (i % 2) ? 3 : -3;
        standby.bones.push_back(rot(("box" + std::to_string(i)).c_str(),
                                    {{0, 0, 0}, {1, phase, 0}, {2, 0, 0}, {3, -phase, 0}, {4, 0, 0}}));
    }
    // One slow turn; the cabins turn back as the wheel turns, so they stay upright.
    RigAnimation click{"click", {rot("wheel", fullTurn(8, -1))}, {}};
    for (int i = 1; i <= 4; ++i)
        click.bones.push_back(rot(("box" + std::to_string(i)).c_str(), fullTurn(8, 1)));
    rig->animations.push_back(standby);
    rig->animations.push_back(click);
    for (int i = 1; i <= 4; ++i) {
        const std::string box = "box" + std::to_string(i);
        rig->animations.push_back(
            {"click" + std::to_string(i),
             {scale(box.c_str(), {{0, 1, 1},
                                  {0.2, 1.3, 1.3},
                                  {0.45, 0.95, 0.95},
                                  {0.7, 1.2, 1.2},
                                  {1.0, 1, 1},
                                  {1.6, 1, 1}}),
              move(box.c_str(), {{0, 0, 0}, {0.2, 0, 24}, {0.45, 0, 0}, {0.7, 0, 14}, {1.0, 0, 0}})},
             {}});
    }
    return rig;
}

// --- the house -----------------------------------------------------------------

void drawHouse(cairo_t* cr) {
    // A fairground booth: striped roof, bunting under the eaves, a round window. Box 300 × 330;
    // the door (its own slot) covers y 220 … 330, so nothing of the front goes below 212.
    roundedRectPath(cr, 40, 130, 220, 190, 16);
    softFill(cr, palette::kCream, 130, 320, 5);
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, 150, 20);
        cairo_line_to(cr, 10 + k * 56, 140);
        cairo_line_to(cr, 10 + (k + 1) * 56, 140);
        cairo_close_path(cr);
        softFill(cr, k % 2 ? palette::kWhite : palette::kCoral, 20, 140, 3);
    }
    cairo_arc(cr, 150, 190, 22, 0, 2 * kPi);
    softFill(cr, palette::kSky, 168, 212, 4);
    // The bunting: a sagging string from eave to eave with pennants hanging from it,
    // on either side of the window.
    auto stringY = [](double x) { return 146 + 10 * std::sin((x - 44) / 212 * kPi); };
    cairo_move_to(cr, 44, stringY(44));
    for (double x = 52; x <= 256; x += 8)
        cairo_line_to(cr, x, stringY(x));
    setColor(cr, palette::kCocoa, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const Rgb pennants[] = {palette::kHoney, palette::kMint, palette::kSky, palette::kRose};
    int n = 0;
    for (double x = 50; x <= 240; x += 24) {
        if (x + 18 > 122 && x < 178) continue;  // the window
        const double y0 = stringY(x), y1 = stringY(x + 18);
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x + 18, y1);
        cairo_line_to(cr, x + 9, (y0 + y1) / 2 + 20);
        cairo_close_path(cr);
        softFill(cr, pennants[n++ % 4], y0, y0 + 20, 1.5);
    }
}

void drawDoor(cairo_t* cr, bool open) {
    // 90 × 110.
    roundedRectPath(cr, 5, 5, 80, 100, 38);
    softFill(cr, open ? darker(palette::kCocoa, 0.2) : palette::kHoney, 5, 105, 4);
    if (!open) {
        cairo_arc(cr, 66, 60, 6, 0, 2 * kPi);
        softFill(cr, palette::kCoral, 54, 66, 1.5);
    } else {
        heartPath(cr, 45, 52, 30);
        softFill(cr, palette::kRose, 37, 67, 1.5);
    }
}

void drawFlag(cairo_t* cr) {
    // 80 × 90: a pole with a knob and a red and white flag waving from its top
    // towards the roof's peak; the pole's foot at the bottom right.
    cairo_move_to(cr, 72, 88);
    cairo_line_to(cr, 72, 8);
    setColor(cr, palette::kCocoa);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_arc(cr, 72, 7, 5, 0, 2 * kPi);
    softFill(cr, palette::kHoney, 2, 12, 1.5);
    auto wave = [cr](double y0, double y1, bool forward) {
        if (forward) {
            cairo_move_to(cr, 70, y0);
            cairo_curve_to(cr, 50, y0 - 8, 28, y0 + 8, 4, y0);
        } else {
            cairo_line_to(cr, 4, y1);
            cairo_curve_to(cr, 28, y1 + 8, 50, y1 - 8, 70, y1);
        }
    };
    wave(14, 50, true);
    wave(14, 50, false);
    cairo_close_path(cr);
    softFill(cr, palette::kCoral, 8, 56, 3);
    wave(26, 38, true);
    wave(26, 38, false);
    cairo_close_path(cr);
    softFill(cr, palette::kWhite, 22, 42, 0);
}

// The sky behind the whole fairground, a little larger than the design area.
void drawSky(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1100);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.80, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 0.80, 0.93, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.96, 0.94, 0.86);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Faraway hills behind the grass strip.
    cairo_move_to(cr, 0, 1100);
    for (int x = 0; x <= 900; x += 10)
        cairo_line_to(cr, x, 870 - 40 * std::sin(x / 150.0) - 20 * std::sin(x / 61.0));
    cairo_line_to(cr, 900, 1100);
    cairo_close_path(cr);
    setColor(cr, lighter(palette::kGrass, 0.55));
    cairo_fill(cr);
}

std::shared_ptr<Rig> house() {
    auto rig = std::make_shared<Rig>();
    rig->pageName = "house.png";
    rig->width = 300;
    rig->height = 420;
    rig->regions.push_back({"sky", 900, 1100, drawSky});
    rig->regions.push_back({"house", 300, 330, drawHouse});
    rig->regions.push_back({"door", 90, 110, [](cairo_t* cr) { drawDoor(cr, false); }});
    rig->regions.push_back({"door_open", 90, 110, [](cairo_t* cr) { drawDoor(cr, true); }});
    rig->regions.push_back({"flag", 80, 90, drawFlag});
    // Bottom left of the design area, standing on the grass.
    rig->bones = {
        {"root", "", 0, 0, 0, 0}, {"house", "root", -225, -330, 0, 0}, {"flag", "house", 108, 214, 0, 0}};
    // The flag stands on the right eave, in front of the roof and clear of the
    // cabin that hangs over the roof's peak.
    rig->slots = {{"sky", "root", "sky"},
                  {"house", "house", "house"},
                  {"flag", "flag", "flag"},
                  {"door", "house", "door"}};
    rig->attachments = {{"sky", "sky", "sky", 0, 0, 0},
                        {"house", "house", "house", 0, 165, 0},
                        {"door", "door", "door", 0, 55, 0},
                        {"door", "door_open", "door_open", 0, 55, 0},
                        {"flag", "flag", "flag", -32, 45, 0}};
    rig->animations = {
        {"standby",
         {rot("flag", {{0, 0, 0}, {0.8, 8, 0}, {1.6, 0, 0}, {2.4, -6, 0}, {3.2, 0, 0}}),
          scale("house", {{0, 1, 1}, {1.6, 1.01, 0.99}, {3.2, 1, 1}})},
         {{"door", {{0, "door"}}}}},
        {"click",
         {scale("house", {{0, 1, 1}, {0.15, 1.1, 0.9}, {0.35, 0.95, 1.08}, {0.6, 1, 1}, {1.5, 1, 1}}),
          rot("flag", {{0, 0, 0}, {0.2, 20, 0}, {0.5, -14, 0}, {0.9, 0, 0}})},
         {{"door", {{0, "door_open"}, {1.5, "door"}}}}},
    };
    return rig;
}

// --- the sun and the clouds ----------------------------------------------------------

void drawSunFace(cairo_t* cr) {
    // 170 × 170.
    cairo_arc(cr, 85, 85, 70, 0, 2 * kPi);
    softFill(cr, palette::kHoney, 15, 155, 5);
    for (int side : {-1, 1}) {
        cairo_arc(cr, 85 + side * 24, 76, 8, 0, 2 * kPi);
        setColor(cr, palette::kCocoa);
        cairo_fill(cr);
        ellipse(cr, 85 + side * 44, 100, 12, 7);
        setColor(cr, palette::kCoral, 0.5);
        cairo_fill(cr);
    }
    cairo_arc(cr, 85, 96, 20, 0.15 * kPi, 0.85 * kPi);
    setColor(cr, palette::kCocoa);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void drawRays(cairo_t* cr) {
    // 260 × 260, rays round an empty middle.
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        const double r0 = 86, r1 = k % 2 ? 118 : 128;
        cairo_move_to(cr, 130 + std::cos(a - 0.12) * r0, 130 + std::sin(a - 0.12) * r0);
        cairo_line_to(cr, 130 + std::cos(a) * r1, 130 + std::sin(a) * r1);
        cairo_line_to(cr, 130 + std::cos(a + 0.12) * r0, 130 + std::sin(a + 0.12) * r0);
        cairo_close_path(cr);
        softFill(cr, lighter(palette::kHoney, 0.2), 0, 260, 3);
    }
}

std::shared_ptr<Rig> sun() {
    auto rig = std::make_shared<Rig>();
    rig->pageName = "sun.png";
    rig->width = 260;
    rig->height = 260;
    rig->regions = {{"rays", 260, 260, drawRays}, {"face", 170, 170, drawSunFace}};
    rig->bones = {{"root", "", 0, 0, 0, 0}, {"sun", "root", 250, 400, 0, 0}, {"rays", "sun", 0, 0, 0, 0}};
    rig->slots = {{"rays", "rays", "rays"}, {"face", "sun", "face"}};
    rig->attachments = {{"rays", "rays", "rays", 0, 0, 0}, {"face", "face", "face", 0, 0, 0}};
    rig->animations = {{"standby",
                        {rot("rays", fullTurn(16, -1)), scale("sun", {{0, 1, 1},
                                                                      {2, 1.04, 1.04},
                                                                      {4, 1, 1},
                                                                      {6, 1.04, 1.04},
                                                                      {8, 1, 1},
                                                                      {10, 1.04, 1.04},
                                                                      {12, 1, 1},
                                                                      {14, 1.04, 1.04},
                                                                      {16, 1, 1}})},
                        {}}};
    return rig;
}

std::shared_ptr<Rig> clouds() {
    auto rig = std::make_shared<Rig>();
    rig->pageName = "cloud.png";
    rig->width = 768;
    rig->height = 300;
    rig->regions = {{"cloudBig", 260, 130, [](cairo_t* cr) { cloud(cr, 260, 130); }},
                    {"cloudSmall", 170, 90, [](cairo_t* cr) { cloud(cr, 170, 90); }}};
    rig->bones = {{"root", "", 0, 0, 0, 0},
                  {"cloud1", "root", -220, 430, 0, 0},
                  {"cloud2", "root", 80, 330, 0, 0},
                  {"cloud3", "root", -40, 470, 0, 0}};
    rig->slots = {{"cloud1", "cloud1", "cloudBig"},
                  {"cloud2", "cloud2", "cloudSmall"},
                  {"cloud3", "cloud3", "cloudSmall"}};
    rig->attachments = {{"cloud1", "cloudBig", "cloudBig", 0, 0, 0},
                        {"cloud2", "cloudSmall", "cloudSmall", 0, 0, 0},
                        {"cloud3", "cloudSmall", "cloudSmall", 0, 0, 0}};
    rig->animations = {{"standby",
                        {move("cloud1", {{0, 0, 0}, {5, 60, 0}, {10, 0, 0}}),
                         move("cloud2", {{0, 0, 0}, {5, -50, 6}, {10, 0, 0}}),
                         move("cloud3", {{0, 0, 0}, {5, 40, -4}, {10, 0, 0}})},
                        {}}};
    return rig;
}

}  // namespace

void addWelcomeScenery(Pack& pack) {
    addRig(pack, kDir + "house.json", kDir + "house.atlas", house());
    addRig(pack, kDir + "sun.json", kDir + "sun.atlas", sun());
    addRig(pack, kDir + "cloud.json", kDir + "cloud.atlas", clouds());
    addRig(pack, kDir + "skywheel.json", kDir + "skywheel.atlas", skywheel());
}

}  // namespace assets
