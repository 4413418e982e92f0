// The four pets of the salon, each in "haircut/model<n>": the skeleton (bone
// "root" with the body and head bones directly under it, slots "Face", "Body" and
// "clothes", and the reactions the salon plays), the front and back hair layouts
// whose "hair…" placeholders become tufts, the body rectangles, the face mask and
// a starting pose. The hair layouts have the size of the head picture, and the
// head's bone sits where the layouts are anchored, so hair, eyes and stickers stay
// on the head as it moves.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Layout.h"
#include "assets/generator/PetArt.h"
#include "assets/generator/Rig.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
using namespace pet;

// Skeleton space, y up, origin between the feet.
constexpr double kBodyBoneY = 20;
constexpr double kHeadBoneY = 262;                           // the neck
constexpr double kFaceOffsetY = kHeadH - 30 - kHeadH / 2.0;  // the neck is 30 above the head's bottom edge

// Places in the hair layouts (y up, the head picture's box).
constexpr double kLayoutHeadCy = kHeadH - kHeadCy;
constexpr double kLayoutEyeY = kHeadH - kEyeY;

std::shared_ptr<Rig> petRig(PetKind kind) {
    auto rig = std::make_shared<Rig>();
    rig->pageName = "skeleton.png";
    rig->width = 360;
    rig->height = 560;
    const double earsY = kind == PetKind::Rabbit ? 130 : 0;
    auto region = [&](const char* name, int w, int h, std::function<void(cairo_t*)> draw) {
        rig->regions.push_back({name, w, h, std::move(draw)});
    };
    region("head", kHeadW, kHeadH, [kind](cairo_t* cr) { head(cr, kind, FaceLook::Calm); });
    region("head_happy", kHeadW, kHeadH, [kind](cairo_t* cr) { head(cr, kind, FaceLook::Happy); });
    region("head_surprise", kHeadW, kHeadH, [kind](cairo_t* cr) { head(cr, kind, FaceLook::Surprised); });
    region("head_wince", kHeadW, kHeadH, [kind](cairo_t* cr) { head(cr, kind, FaceLook::Wince); });
    region("body", kBodyW, kBodyH, [kind](cairo_t* cr) { body(cr, kind); });
    region("ears", kEarsW, kEarsH, [kind, earsY](cairo_t* cr) { ears(cr, kind, earsY); });
    region("paws", kPawsW, kPawsH, [kind](cairo_t* cr) { paws(cr, kind); });
    region("tail", kTailW, kTailH, [kind](cairo_t* cr) { tail(cr, kind); });
    region("clothes", kClothesW, kClothesH, [](cairo_t*) {});  // worn clothes replace this picture

    rig->bones = {
        {"root", "", 0, 0, 0, 0},
        {"body", "root", 0, kBodyBoneY, 0, 200},
        {"head", "root", 0, kHeadBoneY, 0, 150},
        {"ears", "head", 0, kHeadH - 30 - kEyeY + kEarsBoneAboveEyes, 0, 0},
        {"tail", "body", 96, 50, 0, 60},
        {"paws", "body", 0, 70, 0, 0},
    };
    rig->slots = {
        {"tail", "tail", "tail"}, {"Body", "body", "body"}, {"clothes", "body", "clothes"},
        {"paws", "paws", "paws"}, {"ears", "ears", "ears"}, {"Face", "head", "head"},
    };
    rig->attachments = {
        {"tail", "tail", "tail", 40, 40, 0},
        {"Body", "body", "body", 0, kBodyH / 2.0 - 5, 0},
        {"clothes", "clothes", "clothes", 0, 150, 0},
        {"paws", "paws", "paws", 0, 0, 0},
        {"ears", "ears", "ears", 0, earsY, 0},
        {"Face", "head", "head", 0, kFaceOffsetY, 0},
        {"Face", "head_happy", "head_happy", 0, kFaceOffsetY, 0},
        {"Face", "head_surprise", "head_surprise", 0, kFaceOffsetY, 0},
        {"Face", "head_wince", "head_wince", 0, kFaceOffsetY, 0},
    };

    auto rot = [](const char* bone, std::vector<RigKey> keys) {
        return RigBoneTimeline{bone, "rotate", keys};
    };
    auto move = [](const char* bone, std::vector<RigKey> keys) {
        return RigBoneTimeline{bone, "translate", keys};
    };
    auto scale = [](const char* bone, std::vector<RigKey> keys) {
        return RigBoneTimeline{bone, "scale", keys};
    };
    auto face = [](std::vector<RigAttachmentKey> keys) { return RigSlotTimeline{"Face", keys}; };

    const RigAnimation idle{"Idle",
                            {rot("head", {{0, 0, 0}, {0.6, 3, 0}, {1.2, 0, 0}, {1.8, -3, 0}, {2.4, 0, 0}}),
                             scale("body", {{0, 1, 1}, {1.2, 1.02, 0.98}, {2.4, 1, 1}}),
                             rot("tail", {{0, 0, 0}, {0.6, 18, 0}, {1.2, 0, 0}, {1.8, 18, 0}, {2.4, 0, 0}}),
                             rot("ears", {{0, 0, 0}, {1.2, -2, 0}, {2.4, 0, 0}})},
                            {face({{0, "head"}})}};
    const RigAnimation smile{
        "Smill",
        {rot("head", {{0, 0, 0}, {0.3, 7, 0}, {0.8, -4, 0}, {1.2, 0, 0}}),
         rot("tail", {{0, 0, 0}, {0.2, 25, 0}, {0.4, -10, 0}, {0.6, 25, 0}, {1.2, 0, 0}})},
        {face({{0, "head_happy"}, {1.2, "head"}})}};
    auto surprise = [&](const char* name) {
        return RigAnimation{name,
                            {move("root", {{0, 0, 0}, {0.15, 0, 36}, {0.4, 0, 0}, {1.0, 0, 0}}),
                             scale("head", {{0, 1, 1}, {0.15, 1.08, 1.08}, {0.6, 1, 1}}),
                             rot("ears", {{0, 0, 0}, {0.15, 8, 0}, {0.6, 0, 0}})},
                            {face({{0, "head_surprise"}, {1.0, "head"}})}};
    };
    const RigAnimation well{"Well",
                            {rot("head", {{0, 0, 0}, {0.3, -6, 0}, {0.6, 5, 0}, {0.9, -3, 0}, {1.2, 0, 0}}),
                             move("head", {{0, 0, 0}, {0.3, 0, -8}, {0.6, 0, 0}, {0.9, 0, -6}, {1.2, 0, 0}})},
                            {face({{0, "head_happy"}, {1.2, "head"}})}};
    const RigAnimation veryHappy{
        "Very Happy",
        {move("root", {{0, 0, 0}, {0.25, 0, 60}, {0.5, 0, 0}, {0.75, 0, 40}, {1.0, 0, 0}, {1.4, 0, 0}}),
         rot("head", {{0, 0, 0}, {0.25, 8, 0}, {0.5, -8, 0}, {0.75, 6, 0}, {1.0, 0, 0}}),
         scale("body", {{0, 1, 1}, {0.5, 1.06, 0.94}, {0.6, 1, 1}, {1.0, 1.05, 0.95}, {1.1, 1, 1}}),
         rot("tail", {{0, 0, 0}, {0.2, 30, 0}, {0.4, -15, 0}, {0.6, 30, 0}, {0.8, -15, 0}, {1.4, 0, 0}})},
        {face({{0, "head_happy"}, {1.4, "head"}})}};
    // Blown about by the drier: the head shakes, the ears fly back and the eyes squeeze shut.
    const RigAnimation drier{
        "Hair drier",
        {rot("head", {{0, 0, 0},
                      {0.12, -9, 0},
                      {0.25, 7, 0},
                      {0.38, -8, 0},
                      {0.5, 6, 0},
                      {0.62, -9, 0},
                      {0.75, 7, 0},
                      {0.88, -6, 0},
                      {1.0, 0, 0}}),
         rot("ears", {{0, -16, 0}, {0.25, -22, 0}, {0.5, -14, 0}, {0.75, -22, 0}, {1.0, -16, 0}}),
         scale("body", {{0, 1, 1}, {0.5, 1.03, 0.97}, {1.0, 1, 1}}),
         move("head", {{0, 0, -4}, {0.5, -3, -6}, {1.0, 0, -4}})},
        {face({{0, "head_wince"}})}};
    rig->animations = {idle, smile, surprise("Surprise"), surprise("surprise"), well, veryHappy, drier};
    return rig;
}

