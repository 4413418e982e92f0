// UTF-8 ⇄ UTF-16 conversion that never fails: malformed bytes and lone surrogates
// become U+FFFD. Host strings cross the JNI boundary through these, so any bytes
// from either side arrive as a well-formed string.
#pragma once

#include <string>

namespace platform {

std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const char16_t* text, size_t length);
inline std::string utf16ToUtf8(const std::u16string& text) { return utf16ToUtf8(text.data(), text.size()); }

}  // namespace platform
