// The salon's particle effects in the particle-designer key set, each with its
// texture beside it (the texture name is relative to the effect's folder):
// water drops from wet tufts, dye splashes (tinted by the game), the drier's
// air, the restorer's sparkles and the shower's spray.
#include <cmath>
#include <string>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Layout.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The settings that differ between effects; emitterPlist fills in the rest with fixed values.
// Angles are in degrees with 90 up and 270 down, and negative gravityY pulls down. A variance is
// the spread to either side of its value, so speed 20 with variance 10 covers 10 to 30.
struct Emitter {
    const char* texture;  // beside the plist
    int maxParticles;
    double duration;  // −1: until stopped
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityX, gravityY;
    double life, lifeVariance;
    double startSize, startSizeVariance, endSize;
    double spreadX, spreadY;  // source position variance
    // Red, green, blue and alpha from 0 to 1, in the order of the channels array in emitterPlist.
    double rgbaStart[4], rgbaEnd[4];
    // Degrees. emitterPlist writes half of it as the variance, so 360 ends anywhere from 180 to
    // 540 and the particles don't turn in step.
    double rotationEnd;
    // Additive particles brighten what is behind them and each other where they overlap; the
    // others cover it according to their alpha.
    bool additive;
};

bool emitterPlist(const Emitter& e, Bytes& out) {
    platform::ValueDict d;
    // Takes a double, so counts and the emitter type are stored as floating-point values too,
    // unlike the text values of the layout entries.
    auto set = [&](const char* k, double v) { d.set(k, platform::Value(v)); };
    set("maxParticles", e.maxParticles);
    set("duration", e.duration);
    set("emitterType", 0);
    set("angle", e.angle);
    set("angleVariance", e.angleVariance);
    set("speed", e.speed);
    set("speedVariance", e.speedVariance);
    set("gravityx", e.gravityX);
    set("gravityy", e.gravityY);
    set("radialAcceleration", 0);
    set("radialAccelVariance", 0);
    set("tangentialAcceleration", 0);
    set("tangentialAccelVariance", 0);
    set("particleLifespan", e.life);
    set("particleLifespanVariance", e.lifeVariance);
    set("startParticleSize", e.startSize);
    set("startParticleSizeVariance", e.startSizeVariance);
    set("finishParticleSize", e.endSize);
    set("finishParticleSizeVariance", 0);
    set("sourcePositionx", 0);
    set("sourcePositiony", 0);
    set("sourcePositionVariancex", e.spreadX);
    set("sourcePositionVariancey", e.spreadY);
    set("rotationStart", 0);
    set("rotationStartVariance", 0);
    set("rotationEnd", e.rotationEnd);
    set("rotationEndVariance", e.rotationEnd * 0.5);
    // Each name completes four keys, such as "startColorRed" and "finishColorVarianceRed". The
    // colour variances are zero, so all particles of an effect share the same colours at the same
    // age.
    const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        set((std::string("startColor") + channels[i]).c_str(), e.rgbaStart[i]);
        set((std::string("startColorVariance") + channels[i]).c_str(), 0);
        set((std::string("finishColor") + channels[i]).c_str(), e.rgbaEnd[i]);
        set((std::string("finishColorVariance") + channels[i]).c_str(), 0);
    }
    set("blendFuncSource", 770);                        // source alpha
    set("blendFuncDestination", e.additive ? 1 : 771);  // one, or one minus source alpha
    set("maxRadius", 0);
    set("maxRadiusVariance", 0);
    set("minRadius", 0);
    set("rotatePerSecond", 0);
    set("rotatePerSecondVariance", 0);
    // Set directly because the set helper only takes numbers.
    d.set("textureFileName", e.texture);
    return writePlist(d, out);
}

// Draws a drop with its tip at the top, as y runs down in cairo. The second curve mirrors the
// first about w / 2, and the path keeps one pixel from the top and bottom edges. The shape carries
// its own blue, so a white start colour leaves it as drawn.
bool dropTexture(Bytes& out, int w, int h) {
    Picture p(w, h);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, w / 2.0, 1);
    cairo_curve_to(cr, w * 0.9, h * 0.5, w * 0.95, h - 2, w / 2.0, h - 1);
    cairo_curve_to(cr, w * 0.05, h - 2, w * 0.1, h * 0.5, w / 2.0, 1);
    cairo_close_path(cr);
    softFill(cr, palette::kSky, 0, h, 1.2);
    // A highlight left of the middle, in the wide lower part: for 24 by 32 its centre is (9.6,
    // 19.84) and its radius 2.88.
    cairo_arc(cr, w * 0.4, h * 0.62, w * 0.12, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    return p.toPng(out);
}

