// The salon toolbar's dye colours file from outside bytes: an array of colour
// strings ('r|g|b'), read as the dye tool reads it; entries of any other shape
// must read as some colour, never crash.
#include <cstddef>
#include <cstdint>

#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    platform::ValueArray colors;
    if (!platform::PlistReader::readArrayFromBytes(data, size, colors)) return 0;
    for (const platform::Value& color : colors)
        (void)QZUtils::parseColorString(&color);
    return 0;
}
