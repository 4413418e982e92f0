// The pets' hair tufts. Each tuft picture is a tapered strand lying along +x
// with its root at the left edge, centred on y = 33 of a 66-point-high picture,
// so its body covers y 22 … 44. Every state the tuft's file-name rule can form
// is drawn for every colour: long and short, straight, wavy ("_curly") and
// ringlets ("_curly2"), the falling cut pieces ("_drop"), the root stub, and
// the cut powder. Each pet has its own strand style.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/HairColors.h"
#include "assets/generator/Layout.h"
#include "assets/generator/Synth.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPetCount = 4;
constexpr double kMidY = 33.0;
constexpr int kLongWidth = 206, kShortWidth = 110, kRootWidth = 40, kTuftHeight = 66;

enum class Curl { Straight, Wavy, Ringlets };
enum class Length { Long, Short };

// How one pet's hair looks.
struct Style {
    double rootHalfWidth;  // half the strand's thickness at the root
    double taper;          // exponent of the thinning towards the tip
    double tipHalfWidth;
    int strandLines;
    bool fluffy;  // soft bumps along the edges (rabbit)
    bool spiky;   // split tip (monkey)
};

const Style kStyles[kPetCount] = {
    {11.0, 1.6, 3.0, 3, false, false},  // dog: thick, round tips
    {10.0, 1.1, 0.9, 2, false, false},  // cat: sleek, fine tips
    {11.5, 2.2, 4.0, 2, true, false},   // rabbit: fluffy
    {11.0, 1.4, 2.0, 3, false, true},   // monkey: spiky
};