// White, so the start and finish colours (or the game's tint) colour it.
bool softBlob(Bytes& out, int size) {
    Picture p(size, size);
    cairo_t* cr = p.cr();
    // The outer circle touches the picture's sides. At size 32 alpha goes from 1 in the centre to
    // 0.8 at 8 pixels and 0 at 16, so no square edge shows.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, size / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // Paints the whole square: beyond the outer circle cairo extends the last stop, so the corners
    // stay transparent.
    cairo_paint(cr);
    // The context holds its own reference to the pattern; this releases the one from its creation.
    cairo_pattern_destroy(g);
    return p.toPng(out);
}

// Two open white arcs around one centre. The outer stroke covers radii 11 to 15 and the inner one
// 4.5 to 7.5, which leaves a gap between them and a margin of 5 pixels for the emitter's rotation.
bool swirl(Bytes& out) {
    Picture p(40, 40);
    cairo_t* cr = p.cr();
    cairo_arc(cr, 20, 20, 13, 0.2, kPi * 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The stroke above cleared the path, so no line joins the arcs; the colour carries over.
    cairo_arc(cr, 20, 20, 6, kPi, kPi * 2.4);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return p.toPng(out);
}

bool sparkleTexture(Bytes& out) {
    Picture p(36, 36);
    cairo_t* cr = p.cr();
    starPath(cr, 18, 18, 17, 5, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    // A disc over the star's centre gives the sparkle a solid core; the white source is still set.
    cairo_arc(cr, 18, 18, 5, 0, 2 * kPi);
    cairo_fill(cr);
    return p.toPng(out);
}

}  // namespace

// Registers each effect's plist and texture. The makers run later, in Pack::run, so the emitters
// are static: they outlive this call and the lambdas can use them without capturing.
void addParticles(Pack& pack) {
    // Water drops come in bursts: the tuft restarts the emitter once it has stopped.
    static const Emitter water{
        "water.png",    6, 0.4,  270, 10, 20, 10, 0, -600, 0.7, 0.2, 18, 4, 14, 4, 2, {1, 1, 1, 1},
        {1, 1, 1, 0.4}, 0, false};
    // A variance of 180 around 90 covers the full circle, so the splash flies out in all
    // directions before gravity bends it down. Alpha ends at 0, so the drops fade instead of
    // vanishing.
    static const Emitter paint{"paint.png",    60,           -1,  90,   180, 60, 30, 0,
                               -200,           0.6,          0.2, 30,   10,  8,  10, 10,
                               {1, 1, 1, 0.9}, {1, 1, 1, 0}, 0,   false};
    // A narrow jet without gravity: at speed 320 for 0.6 seconds a puff travels about 192 units
    // while growing from 26 to 44.
    static const Emitter drier{
        "drier.png",    40,           -1,  90,   12, 320, 60, 0, 0, 0.6, 0.15, 26, 8, 44, 6, 6,
        {1, 1, 1, 0.7}, {1, 1, 1, 0}, 360, false};
    // Positive gravity makes the sparkles drift upwards as they shrink from 28 to 4 and turn from
    // gold to pink.
    static const Emitter magic{
        "magic.png",       80,  -1,  90, 180, 90, 40, 0, 40, 0.9, 0.3, 28, 10, 4, 20, 20, {1, 0.86, 0.35, 1},
        {1, 0.55, 0.8, 0}, 180, true};
    // Falls about 500 units in its 0.9 seconds: 378 from the speed and 122 from gravity. A taller
    // shower needs a longer life or more speed.
    static const Emitter shower{"shower.png",
                                220,
                                -1,
                                270,
                                14,
                                420,
                                80,
                                0,
                                -300,
                                0.9,
                                0.1,
                                14,
                                4,
                                10,
                                18,
                                4,
                                {0.85, 0.93, 1, 0.95},
                                {0.85, 0.93, 1, 0.2},
                                0,
                                false};
    pack.add("particles/water.plist", [](Bytes& out) { return emitterPlist(water, out); });
    pack.add("particles/paint.plist", [](Bytes& out) { return emitterPlist(paint, out); });
    pack.add("particles/drier.plist", [](Bytes& out) { return emitterPlist(drier, out); });
    pack.add("particles/magic.plist", [](Bytes& out) { return emitterPlist(magic, out); });
    pack.add("particles/shower2.plist", [](Bytes& out) { return emitterPlist(shower, out); });
    // Each picture's file name must match the texture field of its emitter, or the effect won't
    // find it. The plist's own name is free: shower2.plist uses shower.png.
    pack.add("particles/water.png", [](Bytes& out) { return dropTexture(out, 24, 32); });
    pack.add("particles/shower.png", [](Bytes& out) { return dropTexture(out, 16, 22); });
    pack.add("particles/paint.png", [](Bytes& out) { return softBlob(out, 32); });
    // swirl and sparkleTexture already have a maker's signature, so they need no lambda to supply
    // a size.
    pack.add("particles/drier.png", swirl);
    pack.add("particles/magic.png", sparkleTexture);
}

}  // namespace assets
