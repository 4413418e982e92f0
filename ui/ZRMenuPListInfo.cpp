/*
 * Reads a menu description once, on construction, and answers item lookups from the dictionary it
 * keeps. Lookups by index go through items() and getMenuItemInfo(), which return null for what is
 * not there; the name, count and back-button functions accept that null, so calls can be chained
 * unchecked. Pointers handed out lead into this object's dictionary and must not outlive it.
 */
#include "ui/ZRMenuPListInfo.h"

#include <climits>

#include "platform/data/PlistReader.h"
#include "toolkit/QZUtils.h"

using platform::Value;
using platform::ValueArray;
using platform::ValueDict;

ZRMenuPListInfo::ZRMenuPListInfo(const char* path) : path_(path ? path : "") {
    std::string error;
    if (path_.empty()) {
        qzLog(__func__, "no menu file named");
        return;
    }
    loaded_ = platform::PlistReader::readDictionary(path_, dict_, &error);
    if (!loaded_) qzLog(__func__, (path_ + ": " + error).c_str());
}

// Counts as loaded whatever the dictionary holds, since no file is read.
ZRMenuPListInfo::ZRMenuPListInfo(const char* path, ValueDict dict)
    : path_(path ? path : ""), dict_(std::move(dict)), loaded_(true) {}

std::string ZRMenuPListInfo::getMenuPath() const {
    return QZUtils::getFilePath(path_.c_str());
}

const ValueArray* ZRMenuPListInfo::items() const {
    return dict_.getArray("menuItems");
}

int ZRMenuPListInfo::getMenuCount() const {
    const ValueArray* list = items();
    if (!list) return 0;
    // A list too long for an int is cut to INT_MAX instead of wrapping to a negative count.
    return list->size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(list->size());
}

const ValueDict* ZRMenuPListInfo::getMenuItemInfo(int i) const {
    const ValueArray* list = items();
    if (!list || i < 0 || static_cast<size_t>(i) >= list->size()) return nullptr;
    const Value& entry = (*list)[static_cast<size_t>(i)];
    return entry.isDict() ? &entry.asDict() : nullptr;
}

std::string ZRMenuPListInfo::getMenuItemName(const ValueDict* item) const {
    return item ? item->getString("name") : std::string();
}

std::string ZRMenuPListInfo::getMenuItemPath(const ValueDict* item) const {
    return getMenuPath() + getMenuItemName(item) + "/";
}

int ZRMenuPListInfo::getMenuItemCount(const ValueDict* item) const {
    return item ? item->getInt("count") : 0;
}

int ZRMenuPListInfo::getMenuItemIndexByName(const char* name) const {
    if (!name) return -1;
    const int count = getMenuCount();
    for (int i = 0; i < count; ++i) {
        const ValueDict* item = getMenuItemInfo(i);
        const Value* itemName = item ? item->find("name") : nullptr;
        // Entries that are no dictionary or have no name are passed over but still counted, so the
        // result fits getMenuItemInfo(). An empty search name does not match a nameless entry.
        if (itemName && itemName->asString() == name) return i;
    }
    return -1;
}

const Value* ZRMenuPListInfo::getSubMenuItemsInfo(int i) const {
    const ValueDict* item = getMenuItemInfo(i);
    // The value's type is not checked: any "subItems" entry makes haveSubMenuItems() true.
    return item ? item->find("subItems") : nullptr;
}

bool ZRMenuPListInfo::haveBackButton(const ValueDict* item) const {
    if (!item) return false;
    const Value* back = item->find("back");
    if (!back || back->isNull()) return false;
    // An empty string counts as no flag and is settled before asBool() is asked.
    if (back->isString() && back->asString().empty()) return false;
    return back->asBool();
}
