// The base64 decoder takes text from outside (host answers, saved data).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "toolkit/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char* out = nullptr;
    unsigned n = zrbase64Decode(reinterpret_cast<const char*>(data), static_cast<unsigned>(size), &out);
    if (out) {
        char* again = nullptr;
        zrbase64Encode(out, n, &again);
        std::free(again);
    }
    std::free(out);
    return 0;
}
