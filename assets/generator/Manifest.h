// The pack's manifest: one relative path a line, sorted. A former run's manifest
// is read back to know what to clean up, so reading it only ever yields paths
// that stay inside the pack's folder.
#pragma once

#include <string>
#include <vector>

namespace assets {

// The safe entries of a manifest text: relative, no "..", no empty names, no
// control characters; anything else is skipped.
std::vector<std::string> parseManifest(const std::string& text);
std::string formatManifest(const std::vector<std::string>& sortedPaths);
bool isSafeRelativePath(const std::string& path);

}  // namespace assets
