// A menu description read from a plist file: a "menuItems" array of dictionaries,
// each with a "name", a "count" (an integer string), optional "subItems" and an
// optional "back" flag. Pictures of item i live in the plist's folder + name + "/".
// A missing or malformed file reads as a menu without items (with a log line).
#pragma once

#include <string>

#include "platform/base/Value.h"

class ZRMenuPListInfo {
public:
    explicit ZRMenuPListInfo(const char* path);
    // An already read description (the path only names the folder).
    ZRMenuPListInfo(const char* path, platform::ValueDict dict);

    bool isLoaded() const { return loaded_; }
    const std::string& getPlistPath() const { return path_; }
    std::string getMenuPath() const;  // the plist's folder, ending with "/" ("" without one)
    int getMenuCount() const;

    // Null when i is out of range or the entry is no dictionary.
    const platform::ValueDict* getMenuItemInfo(int i) const;
    // The item forms take an entry from getMenuItemInfo; null reads as an empty entry.
    std::string getMenuItemName(int i) const { return getMenuItemName(getMenuItemInfo(i)); }
    std::string getMenuItemName(const platform::ValueDict* item) const;
    std::string getMenuItemPath(int i) const { return getMenuItemPath(getMenuItemInfo(i)); }
    std::string getMenuItemPath(const platform::ValueDict* item) const;
    int getMenuItemCount(int i) const { return getMenuItemCount(getMenuItemInfo(i)); }
    int getMenuItemCount(const platform::ValueDict* item) const;
    int getMenuItemIndexByName(const char* name) const;       // the first match, else −1
    const platform::Value* getSubMenuItemsInfo(int i) const;  // null without "subItems"
    bool haveSubMenuItems(int i) const { return getSubMenuItemsInfo(i) != nullptr; }
    bool haveBackButton(int i) const { return haveBackButton(getMenuItemInfo(i)); }
    bool haveBackButton(const platform::ValueDict* item) const;

private:
    const platform::ValueArray* items() const;

    std::string path_;
    platform::ValueDict dict_;
    bool loaded_ = false;
};
