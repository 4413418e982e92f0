// Outside text made safe before use: names a host hands over that are joined
// to a folder must be one path component, and numbers are read with their range
// checked (sscanf's "%d" is undefined on overflow).
#pragma once

#include <cstddef>
#include <string>

// A name that stays inside the folder it is joined to: not empty, ".", "..",
// and without '/', '\' or control characters.
bool qzIsOnePathComponent(const std::string& name);
// `name` as one path component: '/', '\' and control characters become '_';
// "." and ".." get a leading '_'. An empty name stays empty (no component).
std::string qzAsPathComponent(const std::string& name);
// Reads an optional sign and decimal digits at `at`; false when there are no
// digits or the number is outside int. On success `at` moves past the number.
bool qzReadInt(const std::string& text, size_t& at, int& out);
