// Reads property lists (XML or binary, told apart by their first bytes) into value
// objects: dictionaries keep their keys in the order read; integers, reals, booleans
// and strings become scalars, dates become ISO 8601 text ("2024-01-31T12:00:00Z"),
// data stays bytes. Missing, truncated or malformed input answers a null value (or
// false) with one log line, or with the reason in `error` when the caller asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace platform {

class PlistReader {
public:
    // Any root type. A file name is found through FileUtils' search paths.
    static Value readFile(const std::string& name, std::string* error = nullptr);
    static Value readBytes(const uint8_t* data, size_t size, std::string* error = nullptr);
    static Value readBytes(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
        return readBytes(bytes.data(), bytes.size(), error);
    }

    // The root must be a dictionary / an array; anything else is an error and
    // `out` is left empty.
    static bool readDictionary(const std::string& name, ValueDict& out, std::string* error = nullptr);
    static bool readArray(const std::string& name, ValueArray& out, std::string* error = nullptr);
    static bool readDictionaryFromBytes(const uint8_t* data, size_t size, ValueDict& out,
                                        std::string* error = nullptr);
    static bool readArrayFromBytes(const uint8_t* data, size_t size, ValueArray& out,
                                   std::string* error = nullptr);

    // Containers nested deeper than this are refused (a hostile file could
    // otherwise exhaust the stack).
    static constexpr int kMaxDepth = 256;
    // Larger input is refused before it is parsed: no layout, sheet or settings
    // file comes near it, and the parser holds several copies of what it reads.
    static constexpr size_t kMaxBytes = size_t(32) << 20;
};

}  // namespace platform
