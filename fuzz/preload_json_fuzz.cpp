// Layout and atlas text from outside, as the preloader's worker reads them: the
// first byte picks the reader, the rest is the text. Nothing is on the search
// paths, so atlases a skeleton view names are simply not found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/QZLayerJsonPreload.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    if (size == 0) return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    PreloadJsonResourceInfo info;
    if (data[0] & 1)
        QZLayerJsonPreload::parseAtlasText(std::string(text, size - 1), "skeletons/x.atlas", info);
    else
        QZLayerJsonPreload::parseJsonText(text, size - 1, "ui/layout.json", info);
    return 0;
}
