// Pictures of the salon's tools and decorations, drawn into a square picture of
// the given size: big, simple, recognisable shapes a child knows without reading.
#pragma once

#include "assets/generator/Draw.h"

namespace assets {

using ArtFn = void (*)(cairo_t* cr, double size);

namespace tools {
void comb(cairo_t* cr, double size);
void drier(cairo_t* cr, double size);
void scissors(cairo_t* cr, double size);
void clipper(cairo_t* cr, double size);
void razor(cairo_t* cr, double size);
void restorer(cairo_t* cr, double size);
void perm(cairo_t* cr, double size);
void curlers(cairo_t* cr, double size);
void straightener(cairo_t* cr, double size);
void shampoo(cairo_t* cr, double size);
void towel(cairo_t* cr, double size);
void shower(cairo_t* cr, double size);
void showerBack(cairo_t* cr, double size);  // turned to spray: the holes face the viewer
void dyeBottle(cairo_t* cr, double size, Rgb colour);
}  // namespace tools

namespace decorations {
void bow(cairo_t* cr, double size, Rgb colour);
void flower(cairo_t* cr, double size, Rgb colour, int petals);
void starClip(cairo_t* cr, double size, Rgb colour);
void heartClip(cairo_t* cr, double size, Rgb colour);
void butterfly(cairo_t* cr, double size, Rgb colour);
void glasses(cairo_t* cr, double size, Rgb colour);
void crown(cairo_t* cr, double size, Rgb colour);
void partyHat(cairo_t* cr, double size, Rgb colour);
void tiara(cairo_t* cr, double size, Rgb colour);
void sunHat(cairo_t* cr, double size, Rgb colour);
void beanie(cairo_t* cr, double size, Rgb colour);
void wreath(cairo_t* cr, double size, Rgb colour);
void sticker(cairo_t* cr, double size, int kind);              // face stickers 0 … 5
void garment(cairo_t* cr, double size, int kind, Rgb colour);  // clothes 0 … 5
}  // namespace decorations

// A soft shadow blob for under a toolbar item.
void itemShadow(cairo_t* cr, double w, double h);

}  // namespace assets
