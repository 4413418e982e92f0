// White pictograms for the round buttons, drawn inside a square of the given size
// centred on (cx, cy): house, note, camera, star and the rest. Each is filled and
// outlined at once.
#pragma once

#include <cairo.h>

namespace assets {

using IconFn = void (*)(cairo_t* cr, double cx, double cy, double size);

namespace icons {
void menuBars(cairo_t* cr, double cx, double cy, double size);
void cross(cairo_t* cr, double cx, double cy, double size);
void house(cairo_t* cr, double cx, double cy, double size);
void note(cairo_t* cr, double cx, double cy, double size);
void noteMuted(cairo_t* cr, double cx, double cy, double size);
void camera(cairo_t* cr, double cx, double cy, double size);
void medal(cairo_t* cr, double cx, double cy, double size);
void star(cairo_t* cr, double cx, double cy, double size);
void gameGrid(cairo_t* cr, double cx, double cy, double size);
void arrowRight(cairo_t* cr, double cx, double cy, double size);
void arrowLeft(cairo_t* cr, double cx, double cy, double size);
void share(cairo_t* cr, double cx, double cy, double size);
void trophy(cairo_t* cr, double cx, double cy, double size);
void envelope(cairo_t* cr, double cx, double cy, double size);
void photo(cairo_t* cr, double cx, double cy, double size);
void changeScene(cairo_t* cr, double cx, double cy, double size);
void info(cairo_t* cr, double cx, double cy, double size);
void heart(cairo_t* cr, double cx, double cy, double size);
void play(cairo_t* cr, double cx, double cy, double size);
}  // namespace icons

}  // namespace assets
