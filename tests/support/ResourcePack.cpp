/*
 * Adds the resource pack folder to the search path on the first call and answers from the stored
 * result after that.
 */
#include "tests/support/ResourcePack.h"

#include <cstdlib>
#include <string>

#include "platform/data/FileUtils.h"

namespace testsupport {

bool useResourcePack() {
    static const bool found = [] {
        const char* pack = std::getenv("VELMORA_ASSETS_DIR");
        if (pack) platform::FileUtils::getInstance()->addSearchPath(std::string(pack) + "/", true);
        return pack != nullptr;
    }();
    return found;
}

}  // namespace testsupport
