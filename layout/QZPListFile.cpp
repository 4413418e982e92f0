/*
 * Empties the caller's dictionary before anything can fail, so a null or empty file name leaves
 * none of an earlier layout's entries in it; the reader's error text goes into the warning.
 */
#include "layout/QZPListFile.h"

#include <string>

#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZUtils.h"

namespace qzlayout {

bool readLayoutFile(const char* function, const char* fileName, platform::ValueDict& out) {
    out.clear();
    if (!fileName || !*fileName) {
        qzLog(function, "no layout file named");
        return false;
    }
    std::string error;
    if (!platform::PlistReader::readDictionary(fileName, out, &error)) {
        qzWarnResourceOnce(function, fileName, "cannot read the layout: " + error);
        return false;
    }
    return true;
}

}  // namespace qzlayout