// Tufts rooted on circles around the head's centre (y up), angles in degrees.
void addTufts(platform::ValueDict& subs, int& index, const std::string& picture, double radius,
              std::initializer_list<double> angles, const char* prefix) {
    int n = 0;
    for (double a : angles) {
        const double x = kHeadCx + radius * std::cos(a * kPi / 180.0);
        const double y = kLayoutHeadCy + radius * std::sin(a * kPi / 180.0);
        char key[16];
        std::snprintf(key, sizeof(key), "%s%02d", prefix, ++n);
        subs.set(key, spriteEntry(picture, index++, std::round(x), std::round(y)));
    }
}

// The hair rectangle holds every tuft's root with room to spare, so no tuft sits
// on its left or bottom edge.
platform::ValueDict hairRects() {
    platform::ValueDict rects;
    rects.set("rect_hair", rectEntry(0, 16, 110, kHeadW - 32, kHeadH - 110));
    rects.set("rect_face", rectEntry(1, 70, 30, kHeadW - 140, 150));
    return rects;
}

bool frontHair(int pet, Bytes& out) {
    const std::string picture = "haircut/model" + std::to_string(pet) + "/hairs/long/001.png";
    platform::ValueDict subs;
    int index = 0;
    addTufts(subs, index, picture, 96, {52, 72, 90, 108, 128}, "hair");
    platform::ValueDict root;
    root.set("contentSize", pairText(kHeadW, kHeadH));
    root.set("subSprite", subs);
    root.set("rects", hairRects());
    return writePlist(root, out);
}

