/*
 * Formats in two passes, one to measure and one to write, each with its own va_list because a pass
 * uses its list up.
 */
#include "toolkit/QZUtilsFormat.h"

#include <cstdarg>
#include <cstdio>

std::string qzFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // An encoding error (negative) and an empty text both leave out empty.
    if (needed > 0) {
        out.resize(static_cast<size_t>(needed));
        std::vsnprintf(&out[0], out.size() + 1, format, args);
    }
    va_end(args);
    return out;
}
