// Bezier path plists come with the game's resources but are read like any outside file.
#include <cstddef>
#include <cstdint>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ValueDict dict;
    if (platform::PlistReader::readDictionaryFromBytes(data, size, dict)) {
        QZUtils::readBezierActionDict(dict, 0.5f, false);
        QZUtils::readBezierActionDict(dict, 0.5f, true);
    }
    platform::AutoreleasePool::current().drain();
    return 0;
}