bool backHair(int pet, Bytes& out) {
    const std::string dir = "haircut/model" + std::to_string(pet);
    platform::ValueDict subs;
    int index = 0;
    addTufts(subs, index, dir + "/hairs/long/001.png", 112, {8, 30, 52, 74, 106, 128, 150, 172}, "hairBack");
    subs.set("eyeWhite", spriteEntry(dir + "/eyeWhite.png", index++, kHeadCx, kLayoutEyeY));
    subs.set("eyeLeft", spriteEntry(dir + "/pupil.png", index++, kHeadCx - kEyeDx, kLayoutEyeY));
    subs.set("eyeRight", spriteEntry(dir + "/pupil.png", index++, kHeadCx + kEyeDx, kLayoutEyeY));
    platform::ValueDict root;
    root.set("contentSize", pairText(kHeadW, kHeadH));
    root.set("subSprite", subs);
    root.set("rects", hairRects());
    return writePlist(root, out);
}

// Accessories dropped on these rectangles (body picture's box, y up) ride the body.
bool bodyRects(Bytes& out) {
    platform::ValueDict rects;
    rects.set("rect_belly", rectEntry(0, 50, 40, kBodyW - 100, 170));
    rects.set("rect_feet", rectEntry(1, 20, 0, kBodyW - 40, 50));
    platform::ValueDict root;
    root.set("contentSize", pairText(kBodyW, kBodyH));
    root.set("rects", rects);
    return writePlist(root, out);
}

// A neat starting style: the fringe swept aside, the back hair falling to the
// shoulders, a few curls, and an accessory on top.
bool startingPose(int pet, Bytes& out) {
    struct Tuft {
        double rotation, length, flip;
        int curly;
    };
    // Fringe swept to both sides with one curl on top; the back hair falls to the shoulders.
    const Tuft tufts[] = {
        {20, 0.6, 1, 0},   {340, 0.55, 1, 0},  {270, 0.6, 1, 1},   {200, 0.55, -1, 0}, {160, 0.6, -1, 0},
        {62, 0.75, 1, 0},  {42, 0.75, 1, 2},   {22, 0.7, 1, 0},    {352, 0.65, 1, 0},  {188, 0.65, -1, 0},
        {158, 0.7, -1, 0}, {138, 0.75, -1, 2}, {118, 0.75, -1, 0},
    };
    platform::ValueDict hairs;
    int i = 0;
    for (const Tuft& t : tufts) {
        platform::ValueDict h;
        h.set("color", "1");
        // Each pet wears its curls a little differently.
        const int curly = pet == 1 ? 0 : pet == 3 ? (t.curly ? 1 : 0) : t.curly;
        h.set("curly", std::to_string(curly));
        h.set("rotation", std::to_string(static_cast<int>(t.rotation)));
        h.set("scale", pairText(t.length, t.flip));
        h.set("status", "0");
        hairs.set(std::to_string(i++), h);
    }
    platform::ValueDict topper;
    topper.set("onlyHead", "0");
    topper.set("position", pairText(220, 262));
    topper.set("scale", "0.8");
    topper.set("rotation", "15");
    static const char* const kToppers[] = {
        "haircut/toolbar/page6/starGold.png", "haircut/toolbar/page5/bowPink.png",
        "haircut/toolbar/page5/daisy.png", "haircut/toolbar/page5/bowYellow.png"};
    topper.set("file", kToppers[pet - 1]);
    platform::ValueDict toppers;
    toppers.set("0", topper);
    platform::ValueDict root;
    root.set("hairs", hairs);
    root.set("topper", toppers);
    return writePlist(root, out);
}

bool picture(int w, int h, const std::function<void(cairo_t*)>& draw, Bytes& out) {
    Picture p(w, h);
    draw(p.cr());
    return p.toPng(out);
}

}  // namespace

void addPets(Pack& pack) {
    for (int n = 1; n <= 4; ++n) {
        const PetKind kind = static_cast<PetKind>(n);
        const std::string dir = "haircut/model" + std::to_string(n);
        addRig(pack, dir + "/skeleton.json", dir + "/skeleton.atlas", petRig(kind));
        pack.add(dir + "/model_hair_front.plist", [n](Bytes& out) { return frontHair(n, out); });
        pack.add(dir + "/model_hair_back.plist", [n](Bytes& out) { return backHair(n, out); });
        pack.add(dir + "/model_body.plist", bodyRects);
        pack.add(dir + "/facePasterMask.png", [kind](Bytes& out) {
            return picture(
                kHeadW, kHeadH, [kind](cairo_t* cr) { faceMask(cr, kind); }, out);
        });
        pack.add(dir + "/eyeWhite.png",
                 [](Bytes& out) { return picture(kEyeWhiteW, kEyeWhiteH, eyeWhite, out); });
        pack.add(dir + "/pupil.png", [](Bytes& out) { return picture(kPupil, kPupil, pupil, out); });
        pack.add(dir + "/hairs/pose.plist", [n](Bytes& out) { return startingPose(n, out); });
    }
}

}  // namespace assets
