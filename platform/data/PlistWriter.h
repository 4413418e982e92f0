// Writes value objects as property lists, XML or binary, to bytes or atomically
// to a file (temporary file, fsync, rename). What a plist cannot hold (a null
// value, text with a NUL byte, text that is not UTF-8) fails the whole write
// with a log line rather than being dropped or written unreadable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

class PlistWriter {
public:
    enum class Format { Xml, Binary };

    static bool writeToBytes(const Value& root, Format format, std::vector<uint8_t>& out);
    // `path` is taken as it is (not through the search paths).
    static bool writeToFile(const Value& root, const std::string& path, Format format = Format::Xml);
};

}  // namespace platform
