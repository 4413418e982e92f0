// Base64 (RFC 4648 alphabet, "=" padding) with C linkage for callers outside C++.
// Buffers come from the C allocator and go back with free(). The decoder skips
// characters outside the alphabet and stops at the first "=".
#pragma once

#include <cstddef>

#ifdef __cplusplus
extern "C" {
#endif

// Writes the NUL-terminated text to a new buffer of len*4/3 (+4 when len is not a
// multiple of 3) + 1 bytes; answers that size minus one. *out is null on failure.
int zrbase64Encode(const char* data, unsigned len, char** out);
// Answers the number of bytes written to a new buffer in *out; on a decoding error
// (a lone character before "=") *out is null and the answer 0.
unsigned zrbase64Decode(const char* text, unsigned len, char** out);

#ifdef __cplusplus
}

namespace zr {
extern const char alphabet[65];
// Writes 4 characters per 3 bytes and a NUL; answers the characters written.
size_t _base64Encode(const unsigned char* data, size_t len, char* out);
// Answers false on a decoding error; `written` is the bytes produced so far.
bool _base64Decode(const char* text, size_t len, unsigned char* out, size_t& written);
}  // namespace zr
#endif
