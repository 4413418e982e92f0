// Reading a layout dictionary: the attribute keys, the picture entries and the
// rectangles. Every leaf is read as text, so property-list numbers and booleans
// work like their text forms; an empty value counts as absent.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "layout/QZNodePList.h"
#include "platform/base/Value.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace {

// The value's text, or "" when the key is absent or holds a container.
std::string textOf(const ValueDict& dict, const char* key) {
    const Value* value = dict.find(key);
    return value ? value->asString() : std::string();
}

// A decimal number as the format writes them. An empty text reads as 0 (a pair
// like "{,5}"); text that is not a finite number that fits a float is refused.
bool readNumber(const std::string& text, float& out) {
    double d = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

// "{x,y}": the first and last characters are skipped, x is the text before the
// first comma, y the text after it. Without a comma the pair is ignored.
bool readPair(const std::string& text, Point& out, const char* key) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    std::string xText = comma > 1 ? text.substr(1, comma - 1) : std::string();
    size_t yEnd = text.size() - 1;  // the closing brace
    std::string yText = yEnd > comma + 1 ? text.substr(comma + 1, yEnd - comma - 1) : std::string();
    float x = 0, y = 0;
    if (!readNumber(xText, x) || !readNumber(yText, y)) {
        qzLog("QZNodePList::setAttributesFromDict", (std::string(key) + " is not a pair: " + text).c_str());
        return false;
    }
    out = Point(x, y);
    return true;
}

bool readAttributeNumber(const std::string& text, float& out, const char* key) {
    if (readNumber(text, out)) return true;
    qzLog("QZNodePList::setAttributesFromDict", (std::string(key) + " is not a number: " + text).c_str());
    return false;
}

// An "index" value: absent or empty means the entry's position; anything else
// must start with a whole number that fits an int.
bool readIndex(const ValueDict& entry, int position, int& out) {
    std::string text = textOf(entry, "index");
    if (text.empty()) {
        out = position;
        return true;
    }
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Reads every index of a "subSprite" or "rects" dictionary, each in 0 … count − 1.
bool readIndices(const ValueDict& entries, const char* what, std::vector<int>& out) {
    int count = static_cast<int>(entries.size());
    int position = 0;
    for (const auto& entry : entries.entries()) {
        int index = 0;
        if (!entry.second.isDict()) {
            qzLog("QZNodePList::load",
                  (std::string(what) + " entry is not a dictionary: " + entry.first).c_str());
            return false;
        }
        if (!readIndex(entry.second.asDict(), position, index) || index < 0 || index >= count) {
            qzLog("QZNodePList::load",
                  (std::string(what) + " index outside 0 … count − 1: " + entry.first).c_str());
            return false;
        }
        out.push_back(index);
        ++position;
    }
    return true;
}

// The "subSprite" or "rects" dictionary: null when absent or empty (no entries),
// and a failure when the key holds anything but a dictionary.
bool sectionOf(const ValueDict& dict, const char* key, const ValueDict*& out) {
    out = nullptr;
    const Value* value = dict.find(key);
    if (!value || (value->isString() && value->asString().empty())) return true;
    if (!value->isDict()) {
        qzLog("QZNodePList::load", (std::string(key) + " is not a dictionary").c_str());
        return false;
    }
    if (!value->asDict().empty()) out = &value->asDict();
    return true;
}

}  // namespace

