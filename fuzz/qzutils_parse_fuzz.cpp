// The text parsers read layout values ('{x,y}', 'r|g|b', '3,14,7') and file names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/QZUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Of the calls below, split is handed the whole string. Those given c see a C string that ends
    // at the first zero byte, so "1,2" followed by a zero and "3" reads as "1,2" there.
    const char* c = text.c_str();
    float x = 0, y = 0;
    QZUtils::parsePositionCString(c, x, y);
    QZUtils::parseColorString(c);
    std::vector<int> ints;
    QZUtils::parseIntString(c, ints);
    std::vector<std::string> parts;
    QZUtils::split(text, ",|", parts);
    QZUtils::getFileNameNo(c);
    QZUtils::addFileSuffix(c, "_", "on");
    QZUtils::effectKeyOfFile(c);
    return 0;
}
