// The shared half of the plist layouts: reads a layout dictionary (the root's
// attributes, a flat set of keyed picture entries and a set of keyed rectangles)
// and keeps the table between entry keys and child tags, so that the root's child
// with tag i (and z-order i) is always the entry whose key sits in slot i.
// Lookups answer by key, index or tag; edits keep the table and the children in step.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Selectors.h"

namespace platform {
class Menu;
class MenuItemImage;
class Node;
class Ref;
class ValueDict;
}  // namespace platform

class QZSprite;

class QZNodePList {
public:
    QZNodePList() = default;
    QZNodePList(const QZNodePList&) = delete;
    QZNodePList& operator=(const QZNodePList&) = delete;

    virtual platform::Node* getNodeInstance() = 0;  // the root node of the layout
    virtual ~QZNodePList();
    // loadSpriteTexture(async) on every visible entry sprite that names a picture.
    virtual void loadVisibleSpriteTexture(bool async);

    // ---- lookups by key, index and tag (tag and index are the same number)
    int getSubNodeIndexByKey(const char* key) const;  // the first slot holding exactly key, or -1
    int getSubNodeIndexByKey(const std::string& key) const { return getSubNodeIndexByKey(key.c_str()); }
    // The root's child with that tag, else the menu's; null outside the slots.
    platform::Node* getSubNodeByIndex(int index);
    platform::Node* getSubNodeByKey(const char* key);
    platform::Node* getSubNodeByKey(const std::string& key) { return getSubNodeByKey(key.c_str()); }
    QZSprite* getSubSpriteByIndex(int index);  // only when that node is a QZSprite
    QZSprite* getSubSpriteByKey(const char* key);
    QZSprite* getSubSpriteByKey(const std::string& key) { return getSubSpriteByKey(key.c_str()); }
    // The slot's own text (valid until the table changes); "" outside the slots.
    const std::string& getSubKeyByIndex(int index) const;
    const std::string& getSubKeyByTag(int tag) const { return getSubKeyByIndex(tag); }
    const std::string& getSubKeyByNode(platform::Node* node);  // "" unless node is one of the entries
    int getSubNodeCount() const { return static_cast<int>(subNodeKeys_.size()); }

    // ---- edits; each keeps the key ↔ tag table. False (with a log line) when refused.
    // Removes the node at index (with clean-up) and puts `node`, when given, in its place.
    bool setSubNode(int index, platform::Node* node);
    // Replaces the entry of an existing key, or appends a new slot for it.
    bool setSubNode(const char* key, platform::Node* node);
    bool setSubNode(const std::string& key, platform::Node* node) { return setSubNode(key.c_str(), node); }
    bool addSubNode(const char* key, platform::Node* node);  // a new slot at the end
    bool addSubNode(const std::string& key, platform::Node* node) { return addSubNode(key.c_str(), node); }

    // Makes the entry sprite clickable: the listener, swallowing at `priority`, and
    // the pressed look by picture suffix. Nothing for an absent key.
    void setSubSpriteOnClick(const char* key, platform::Ref* target, platform::SEL_CallFuncND handler,
                             int priority, const char* selectedSuffix, const char* selectedFileName);
    // Replaces the entry sprite by a push button of the layout's menu (made by the first
    // call, at that call's priority). The button's pictures are the sprite's, with its
    // first ".png" made "_selected.png" / "_disabled.png" when asked for. Answers the
    // new item, or null when the key has no sprite or the pictures cannot be made.
    platform::MenuItemImage* convertSpriteToMenuItem(const char* key, bool hasSelected, bool hasDisabled,
                                                     platform::Ref* target,
                                                     platform::SEL_MenuHandler selector, int priority);
    platform::Menu* getMenu() const { return menu_; }

    // ---- rectangles; a returned rectangle stays valid until the next load
    int getRectsCount() const { return static_cast<int>(rects_.size()); }
    const platform::Rect* getRectByIndex(int index) const;  // null outside 0 … count − 1
    int getRectIndexByKey(const char* key) const;           // -1 when absent
    int getRectIndexByKey(const std::string& key) const { return getRectIndexByKey(key.c_str()); }
    const platform::Rect* getRectByKey(const char* key) const;
    const platform::Rect* getRectByKey(const std::string& key) const { return getRectByKey(key.c_str()); }
    const std::string& getRectKeyByIndex(int index) const;  // "" outside 0 … count − 1

    // ---- the loading steps
    // Applies the attribute keys present and not empty, then records the node's
    // position, rotation, scale and z-order as its saved values.
    static void setAttributesFromDict(platform::Node* node, const platform::ValueDict& dict);
    // The sprite's picture (placeholder, remembered for later, or loaded now), then its
    // attributes. False when a picture asked for at once is missing.
    static bool loadSpriteFromDict(QZSprite* sprite, const platform::ValueDict& dict, bool lazy);
    // The entries of "subSprite" as lazy sprites under the root. False for a malformed
    // entry or an index outside the slots.
    bool loadSpritesFromDict(const platform::ValueDict& dict, bool lazy);
    bool loadRectsFromDict(const platform::ValueDict& dict);  // the "rects"; false as above

protected:
    // Forgets the table, the rectangles and the menu (the caller removes the children).
    void clearLayoutState();
    // Removes every child of the root (with clean-up) and forgets the layout.
    void clearLayout();

    std::vector<std::string> subNodeKeys_;  // slot i: the key of the entry with index i, "" unclaimed
    std::vector<std::string> rectKeys_;
    std::vector<platform::Rect> rects_;
    platform::Menu* menu_ = nullptr;  // a child of the root; also retained here

private:
    // Whether node is a child of the root or of the menu.
    bool isOwnEntry(platform::Node* node);
};
