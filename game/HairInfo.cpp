/*
 * Fills the hair layout record from a plist dictionary in two stages. Anchor points and length
 * scales are first read into locals, each helper logging its own refusal, and only a complete,
 * consistent set is copied into the record. Loading from a file parses the plist and hands its
 * root to the same dictionary path.
 */
#include "game/HairInfo.h"

#include <cmath>

#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZUtils.h"

namespace {

const char* const kFunction = "HairInfo::readFromDict";

// A scalar "{x,y}" with two finite numbers; anything else is refused.
bool readPoint(const platform::ValueDict* section, const char* name, platform::Point& out) {
    // The key read is always "anchor"; name only labels the log lines.
    const platform::Value* text = section ? section->find("anchor") : nullptr;
    if (!text || text->isArray() || text->isDict() || text->isData() ||
        text->asString().find(',') == std::string::npos) {
        qzLog(kFunction, (std::string(name) + ": no anchor point {x,y}").c_str());
        return false;
    }
    float x = 0, y = 0;
    QZUtils::parsePositionString(text, x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        qzLog(kFunction, (std::string(name) + ": anchor point out of range").c_str());
        return false;
    }
    out = platform::Point(x, y);
    return true;
}

bool readScale(const platform::ValueDict* section, const char* key, float& out) {
    const platform::Value* text = section ? section->find(key) : nullptr;
    if (!text || text->isArray() || text->isDict() || text->isData()) {
        qzLog(kFunction, (std::string("normal: no ") + key).c_str());
        return false;
    }
    out = text->asFloat();
    return true;
}

}  // namespace

bool HairInfo::readFromDict(const platform::ValueDict& root) {
    const platform::ValueDict* normal = root.getDict("normal");
    platform::Point normalPoint, shortPoint, rootPoint;
    float low = 0, high = 0;
    // The chain stops at the first refusal, so a broken file gives one log line for its first bad
    // entry.
    if (!readPoint(normal, "normal", normalPoint) || !readScale(normal, "minScale", low) ||
        !readScale(normal, "maxScale", high) || !readPoint(root.getDict("short"), "short", shortPoint) ||
        !readPoint(root.getDict("root"), "root", rootPoint)) {
        return false;
    }
    // Riders' places are divided by minScale when a tuft grows back, and regrowing runs
    // from minScale up to maxScale: anything else is a broken file, not a pet.
    if (!std::isfinite(low) || !std::isfinite(high) || !(low > 0) || !(high >= low)) {
        qzLog(kFunction, "normal: the length range is not 0 < minScale <= maxScale");
        return false;
    }
    // The record changes only from here on; its rectangle and layer pointers are not touched.
    normalAnchor = normalPoint;
    minScale = low;
    maxScale = high;
    shortAnchor = shortPoint;
    rootAnchor = rootPoint;
    return true;
}

bool HairInfo::readFromFile(const std::string& file) {
    platform::ValueDict root;
    std::string error;
    if (!platform::PlistReader::readDictionary(file, root, &error)) {
        qzLog("HairInfo::readFromFile", (file + ": " + error).c_str());
        return false;
    }
    // Points and floats are copied out, so nothing in the record refers to root after it is
    // destroyed.
    return readFromDict(root);
}
