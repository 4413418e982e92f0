/*
 * Turns touches into a highlighted item and then a click. onTouchBegan claims a touch when
 * itemForTouch finds an item under it, onTouchMoved shifts the selection as the finger moves, and
 * onTouchEnded or onTouchCancelled closes the touch. tracking_ and selectedItem_ carry the state
 * between those calls, and select swaps the highlight from one item to the next. Removing the
 * selected child clears selectedItem_ first, because the menu holds no reference of its own to it.
 */
#include "platform/render/nodes/Menu.h"

#include <cstdio>

#include "platform/base/Log.h"
#include "platform/render/nodes/MenuItem.h"
#include "platform/runtime/Director.h"

namespace platform {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    touchEnabled_ = true;
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = kDefaultTouchPriority;
    enabled_ = true;
    // The menu covers the screen and its origin is the screen's centre, so items
    // placed at (0, 0) sit in the middle.
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    // Null entries are skipped without using up a z value: {a, null, b} gives a z 0 and b z 1.
    // Later items therefore lie above earlier ones and win a touch where they overlap.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

// Only menu items belong in a menu: anything else would be drawn but never touched.
void Menu::addChild(Node* child) {
    addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : kNodeTagInvalid);
}
void Menu::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : kNodeTagInvalid);
}

// The shorter overloads end here, so this one type check covers them too. A null child fails the
// cast and is logged and refused in the same way.
void Menu::addChild(Node* child, int zOrder, int tag) {
    if (!dynamic_cast<MenuItem*>(child)) {
        PLATFORM_LOG_ERROR("Menu::addChild: %s is not a menu item",
                           child ? child->describe().c_str() : "null");
        return;
    }
    Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The highlight is taken off before the base call, since removal may free the item and leave
    // selectedItem_ dangling.
    if (child && child == selectedItem_) {
        selectedItem_->unselected();
        selectedItem_ = nullptr;  // a touch in progress now ends on nothing
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

MenuItem* Menu::itemForTouch(const Point& worldPoint) {
    // The walk below takes the last child as the topmost, which holds only once the children are
    // sorted.
    sortAllChildren();
    // Children are kept in drawing order: the last one is on top.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The point is tested in the item's own space, so its position, scale and rotation are
        // already accounted for. Edges count as inside: for a 100 by 40 item, (100, 40) hits and
        // (101, 40) misses.
        Point local = item->convertToNodeSpace(worldPoint);
        const Size& size = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // A finger moving within one item comes here again and again; returning early keeps selected()
    // from being called each time.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is being tracked, so selectedItem_ belongs to a single
    // touch.
    if (tracking_ || !enabled_ || !visible_ || !touch) return false;
    for (Node* n = parent_; n; n = n->getParent())
        if (!n->isVisible()) return false;  // a hidden menu takes nothing
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || !touch) return;
    // Off the items this selects null, yet tracking_ stays true: the finger can slide back, or
    // onto another item, and still click it.
    select(itemForTouch(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The release counts only where the finger is now, on the item it selected.
    MenuItem* item = selectedItem_;
    // The fresh hit test also drops an item that was hidden or disabled since it was selected.
    if (item && touch && itemForTouch(touch->getLocation()) != item) item = nullptr;
    // The touch state is cleared before activate runs, so a click handler that removes items or
    // the menu finds no touch in progress.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    if (item) {
        retain();  // the click may take the menu off the screen
        item->activate();
        release();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // Without this, a menu taken away in the middle of a touch would keep tracking_ set and refuse
    // touches after coming back.
    if (tracking_) onTouchCancelled(nullptr);
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Heights 20 and 30 with
    // padding 5 total 55, so y starts at 27.5 and the centres land at 17.5 and -12.5. Positions
    // are centres because MenuItem sets its anchor to the middle.
    float height = -padding;
    for (Node* child : children_)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children_) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // The same sum from left to right: widths 40 and 60 with padding 10 total 110, x starts at
    // -55, and the centres land at -35 and 25.
    float width = -padding;
    for (Node* child : children_)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : children_) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

std::string Menu::describe() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "<Menu tag=%d items=%zu priority=%d>", tag_, children_.size(),
                  touchPriority_);
    return buffer;
}

}  // namespace platform
