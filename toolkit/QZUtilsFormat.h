// printf-style formatting into a string that grows to fit: the toolkit's host
// arguments are built with it instead of fixed-size buffers.
#pragma once

#include <string>

std::string qzFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A C string from a caller that may pass null: null is an empty part.
inline std::string qzOrEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}
