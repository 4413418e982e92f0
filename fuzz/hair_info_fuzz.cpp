// The pet's hair info file from outside bytes: a record is either refused or holds
// finite anchors and a length range with 0 < minScale <= maxScale.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "game/HairInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    platform::ValueDict root;
    if (!platform::PlistReader::readDictionaryFromBytes(data, size, root)) return 0;
    HairInfo info;
    if (!info.readFromDict(root)) return 0;
    if (!(info.minScale > 0) || !(info.maxScale >= info.minScale) || !std::isfinite(info.maxScale))
        __builtin_trap();
    for (const platform::Point& p : {info.normalAnchor, info.shortAnchor, info.rootAnchor}) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
    }
    return 0;
}
