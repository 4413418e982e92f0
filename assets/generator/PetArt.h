// The four pets' pictures, drawn for their skeletons: head (with see-through eye
// holes, since the eyes that follow the finger sit behind it), ears, body, paws,
// tail, the eye whites and pupils, and the face mask that clips stickers.
// Pictures are drawn y down in their own box.
#pragma once

#include <cairo.h>

namespace assets {

enum class PetKind { Dog = 1, Cat = 2, Rabbit = 3, Monkey = 4 };
enum class FaceLook { Calm, Happy, Surprised, Wince };

namespace pet {
constexpr int kHeadW = 320, kHeadH = 300;  // also the hair layouts' size
constexpr double kHeadCx = 160, kHeadCy = 160, kHeadR = 122;
constexpr double kEyeY = 150, kEyeDx = 50, kEyeHole = 25;
constexpr int kBodyW = 260, kBodyH = 250;
constexpr int kEarsW = 320, kEarsH = 240;
constexpr double kEarsBoneAboveEyes = 20;  // the ears' bone, above the eye line of the head
constexpr int kTailW = 130, kTailH = 130;
constexpr int kPawsW = 230, kPawsH = 70;
constexpr int kClothesW = 200, kClothesH = 150;
constexpr int kEyeWhiteW = 190, kEyeWhiteH = 64;
constexpr int kPupil = 30;

void head(cairo_t* cr, PetKind kind, FaceLook look);
// raise: how far the ears' picture sits above its bone (its eye-hole area is kept clear).
void ears(cairo_t* cr, PetKind kind, double raise);
void body(cairo_t* cr, PetKind kind);
void paws(cairo_t* cr, PetKind kind);
void tail(cairo_t* cr, PetKind kind);
void eyeWhite(cairo_t* cr);
void pupil(cairo_t* cr);
void faceMask(cairo_t* cr, PetKind kind);  // opaque over the face, clear in the eye holes
// The whole happy face as the title's wheel shows it, in the head's box: eyes, ears
// (the rabbit's standing tall above the head, reaching up to kPortraitTop) and the
// head; the dog with its big nose and its tongue out.
constexpr double kPortraitTop = -80;
void portrait(cairo_t* cr, PetKind kind);
}  // namespace pet

}  // namespace assets