Rgb hairRgb(int colorNo) {
    const HairColor& c = kHairColors[colorNo - 1];
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

struct Point2 {
    double x, y;
};

// A strand: a centre line sampled from root to tip and a half width at each sample.
struct Strand {
    std::vector<Point2> centre;
    std::vector<double> half;
};

Strand makeStrand(double length, Curl curl, const Style& st, bool loosePiece, double startX) {
    Strand s;
    const int n = 140;
    for (int i = 0; i <= n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double along = startX + u * length;
        Point2 p{along, kMidY};
        switch (curl) {
            case Curl::Straight:
                p.y += 1.2 * std::sin(u * kPi * 1.5);
                break;
            case Curl::Wavy:
                p.y += 7.5 * std::sin(u * length / 44.0 * 2 * kPi) * std::min(1.0, u * 4);
                break;
            case Curl::Ringlets: {
                // A trochoid: the centre line loops back on itself, making coils.
                const double theta = u * length / 30.0 * 2 * kPi;
                const double r = 9.0 * std::min(1.0, u * 5);
                p.x += r * std::sin(theta) * 0.9;
                p.y += r * std::cos(theta) - r;
                p.y += r * 0.5;
                break;
            }
        }
        double w;
        if (loosePiece) {
            w = st.rootHalfWidth * 0.85 * std::pow(std::sin(kPi * std::clamp(u, 0.02, 0.98)), 0.6) + 0.8;
        } else {
            w = st.tipHalfWidth + (st.rootHalfWidth - st.tipHalfWidth) * (1.0 - std::pow(u, st.taper));
        }
        if (curl == Curl::Ringlets) w *= 0.7;
        s.centre.push_back(p);
        s.half.push_back(w);
    }
    return s;
}

// Strokes the strand segment by segment with a round pen whose width follows the
// strand: first the outline colour a little wider, then the body, so the outline
// is a clean silhouette even where coils cross.
void paintStrand(cairo_t* cr, const Strand& s, Rgb colour, const Style& st, bool splitTip, Rng& rng) {
    const Rgb outline = darker(colour, 0.45);
    const Rgb body = colour;
    const Rgb shade = darker(colour, 0.18);
    const Rgb light = lighter(colour, 0.45);
    auto pass = [&](Rgb c, double extra, double scale, double offset) {
        setColor(cr, c);
        for (std::size_t i = 1; i < s.centre.size(); ++i) {
            const double w = s.half[i] * scale * 2 + extra;
            const double dy = offset * s.half[i];
            cairo_move_to(cr, s.centre[i - 1].x, s.centre[i - 1].y + dy);
            cairo_line_to(cr, s.centre[i].x, s.centre[i].y + dy);
            cairo_set_line_width(cr, std::max(0.8, w));
            cairo_stroke(cr);
        }
    };
    pass(outline, 3.0, 1.0, 0.0);
    if (st.fluffy) {
        // Soft bumps along both edges, drawn in the outline then the body colour.
        for (int layer = 0; layer < 2; ++layer) {
            setColor(cr, layer == 0 ? outline : body);
            for (std::size_t i = 8; i + 10 < s.centre.size(); i += 16) {
                for (int side : {-1, 1}) {
                    const double r = s.half[i] * 0.5 + (layer == 0 ? 1.5 : 0.0);
                    cairo_arc(cr, s.centre[i].x, s.centre[i].y + side * s.half[i] * 0.8, r, 0, 2 * kPi);
                    cairo_fill(cr);
                }
            }
        }
    }
    pass(shade, 0.0, 1.0, 0.0);
    pass(body, 0.0, 0.78, -0.18);
    pass(light, 0.0, 0.22, -0.5);  // the shine along the top
    // Strand lines give the tuft its grain.
    cairo_set_line_width(cr, 1.3);
    for (int k = 0; k < st.strandLines; ++k) {
        const double offset = -0.5 + (k + 1.0) / (st.strandLines + 1.0);
        const std::size_t from = 4 + static_cast<std::size_t>(rng.below(8));
        const std::size_t to = s.centre.size() * (6 + rng.below(3)) / 10;
        setColor(cr, k % 2 ? light : shade, 0.75);
        for (std::size_t i = from + 1; i < to; ++i) {
            cairo_move_to(cr, s.centre[i - 1].x, s.centre[i - 1].y + offset * s.half[i - 1] * 1.5);
            cairo_line_to(cr, s.centre[i].x, s.centre[i].y + offset * s.half[i] * 1.5);
        }
        cairo_stroke(cr);
    }
    if (splitTip) {
        // Two little split ends beside the tip.
        const Point2 tip = s.centre.back();
        const Point2 before = s.centre[s.centre.size() * 8 / 10];
        for (int side : {-1, 1}) {
            cairo_move_to(cr, before.x, before.y + side * 2);
            cairo_line_to(cr, tip.x - 10, tip.y + side * 9);
            setColor(cr, outline);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            setColor(cr, body);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
}

// A cut end: a few notches across the strand's tip.
void cutNotches(cairo_t* cr, double x, double half, Rgb colour) {
    setColor(cr, darker(colour, 0.45));
    cairo_set_line_width(cr, 1.5);
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, x - 5, kMidY + k * half * 0.55);
        cairo_line_to(cr, x + 1, kMidY + k * half * 0.55 + 1.5);
    }
    cairo_stroke(cr);
}

bool drawTuft(int pet, Length length, Curl curl, bool drop, int colorNo, Bytes& out) {
    const Style& st = kStyles[pet - 1];
    const Rgb colour = hairRgb(colorNo);
    const int width = length == Length::Long ? kLongWidth : kShortWidth;
    Picture p(width, kTuftHeight);
    char seed[64];
    std::snprintf(seed, sizeof(seed), "tuft%d-%d-%d-%d-%d", pet, static_cast<int>(length),
                  static_cast<int>(curl), drop ? 1 : 0, colorNo);
    Rng rng(seed);
    // Room for the round caps and the outline at both ends.
    const double start = st.rootHalfWidth * 0.6 + 2;
    const double strandLength = width - start - (curl == Curl::Ringlets ? 14 : 6);
    Strand s = makeStrand(strandLength, curl, st, drop, start);
    if (length == Length::Short && !drop) {
        // Short hair is blunt: it ends at a cut rather than a tip.
        for (double& h : s.half)
            h = std::max(h, st.rootHalfWidth * 0.55);
    }
    paintStrand(p.cr(), s, colour, st, st.spiky && curl == Curl::Straight && length == Length::Long && !drop,
                rng);
    if (length == Length::Short && !drop && curl == Curl::Straight) {
        cutNotches(p.cr(), s.centre.back().x + s.half.back(), s.half.back(), colour);
    }
    return p.toPng(out);
}

// What is left after the clipper: a short stub with a cut top.
bool drawRoot(int pet, int colorNo, Bytes& out) {
    const Style& st = kStyles[pet - 1];
    const Rgb colour = hairRgb(colorNo);
    Picture p(kRootWidth, kTuftHeight);
    cairo_t* cr = p.cr();
    const double h = st.rootHalfWidth;
    roundedRectPath(cr, 3, kMidY - h, kRootWidth - 8, 2 * h, h * 0.8);
    softFill(cr, colour, kMidY - h, kMidY + h, 2.5);
    cutNotches(cr, kRootWidth - 6, h, colour);
    return p.toPng(out);
}

// Clippings: a scatter of short snippets in the tuft's colour.
bool drawPowder(int pet, int colorNo, Bytes& out) {
    const Rgb colour = hairRgb(colorNo);
    Picture p(44, 44);
    cairo_t* cr = p.cr();
    char seed[32];
    std::snprintf(seed, sizeof(seed), "powder%d-%d", pet, colorNo);
    Rng rng(seed);
    for (int i = 0; i < 16; ++i) {
        const double x = 8 + rng.uniform() * 28, y = 8 + rng.uniform() * 28;
        const double a = rng.uniform() * kPi, len = 4 + rng.uniform() * 6;
        cairo_move_to(cr, x - std::cos(a) * len / 2, y - std::sin(a) * len / 2);
        cairo_line_to(cr, x + std::cos(a) * len / 2, y + std::sin(a) * len / 2);
        setColor(cr, darker(colour, 0.4));
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        setColor(cr, i % 3 ? colour : lighter(colour, 0.35));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    return p.toPng(out);
}

// Shaved: only a faint patch of stubble is left where the tuft grew.
bool drawShaved(Bytes& out) {
    Picture p(24, 24);
    cairo_t* cr = p.cr();
    Rng rng("shaved");
    for (int i = 0; i < 9; ++i) {
        cairo_arc(cr, 5 + rng.uniform() * 14, 5 + rng.uniform() * 14, 1.4, 0, 2 * kPi);
        setColor(cr, palette::kCocoa, 0.6);
        cairo_fill(cr);
    }
    return p.toPng(out);
}

// Anchors are in unit coordinates of each picture: tufts hinge at their root.
bool hairInfo(int pet, Bytes& out) {
    const Style& st = kStyles[pet - 1];
    const double rootX = (st.rootHalfWidth * 0.6 + 2) / kLongWidth;
    platform::ValueDict normal;
    normal.set("anchor", pairText(std::round(rootX * 1000) / 1000, 0.5));
    normal.set("minScale", "0.45");
    normal.set("maxScale", "1.25");
    platform::ValueDict shortState;
    shortState.set("anchor",
                   pairText(std::round((st.rootHalfWidth * 0.6 + 2) / kShortWidth * 1000) / 1000, 0.5));
    platform::ValueDict root;
    root.set("anchor", pairText(0.3, 0.5));
    platform::ValueDict info;
    info.set("normal", normal);
    info.set("short", shortState);
    info.set("root", root);
    return writePlist(info, out);
}

std::string stateFolder(Length length, Curl curl, bool drop) {
    std::string s = length == Length::Long ? "long" : "short";
    if (curl == Curl::Wavy) s += "_curly";
    if (curl == Curl::Ringlets) s += "_curly2";
    if (drop) s += "_drop";
    return s;
}

std::string numbered(const std::string& folder, int n) {
    char name[16];
    std::snprintf(name, sizeof(name), "/%03d.png", n);
    return folder + name;
}

}  // namespace

void addHairTufts(Pack& pack) {
    pack.add("haircut/hair_none.png", drawShaved);
    for (int pet = 1; pet <= kPetCount; ++pet) {
        const std::string hairs = "haircut/model" + std::to_string(pet) + "/hairs/";
        pack.add(hairs + "info.plist", [pet](Bytes& out) { return hairInfo(pet, out); });
        for (int c = 1; c <= kHairColorCount; ++c) {
            for (Length length : {Length::Long, Length::Short}) {
                for (Curl curl : {Curl::Straight, Curl::Wavy, Curl::Ringlets}) {
                    for (bool drop : {false, true}) {
                        pack.add(numbered(hairs + stateFolder(length, curl, drop), c),
                                 [=](Bytes& out) { return drawTuft(pet, length, curl, drop, c, out); });
                    }
                }
            }
            pack.add(numbered(hairs + "root", c), [=](Bytes& out) { return drawRoot(pet, c, out); });
            pack.add(numbered(hairs + "powder", c), [=](Bytes& out) { return drawPowder(pet, c, out); });
        }
    }
}

}  // namespace assets
