// The settings store's read path on an outside file: whatever the file holds, the
// store answers every getter; a readable dictionary's keys are all found, a
// corrupt file is kept aside and the store starts empty; and what the store then
// writes reads back with the same keys.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "platform/data/UserDefault.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        char name[] = "/tmp/velmora-settings-fuzz-XXXXXX";
        if (!::mkdtemp(name)) __builtin_trap();
        return std::string(name);
    }();
    return path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
}

void readEvery(platform::UserDefault* store, const platform::ValueDict& expected) {
    for (const std::string& key : expected.keys()) {
        if (!store->hasKey(key)) __builtin_trap();
        store->getBoolForKey(key);
        store->getIntegerForKey(key);
        store->getFloatForKey(key);
        store->getDoubleForKey(key);
        store->getStringForKey(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    const std::string path = folder() + "/UserDefault.plist";
    const std::string aside = platform::UserDefault::corruptPathFor(path);
    ::unlink(aside.c_str());
    writeFile(path, data, size);

    platform::ValueDict expected;
    const bool readable = platform::PlistReader::readDictionaryFromBytes(data, size, expected);
    platform::UserDefault* store = platform::UserDefault::getInstance();
    store->setFilePathForTests(path);
    const bool marked = store->hasKey("fuzz.marker");  // the first access reads the file
    if (!readable && (marked || ::access(aside.c_str(), F_OK) != 0)) __builtin_trap();
    readEvery(store, expected);

    // Written back and read again: the same keys, plus the one set here.
    store->setIntegerForKey("fuzz.marker", 1);
    if (!store->flushAndWait()) __builtin_trap();
    store->setFilePathForTests(path);
    if (store->getIntegerForKey("fuzz.marker") != 1) __builtin_trap();
    readEvery(store, expected);
    return 0;
}
