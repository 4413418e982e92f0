/*
 * Folds two lists of toolbar buttons out from a main button and back behind it. The lists hold
 * tags, not nodes, and foldIn and foldOut look the items up on every run, so a tag without an item
 * is simply skipped. A press on the main button goes through onMenuClick to toggleMenu, then to
 * openLists or closeLists, which set opened_, move both lists and refresh the main button's
 * picture. The main item must exist for the lists to move, because its position is where they
 * start and end.
 */
#include "ui/ZRPopupMenu.h"

#include <algorithm>

#include "platform/action/ActionEase.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

ZRPopupMenu* ZRPopupMenu::create(Ref* target, SEL_MenuHandler selector) {
    ZRPopupMenu* menu = new ZRPopupMenu();
    if (!menu->init(target, selector)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

void ZRPopupMenu::setMainItemTag(int tag) {
    mainItemTag_ = tag;
    // Both lists are stacked again, because their home position and z order derive from the main
    // item.
    foldIn(horizontalItemTags_, true);
    foldIn(verticalItemTags_, true);
}

void ZRPopupMenu::setHorizontalItemTags(const int* tags, int count) {
    horizontalItemTags_.clear();
    // The tags are copied, so the caller's array may go away; null or a count below one leaves the
    // list empty.
    if (tags && count > 0) horizontalItemTags_.assign(tags, tags + count);
    foldIn(horizontalItemTags_, true);
}

void ZRPopupMenu::setVerticalItemTags(const int* tags, int count) {
    verticalItemTags_.clear();
    if (tags && count > 0) verticalItemTags_.assign(tags, tags + count);
    foldIn(verticalItemTags_, true);
}

void ZRPopupMenu::foldIn(const std::vector<int>& tags, bool immediate) {
    Node* main = getItemByTag(mainItemTag_);
    if (!main || tags.empty()) return;
    const Point home = main->getPosition();
    for (size_t i = 0; i < tags.size(); ++i) {
        Node* item = getItemByTag(tags[i]);
        // The main button may appear in a list without being hidden behind itself.
        if (!item || item == main) continue;
        if (immediate) {
            item->stopAllActions();
            item->setVisible(false);
            item->setPosition(home);
            // Stacked under the main button, the first of the list nearest to it.
            item->setZOrder(main->getZOrder() - 1 - static_cast<int>(i));
            continue;
        }
        // Stops a fold-out still under way, which would otherwise compete with this move for the
        // position.
        item->stopAllActions();
        MoveTo* move = MoveTo::create(kFoldDuration, home);
        if (!move) continue;
        // Hidden after the move, so the item is seen sliding in; the immediate branch hides it at
        // once.
        item->runAction(Sequence::create({move, Hide::create()}));
    }
}

void ZRPopupMenu::foldOut(const std::vector<int>& tags, const Point& step, bool immediate) {
    Node* main = getItemByTag(mainItemTag_);
    if (!main) return;
    Point p = main->getPosition();
    for (int tag : tags) {
        Node* item = getItemByTag(tag);
        if (!item || item == main) continue;  // a missing item takes no place
        // The step adds up per item found: from a main button at x 400 with a step of -60, the
        // items land at 340 and 280.
        p = p + step;
        item->stopAllActions();
        if (immediate) {
            item->setVisible(true);
            item->setPosition(p);
            continue;
        }
        MoveTo* move = MoveTo::create(kFoldDuration, p);
        if (!move) continue;
        // Show comes first because folding in left the item hidden.
        item->runAction(Sequence::create({Show::create(), EaseBackOut::create(move)}));
    }
}

void ZRPopupMenu::openLists() {
    if (opened_) return;
    Node* main = getItemByTag(mainItemTag_);
    if (!main) return;
    // Set after the check for a main button, so a menu without one stays closed, and before
    // refreshMainItem, which reads it to pick the picture.
    opened_ = true;
    const Size box = main->boundingBox().size;
    const Size win = Director::getInstance()->getWinSize();
    // Which half of the screen the button sits in, wherever the toolbar itself is.
    Point where = main->getPosition();
    if (Node* parent = main->getParent()) where = parent->convertToWorldSpace(where);
    const float space = static_cast<float>(buttonSpace_);
    // In a window 800 wide, a button at world x 700 with width 50 and space 10 gives a step of
    // -60, to the left. A button exactly in the middle folds to the right, and the column upwards.
    const Point row(where.x > win.width / 2 ? -(space + box.width) : space + box.width, 0);
    const Point column(0, where.y > win.height / 2 ? -(space + box.height) : space + box.height);
    foldOut(horizontalItemTags_, row, false);
    foldOut(verticalItemTags_, column, false);
    refreshMainItem();
}

// Also works on a closed menu, where it puts the items back behind the main button.
void ZRPopupMenu::closeLists(bool animate) {
    opened_ = false;
    foldIn(horizontalItemTags_, !animate);
    foldIn(verticalItemTags_, !animate);
    refreshMainItem();
}

void ZRPopupMenu::refreshMainItem() {
    Node* main = getItemByTag(mainItemTag_);
    if (QZBase::nodeQZInstanceType(main) != 1) return;
    QZBase* sprite = QZBase::convertToQZBase(main);
    if (opened_)
        sprite->loadSpriteTextureAddSuffix("_", "opened", false);
    else
        sprite->loadSpriteTextureRemoveSuffix("_", false);
}

void ZRPopupMenu::toggleMenu() {
    if (opened_)
        closeLists(true);
    else
        openLists();
}

void ZRPopupMenu::openMenu(bool notify) {
    if (opened_) return;
    toggleMenu();
    // Calls the base class's handler by name; the override in this class would toggle the menu
    // shut again.
    if (notify)
        if (Node* main = getItemByTag(mainItemTag_)) ZRToolbar::onMenuClick(main);
}

void ZRPopupMenu::closeMenu(bool notify, bool immediate) {
    // An immediate close goes through even when the menu is already closed, which cuts short a
    // fold-in still being animated.
    if (!opened_ && !immediate) return;
    closeLists(!immediate);
    if (notify)
        if (Node* main = getItemByTag(mainItemTag_)) ZRToolbar::onMenuClick(main);
}

void ZRPopupMenu::onMenuClick(Ref* sender) {
    retain();  // the callback may remove the menu
    Node* node = dynamic_cast<Node*>(sender);
    // Toggled before handleClick, so a callback that asks isOpened sees the new state.
    if (node && node->getTag() == mainItemTag_ && node == getItemByTag(mainItemTag_)) toggleMenu();
    handleClick(sender);
    release();
}

void ZRPopupMenu::removeItem(int tag) {
    Node* item = getItemByTag(tag);
    if (!item) return;
    // The close notice runs the scene's callback, which may drop the item or the menu.
    retain();
    item->retain();
    if (opened_) {
        // The tag must still be in its list here, or foldIn would leave this item standing.
        closeMenu(true, false);  // the item folds in with the others, then goes
        // The 0.5 s wait outlasts the 0.2 s fold. The parent is checked because the notice may
        // already have removed the item.
        if (item->getParent())
            item->runAction(Sequence::create({DelayTime::create(kRemoveDelay), QZActionRemove::create()}));
    } else {
        item->removeFromParentAndCleanup(true);
    }
    // Erases every occurrence of the tag, should it be listed twice.
    horizontalItemTags_.erase(std::remove(horizontalItemTags_.begin(), horizontalItemTags_.end(), tag),
                              horizontalItemTags_.end());
    verticalItemTags_.erase(std::remove(verticalItemTags_.begin(), verticalItemTags_.end(), tag),
                            verticalItemTags_.end());
    item->release();
    release();
}
