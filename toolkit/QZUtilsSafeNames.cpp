/*
 * Tests or rewrites names byte by byte against one shared list of forbidden characters, and parses
 * integers by hand so that overflow is caught before it happens.
 */
#include "toolkit/QZUtilsSafeNames.h"

#include <climits>

namespace {
// Takes an unsigned char because the bytes of UTF-8 letters could be negative as plain char and
// would then count as control characters.
bool breaksOutOfAFolder(unsigned char c) {
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
}
}  // namespace

bool qzIsOnePathComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (breaksOutOfAFolder(c)) return false;
    return true;
}

std::string qzAsPathComponent(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 1);
    for (unsigned char c : name)
        out.push_back(breaksOutOfAFolder(c) ? '_' : static_cast<char>(c));
    if (out == "." || out == "..") out = "_" + out;
    return out;
}

bool qzReadInt(const std::string& text, size_t& at, int& out) {
    size_t i = at;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t firstDigit = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // One more than INT_MAX is let through so that "-2147483648" can be read; the range check
        // after the sign is applied refuses the positive 2147483648. On failure, at and out keep
        // their values.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (i == firstDigit) return false;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    out = static_cast<int>(value);
    at = i;
    return true;
}
