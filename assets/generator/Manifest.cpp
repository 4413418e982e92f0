/*
 * Converts between a list of paths and manifest text, dropping on the way in each line that fails
 * the path check. Writing does no check, so a path that fails it would be written but not read
 * back.
 */
#include "assets/generator/Manifest.h"

#include <sstream>

namespace assets {

bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    // Checks one name per pass: "a/../b" passes "a", then fails on "..", while "a//b" fails on the
    // empty middle name.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Read as unsigned, so UTF-8 bytes above 0x7F don't turn negative and fail the first test.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    }
    return true;
}

std::vector<std::string> parseManifest(const std::string& text) {
    std::vector<std::string> paths;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CRLF line, which the control character test
        // would reject.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isSafeRelativePath(line)) paths.push_back(line);
    }
    return paths;
}

std::string formatManifest(const std::vector<std::string>& sortedPaths) {
    std::string text;
    for (const auto& p : sortedPaths)
        text += p + "\n";
    return text;
}

}  // namespace assets
