// UTF-8 text as code points, for the labels' layout. Never fails: malformed or
// overlong sequences, surrogates and values past U+10FFFF each become U+FFFD.
#pragma once

#include <string>

namespace platform {

std::u32string decodeUtf8(const std::string& utf8);

}  // namespace platform
