// Writing plist layouts: sprite entries with a picture, an index and a position,
// and named rectangles, in the key set the layout loader reads. Positions are in
// the parent's space (origin at its bottom-left, y up).
#pragma once

#include <string>

#include "assets/generator/Pack.h"
#include "platform/base/Value.h"

namespace assets {

std::string pairText(double x, double y);  // "{x,y}"

platform::ValueDict spriteEntry(const std::string& file, int index, double x, double y);
platform::ValueDict rectEntry(int index, double x, double y, double w, double h);

bool writePlist(const platform::ValueDict& root, Bytes& out);

}  // namespace assets
