/*
 * Keeps a table that links layout keys to the child nodes of a root node, and a second one for
 * named rectangles. A key's position in the table is its slot index, and the node in that slot
 * carries the same number as its tag, so a lookup goes from key to index to tagged child. Sprites
 * turned into buttons move to one shared menu under the root but keep their tag, which is why
 * lookups search both places. Edits must keep tags and key positions in step.
 */
#include "layout/QZNodePList.h"

#include <cassert>

#include "platform/render/nodes/Menu.h"
#include "platform/render/nodes/MenuItemImage.h"
#include "platform/scene/Node.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using platform::Node;

namespace {
// One lasting empty string, so that lookups returning a reference have something valid to refer to
// when nothing is found.
const std::string& noKey() {
    static const std::string empty;
    return empty;
}
}  // namespace

QZNodePList::~QZNodePList() {
    // The root still holds the menu as a child; only our own hold goes here.
    if (menu_) menu_->release();
    menu_ = nullptr;
}

// Resets only the tables and the hold on the menu; child nodes stay under the root. Clearing the
// pointer makes the next conversion create a new menu.
void QZNodePList::clearLayoutState() {
    subNodeKeys_.clear();
    rectKeys_.clear();
    rects_.clear();
    if (menu_) menu_->release();
    menu_ = nullptr;
}

// Children and tables go together, since a child left behind would keep a tag that soon belongs to
// another key.
void QZNodePList::clearLayout() {
    if (Node* root = getNodeInstance()) root->removeAllChildrenWithCleanup(true);
    clearLayoutState();
}

// ---- lookups

int QZNodePList::getSubNodeIndexByKey(const char* key) const {
    if (!key) return -1;
    // The first match wins, so of two slots with the same key the later one can be reached only by
    // index.
    for (size_t i = 0; i < subNodeKeys_.size(); ++i)
        if (subNodeKeys_[i] == key) return static_cast<int>(i);
    return -1;
}

Node* QZNodePList::getSubNodeByIndex(int index) {
    // Outside the slots there is no entry; untagged children (tag -1) must not answer.
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    Node* root = getNodeInstance();
    if (!root) return nullptr;
    // The root is searched first, then the menu, where a converted sprite lives on as a button
    // under the same tag.
    if (Node* node = root->getChildByTag(index)) return node;
    return menu_ ? menu_->getChildByTag(index) : nullptr;
}

Node* QZNodePList::getSubNodeByKey(const char* key) {
    // An unknown or null key becomes index -1, which the index lookup answers with null.
    return getSubNodeByIndex(getSubNodeIndexByKey(key));
}

QZSprite* QZNodePList::getSubSpriteByIndex(int index) {
    // Null also when the slot holds something other than a sprite, such as a button made by
    // convertSpriteToMenuItem.
    return dynamic_cast<QZSprite*>(getSubNodeByIndex(index));
}

QZSprite* QZNodePList::getSubSpriteByKey(const char* key) {
    return getSubSpriteByIndex(getSubNodeIndexByKey(key));
}

const std::string& QZNodePList::getSubKeyByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return noKey();
    return subNodeKeys_[static_cast<size_t>(index)];
}

bool QZNodePList::isOwnEntry(Node* node) {
    if (!node) return false;
    Node* parent = node->getParent();
    // A tag means a slot only directly under the root or the menu. A node deeper down may carry
    // the same number for its own purposes.
    return parent && (parent == getNodeInstance() || parent == menu_);
}

const std::string& QZNodePList::getSubKeyByNode(Node* node) {
    if (!isOwnEntry(node)) return noKey();
    return getSubKeyByIndex(node->getTag());
}

// ---- edits

bool QZNodePList::setSubNode(int index, Node* node) {
    // A null node empties the slot but keeps its key, so later indices do not shift and the slot
    // can be filled again.
    Node* root = getNodeInstance();
    if (!root) return false;
    if (index < 0 || index >= getSubNodeCount()) {
        qzLog("QZNodePList::setSubNode", "index outside the slots", index);
        return false;
    }
    Node* current = getSubNodeByIndex(index);
    if (node && node == current) return true;  // already there: removing it first would free it
    if (node && node->getParent()) {
        qzLog("QZNodePList::setSubNode", "the node already has a parent", index);
        return false;
    }
    // The current node may sit in the menu instead of under the root, so it is removed through its
    // actual parent.
    if (current) current->getParent()->removeChild(current, true);
    // The index serves as both z-order and tag: a node in slot 2 is drawn above those in slots 0
    // and 1 and is found again by tag 2.
    if (node) root->addChild(node, index, index);
    return true;
}

bool QZNodePList::setSubNode(const char* key, Node* node) {
    if (!key) {
        qzLog("QZNodePList::setSubNode", "no key");
        return false;
    }
    int index = getSubNodeIndexByKey(key);
    // A known key has its node replaced; an unknown one gets a new slot at the end, which needs a
    // real node.
    return index >= 0 ? setSubNode(index, node) : addSubNode(key, node);
}

bool QZNodePList::addSubNode(const char* key, Node* node) {
    Node* root = getNodeInstance();
    if (!root) return false;
    if (!key || !node) {
        qzLog("QZNodePList::addSubNode", "no key or no node");
        return false;
    }
    if (node->getParent()) {
        qzLog("QZNodePList::addSubNode", (std::string(key) + ": the node already has a parent").c_str());
        return false;
    }
    // Read before the key is added: with three slots filled, the new node gets index 3, the
    // position its key is about to take.
    int index = getSubNodeCount();
    std::string copy(key);  // the key may be text of the table itself
    subNodeKeys_.push_back(std::move(copy));
    root->addChild(node, index, index);
    return true;
}

