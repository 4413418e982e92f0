// Helpers for the pack's tests: where the pack is, its manifest, and file access.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

std::string packDir();        // the pack the build generated
std::string generatorPath();  // the generator program
std::vector<std::string> readManifest(const std::string& dir);
bool readFile(const std::string& path, std::vector<std::uint8_t>& out);
bool endsWith(const std::string& s, const std::string& tail);
// Runs the generator into dir (no shell involved); true when it exits with 0.
bool runGenerator(const std::string& dir, int threads);

}  // namespace assets_test
