// A contact sheet of the pack's pictures: every PNG the manifest lists, scaled
// into a grid cell over a checkerboard (so transparency shows) with its path
// underneath. For looking at the art, not part of the pack.
#pragma once

#include <string>

namespace assets {

bool writeContactSheet(const std::string& packDir, const std::string& sheetPath);

}  // namespace assets
