// String helpers with the toolkit's first/last-occurrence rules.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/base/Value.h"
#include "toolkit/QZUtils.h"

namespace {

std::string orEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

// strtol as atoi reads it, without atoi's undefined overflow.
long readLong(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

// Where long is wider than int, a larger number is held at the int limits instead of wrapping:
// "3000000000" gives INT_MAX. Text without a leading number gives 0.
int readInt(const std::string& text) {
    long value = readLong(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The characters [from, to) of text, or "" when the range is empty or reversed.
std::string slice(const std::string& text, size_t from, size_t to) {
    if (to > text.size()) to = text.size();
    return from < to ? text.substr(from, to - from) : std::string();
}

}  // namespace

// Changes the first occurrence only and tells whether there was one. A null replacement deletes
// the match; an empty search text matches at 0, so the replacement goes in front.
bool QZUtils::replace(std::string& text, const char* from, const char* to) {
    if (!from) return false;
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, std::strlen(from), orEmpty(to));
    return true;
}

std::string QZUtils::replace(const char* text, const char* from, const char* to) {
    std::string result = orEmpty(text);
    replace(result, from, to);
    return result;
}

bool QZUtils::replaceAll(std::string& text, const char* from, const char* to) {
    if (!from) return true;
    std::string target(from), replacement = orEmpty(to);
    if (target.empty() || replacement.find(target) != std::string::npos) {
        // Searching from the start again would never end: replace each occurrence once.
        qzLog("replaceAll", "replacement holds the searched text, one pass only");
        if (target.empty()) return true;
        for (size_t at = text.find(target); at != std::string::npos;
             at = text.find(target, at + replacement.size())) {
            text.replace(at, target.size(), replacement);
        }
        return true;
    }
    // Each round searches from the start again, so matches formed by joining the remains are
    // replaced too: deleting "ab" from "aabb" leaves "ab", then "".
    while (replace(text, from, to)) {
    }
    return true;
}

// An empty prefix matches any text, a null one matches none, and a text shorter than the prefix
// compares unequal.
bool QZUtils::startWith(const std::string& text, const char* prefix) {
    return prefix && text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool QZUtils::startWith(const char* text, const char* prefix) {
    return startWith(orEmpty(text), prefix);
}

bool QZUtils::endWith(const std::string& text, const char* suffix) {
    if (!suffix) return false;
    // The first occurrence decides: in "a.png" the suffix ".png" is found at 1, and 1 + 4 is the
    // length 5.
    size_t at = text.find(suffix);
    return at != std::string::npos && at + std::strlen(suffix) == text.size();
}

bool QZUtils::endWith(const char* text, const char* suffix) {
    return endWith(orEmpty(text), suffix);
}

bool QZUtils::equals(const std::string& a, const char* b) {
    return b && a == b;
}

bool QZUtils::equals(const char* a, const char* b) {
    // Two null pointers are equal; null and "" are not.
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

// Appends to out without clearing it. A run of separators counts as one and a trailing run adds
// nothing, but a leading one yields an empty first piece: ",a,,b," gives "", "a", "b". Empty text
// gives one empty piece, and without separators the whole text is one piece.
void QZUtils::split(const std::string& text, const char* separators, std::vector<std::string>& out) {
    std::string seps = orEmpty(separators);
    size_t start = 0;
    for (;;) {
        size_t end = text.find_first_of(seps, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(seps, end);
        if (start == std::string::npos) return;
    }
}

void QZUtils::split(const char* text, const char* separators, std::vector<std::string>& out) {
    split(orEmpty(text), separators, out);
}

// "{12,34}" has its comma at 3, so x reads characters 1 to 2 and y characters 4 to 5. The first
// and last characters are dropped whatever they are. Null or text without a comma leaves x and y
// as the caller set them.
void QZUtils::parsePositionCString(const char* text, float& x, float& y) {
    if (!text) return;
    std::string s(text);
    size_t comma = s.find(',');
    if (comma == std::string::npos) return;
    // Between the opening brace and the comma, and between the comma and the closing brace.
    // Read as float directly: a number past the float range comes back infinite, where
    // narrowing a double would be undefined.
    x = std::strtof(slice(s, 1, comma).c_str(), nullptr);
    y = std::strtof(slice(s, comma + 1, s.size() - 1).c_str(), nullptr);
}

void QZUtils::parsePositionString(const platform::Value* text, float& x, float& y) {
    if (!text) return;
    parsePositionCString(text->asString().c_str(), x, y);
}

platform::Color3B QZUtils::parseColorString(const char* text) {
    std::string s = orEmpty(text);
    size_t first = s.find('|');
    if (first == std::string::npos) return platform::Color3B::black();
    size_t second = s.find('|', first + 1);
    if (second == std::string::npos) return platform::Color3B::black();
    // Channels are cut to their low eight bits, not clamped: 256 becomes 0 and −1 becomes 255.
    // Text with fewer than two bars gives black.
    auto low8 = [](const std::string& part) { return static_cast<uint8_t>(readLong(part) & 0xFF); };
    return {low8(s.substr(0, first)), low8(slice(s, first + 1, second)), low8(s.substr(second + 1))};
}

platform::Color3B QZUtils::parseColorString(const platform::Value* text) {
    return text ? parseColorString(text->asString().c_str()) : platform::Color3B::black();
}

// Appends to out. "1,2," gives 1 and 2, with nothing for the trailing comma. A field that begins
// with a comma takes that comma in and reads as 0, so "1,,2" gives 1 and 0.
void QZUtils::parseIntString(const char* text, std::vector<int>& out) {
    std::string s = orEmpty(text);
    size_t start = 0;
    while (start < s.size()) {
        // A field is at least one character long: its comma is looked for after it.
        size_t comma = s.find(',', start + 1);
        if (comma == std::string::npos) {
            out.push_back(readInt(s.substr(start)));
            return;
        }
        out.push_back(readInt(s.substr(start, comma - start)));
        start = comma + 1;
    }
}

// The pointers belong to the strings in the vector and last only while those are neither changed
// nor destroyed. The caller's array needs room for in.size() entries.
void QZUtils::vectorToArray(std::vector<std::string>& in, const char** out) {
    if (!out) return;
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = in[i].c_str();
}

void QZUtils::arrayToVector(const char** in, int n, std::vector<std::string>& out) {
    if (!in) return;
    for (int i = 0; i < n; ++i)
        out.push_back(orEmpty(in[i]));
}

void QZUtils::vectorCopy(const std::vector<std::string>& src, std::vector<std::string>& dst, bool append) {
    std::vector<std::string> copy(src);  // src may be dst itself
    // Without append the block goes in front in its own order: {1, 2} copied into {3} gives {1, 2,
    // 3}.
    dst.insert(append ? dst.end() : dst.begin(), copy.begin(), copy.end());
}
