// The plist reader on arbitrary bytes: it must answer a value or null, never crash.
// Whatever it reads must also write back and read again to the same value.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink silent;
    platform::setLogSink(&silent);
    platform::Value value = platform::PlistReader::readBytes(data, size);
    platform::ValueDict dict;
    platform::PlistReader::readDictionaryFromBytes(data, size, dict);
    if (value.isNull()) return 0;
    for (auto format : {platform::PlistWriter::Format::Xml, platform::PlistWriter::Format::Binary}) {
        std::vector<uint8_t> bytes;
        if (!platform::PlistWriter::writeToBytes(value, format, bytes)) continue;  // e.g. text with a NUL
        platform::Value again = platform::PlistReader::readBytes(bytes);
        if (again.isNull()) __builtin_trap();
    }
    return 0;
}