void QZNodePList::setSubSpriteOnClick(const char* key, platform::Ref* target,
                                      platform::SEL_CallFuncND handler, int priority,
                                      const char* selectedSuffix, const char* selectedFileName) {
    // Works only while the slot holds a sprite; after conversion to a button the lookup gives null
    // and the call just logs.
    QZSprite* sprite = getSubSpriteByKey(key);
    if (!sprite) {
        qzLog("QZNodePList::setSubSpriteOnClick", (std::string("no sprite for ") + (key ? key : "")).c_str());
        return;
    }
    sprite->setOnClick(target, handler);
    sprite->swallowsTouches = true;
    // Moves a registration made already (the sprite may be on screen) as well.
    sprite->setNewTouchPriority(priority);
    sprite->setSelectedSpriteSuffix(selectedSuffix, selectedFileName, false);
}

platform::MenuItemImage* QZNodePList::convertSpriteToMenuItem(const char* key, bool hasSelected,
                                                              bool hasDisabled, platform::Ref* target,
                                                              platform::SEL_MenuHandler selector,
                                                              int priority) {
    Node* root = getNodeInstance();
    QZSprite* sprite = getSubSpriteByKey(key);
    if (!root || !sprite) {
        qzLog("QZNodePList::convertSpriteToMenuItem",
              (std::string("no sprite for ") + (key ? key : "")).c_str());
        return nullptr;
    }
    // This refers to text owned by the sprite, so it must not be used after the sprite is removed
    // below.
    const std::string& file = sprite->getSpriteFileName();
    // With "play.png" the selected picture is "play_selected.png"; a state not asked for is passed
    // as an empty name.
    std::string selected =
        hasSelected ? QZUtils::replace(file.c_str(), ".png", "_selected.png") : std::string();
    std::string disabled =
        hasDisabled ? QZUtils::replace(file.c_str(), ".png", "_disabled.png") : std::string();
    platform::MenuItemImage* item =
        platform::MenuItemImage::create(file, selected, disabled, target, selector);
    if (!item) {
        // The sprite stays where it was, so the layout is still whole.
        qzLog("QZNodePList::convertSpriteToMenuItem", ("cannot make a button of " + file).c_str());
        return nullptr;
    }
    if (!menu_) {
        platform::Menu* menu = platform::Menu::create();
        if (!menu) {
            qzLog("QZNodePList::convertSpriteToMenuItem", "cannot make the menu");
            return nullptr;
        }
        // With anchor and position both at zero the menu's origin falls on the root's, so a
        // sprite's position can be copied to its button unchanged.
        menu->ignoreAnchorPointForPosition(false);
        menu->setAnchorPoint(platform::Point(0, 0));
        menu->setPosition(platform::Point(0, 0));
        menu->setTouchPriority(priority);
        // A hold of our own beside the root's, given back in clearLayoutState or the destructor.
        menu->retain();
        menu_ = menu;
        root->addChild(menu_);
    }
    item->setScaleX(sprite->getScaleX());
    item->setScaleY(sprite->getScaleY());
    item->setRotation(sprite->getRotation());
    item->setAnchorPoint(sprite->getAnchorPoint());
    item->setPosition(sprite->getPosition());
    // A button the layout keeps hidden stays hidden (and so cannot be pressed).
    item->setVisible(sprite->isVisible());
    int zOrder = sprite->getZOrder();
    // The tag is the slot index and must pass to the button. The sprite then has to leave the
    // root, or lookups, which try the root first, would go on finding it.
    int tag = sprite->getTag();
    menu_->addChild(item, zOrder, tag);
    // The key slot stays: the key now finds the button in the menu.
    sprite->getParent()->removeChild(sprite, true);
    return item;
}

// ---- rectangles

const platform::Rect* QZNodePList::getRectByIndex(int index) const {
    // The pointer leads into the table itself, so it must not be kept across a clear or a reload.
    if (index < 0 || index >= getRectsCount()) return nullptr;
    return &rects_[static_cast<size_t>(index)];
}

int QZNodePList::getRectIndexByKey(const char* key) const {
    if (!key) return -1;
    for (size_t i = 0; i < rectKeys_.size(); ++i)
        if (rectKeys_[i] == key) return static_cast<int>(i);
    return -1;
}

const platform::Rect* QZNodePList::getRectByKey(const char* key) const {
    return getRectByIndex(getRectIndexByKey(key));
}

const std::string& QZNodePList::getRectKeyByIndex(int index) const {
    if (index < 0 || index >= getRectsCount()) return noKey();
    // Keys and rectangles are parallel lists: the same index in both belongs to one entry.
    return rectKeys_[static_cast<size_t>(index)];
}

// ---- pictures

void QZNodePList::loadVisibleSpriteTexture(bool async) {
    Node* root = getNodeInstance();
    if (!root) return;
    // Every entry, including a second sprite that shares its index with another.
    std::vector<Node*> children = root->getChildren();
    int count = getSubNodeCount();
    for (Node* child : children) {
        // The tag range leaves out children that belong to no slot, and hidden entries are passed
        // over. Buttons in the menu are not visited, as only the root's direct children are
        // walked.
        if (child->getTag() < 0 || child->getTag() >= count || !child->isVisible()) continue;
        // An entry without a picture name keeps the placeholder as its picture.
        QZSprite* sprite = dynamic_cast<QZSprite*>(child);
        if (sprite && !sprite->getSpriteFileName().empty()) sprite->loadSpriteTexture(async);
    }
}
