// Checks on plist bytes before libplist parses them, for the inputs it cannot
// survive: it aborts the program on a dictionary key holding a NUL byte, and its
// parsers recurse once per nesting level, so a deep enough file overflows the
// stack. Both checks refuse such input with the reason in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// `data` starts with "bplist00". Containers may nest `maxDepth` + 1 deep.
bool precheckBinaryPlist(const uint8_t* data, size_t size, int maxDepth, std::string& error);
// Counts <array> and <dict> nesting as the parser sees it: comments, CDATA,
// processing instructions, declarations and attribute values are skipped, so a
// closing tag hidden in them cannot hide a level.
bool precheckXmlPlist(const std::string& text, int maxDepth, std::string& error);

}  // namespace platform
