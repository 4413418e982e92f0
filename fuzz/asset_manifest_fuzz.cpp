// The resource pack generator reads its former manifest back to clean up: every
// path it yields must stay inside the pack's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The generator is a program of its own, not a library: take its manifest code in.
#include "assets/generator/Manifest.cpp"

namespace {

// An independent check: no absolute path and no "." or ".." component.
bool staysInside(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::string part;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (part.empty() || part == "." || part == "..") return false;
            part.clear();
        } else {
            part += path[i];
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : assets::parseManifest(text)) {
        if (!staysInside(path)) std::abort();
    }
    return 0;
}
