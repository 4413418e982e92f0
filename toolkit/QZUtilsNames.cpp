// Numbered resource names ("001.png") and the path pieces around them.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/QZUtils.h"

namespace {

constexpr size_t kFileListEntrySize = 100;
// Widths come from layout files too; a silly one must not ask for gigabytes.
constexpr int kMaxPadWidth = 1000;

std::string orEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

// The number as the pattern "%0<w>d" prints it, the pattern itself printed from the
// width with "%%%02dd": zeros for widths 1–9, nothing for 0, spaces from 10 on.
std::string padded(int number, int width) {
    if (width > kMaxPadWidth) {
        qzLog("padded", "width too large, not padded:", width);
        width = 0;
    }
    char pattern[32];
    std::snprintf(pattern, sizeof pattern, "%%%02dd", width);
    int n = std::snprintf(nullptr, 0, pattern, number);
    if (n < 0) return std::to_string(number);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), pattern, number);
    text.resize(static_cast<size_t>(n));
    return text;
}

}  // namespace

char** QZUtils::createFileList(const char* prefix, int count, int start, int width) {
    if (count <= 0) return nullptr;
    char** list = new char*[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i) {
        std::string name = orEmpty(prefix) + padded(start + i, width) + ".png";
        list[i] = new char[kFileListEntrySize];
        if (name.size() >= kFileListEntrySize) {
            qzLog("createFileList", "name cut to fit its buffer:", static_cast<int>(name.size()));
            name.resize(kFileListEntrySize - 1);
        }
        std::memcpy(list[i], name.c_str(), name.size() + 1);
    }
    return list;
}

void QZUtils::deleteFileList(char** list, int count) {
    if (!list) return;
    for (int i = 0; i < count; ++i)
        delete[] list[i];
    delete[] list;
}

std::string QZUtils::createFileName(const char* prefix, int number, int width, const char* extension) {
    return orEmpty(prefix) + padded(number, width) + (extension ? extension : ".png");
}

std::string QZUtils::createFileNameSuffix(const char* prefix, int first, int second, int width) {
    return orEmpty(prefix) + padded(first, width) + "-" + padded(second, width) + ".png";
}

std::string& QZUtils::stringAddInt(std::string& text, int number, int width) {
    text += padded(number, width);
    return text;
}

std::string QZUtils::stringAddInt(const char* text, int number, int width) {
    std::string result = orEmpty(text);
    return stringAddInt(result, number, width);
}

std::string QZUtils::removeFileSuffix(const char* file, const char* marker) {
    std::string name = orEmpty(file);
    if (!marker) return name;
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    size_t at = name.rfind(marker);
    if (at == std::string::npos || dot == std::string::npos) return name;
    if (slash != std::string::npos && at < slash) return name;  // the marker is in a folder name
    if (dot > at)
        name.erase(at, dot - at);
    else
        name.erase(at);
    return name;
}

std::string QZUtils::addFileSuffix(const char* file, const char* marker, const char* value) {
    std::string name = removeFileSuffix(file, marker);
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    // Only a "." of the file name itself takes the suffix, never one in a folder name.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.insert(dot, orEmpty(marker) + orEmpty(value));
    return name;
}

std::string QZUtils::addFileSuffix(const char* file, const char* marker, int value) {
    return addFileSuffix(file, marker, std::to_string(value).c_str());
}

std::string QZUtils::getFilePath(const char* file) {
    std::string name = orEmpty(file);
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string QZUtils::getFileName(const char* file) {
    std::string name = orEmpty(file);
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

int QZUtils::getFileNameNo(const char* file) {
    std::string name = orEmpty(file);
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    // A "." that only occurs in a folder name leaves the file name without one.
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return -1;
    std::string digits = name.substr(slash + 1, dot - slash - 1);
    errno = 0;
    long value = std::strtol(digits.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