void QZNodePList::setAttributesFromDict(Node* node, const ValueDict& dict) {
    if (!node) return;
    std::string text;
    Point pair;
    float number = 0;

    if (!(text = textOf(dict, "position")).empty() && readPair(text, pair, "position"))
        node->setPosition(pair);
    if (!(text = textOf(dict, "scale")).empty() && readAttributeNumber(text, number, "scale"))
        node->setScale(number);
    if (!(text = textOf(dict, "anchorPoint")).empty() && readPair(text, pair, "anchorPoint"))
        node->setAnchorPoint(pair);
    if (!(text = textOf(dict, "newAnchorPoint")).empty() && readPair(text, pair, "newAnchorPoint")) {
        // The picture stays where a centre-anchored node at this position would show it.
        node->setAnchorPoint(pair);
        const platform::Size& size = node->getContentSize();
        Point position = node->getPosition();
        node->setPosition(
            Point(position.x - (0.5f - pair.x) * size.width, position.y - (0.5f - pair.y) * size.height));
    }
    if (!(text = textOf(dict, "rotation")).empty() && readAttributeNumber(text, number, "rotation"))
        node->setRotation(number);
    text = textOf(dict, "visible");
    if (text == "0" || text == "false") node->setVisible(false);
    if (!(text = textOf(dict, "contentSize")).empty() && readPair(text, pair, "contentSize"))
        node->setContentSize(platform::Size(pair.x, pair.y));
    if (!(text = textOf(dict, "opacity")).empty()) {
        // Only the low 8 bits count: "300" is 44, "-1" is 255.
        auto opacity = static_cast<uint8_t>(std::strtoll(text.c_str(), nullptr, 10) & 0xFF);
        if (QZSprite* sprite = dynamic_cast<QZSprite*>(node))
            sprite->setOpacity2(opacity);  // kept through lazy loading
        else if (dynamic_cast<platform::Sprite*>(node))
            node->setOpacity(opacity);
    }

    // The layout state is what restoreSavedPosition and the like return to.
    if (QZBase* base = QZBase::convertToQZBase(node)) {
        base->saveCurrentPosition();
        base->saveCurrentRotate();
        base->saveCurrentScale();
        base->saveCurrentZOrder();
    }
}

bool QZNodePList::loadSpriteFromDict(QZSprite* sprite, const ValueDict& dict, bool lazy) {
    if (!sprite) return false;
    std::string file = textOf(dict, "filename");
    // A sprite that is not loaded shows the placeholder already (every new entry does).
    if (file.empty() || lazy) {
        if (sprite->isSpriteLoaded()) sprite->loadLazySpriteTexture();
        if (!file.empty()) sprite->setSpriteFileName(file);
    } else if (!sprite->initWithFile(file)) {
        qzLog("QZNodePList::loadSpriteFromDict", ("missing picture " + file).c_str());
        return false;
    }
    setAttributesFromDict(sprite, dict);
    return true;
}

bool QZNodePList::loadSpritesFromDict(const ValueDict& dict, bool lazy) {
    Node* root = getNodeInstance();
    if (!root) return false;
    const ValueDict* entries = nullptr;
    if (!sectionOf(dict, "subSprite", entries)) return false;
    if (!entries) return true;

    // Every index is checked before anything is built, so a bad file adds nothing.
    std::vector<int> indices;
    if (!readIndices(*entries, "subSprite", indices)) return false;

    subNodeKeys_.assign(entries->size(), std::string());
    size_t position = 0;
    for (const auto& entry : entries->entries()) {
        int index = indices[position++];
        QZSprite* sprite = QZSprite::spriteWithoutLoad("");
        if (!sprite) return false;
        root->addChild(sprite, index, index);
        // With two entries on one index the later one owns the slot.
        subNodeKeys_[static_cast<size_t>(index)] = entry.first;
        if (!loadSpriteFromDict(sprite, entry.second.asDict(), lazy)) return false;
    }
    return true;
}

bool QZNodePList::loadRectsFromDict(const ValueDict& dict) {
    rects_.clear();
    rectKeys_.clear();
    const ValueDict* entries = nullptr;
    if (!sectionOf(dict, "rects", entries)) return false;
    if (!entries) return true;

    std::vector<int> indices;
    if (!readIndices(*entries, "rects", indices)) return false;

    rects_.assign(entries->size(), platform::Rect());
    rectKeys_.assign(entries->size(), std::string());
    size_t position = 0;
    for (const auto& entry : entries->entries()) {
        auto slot = static_cast<size_t>(indices[position++]);
        const ValueDict& rect = entry.second.asDict();
        rectKeys_[slot] = entry.first;
        rects_[slot] = platform::Rect();  // a later entry on the same index replaces the whole rectangle
        Point origin, size;
        std::string text;
        // A missing part stays zero.
        if (!(text = textOf(rect, "position")).empty() && readPair(text, origin, "position"))
            rects_[slot].origin = origin;
        if (!(text = textOf(rect, "size")).empty() && readPair(text, size, "size"))
            rects_[slot].size = platform::Size(size.x, size.y);
    }
    return true;
}
