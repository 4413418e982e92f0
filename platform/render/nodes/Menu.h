// A layer of menu items that takes touches one at a time at a priority (−128 by
// default, ahead of ordinary layers) and swallows the ones it claims: the item
// under the finger is selected while the finger stays on it, and activated when
// the finger is lifted on it. Items are children of the menu.
#pragma once

#include <vector>

#include "platform/scene/Layer.h"

namespace platform {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }  // a disabled menu claims no touch
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }
    bool isTrackingTouch() const { return tracking_; }

    // Line the items up through the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    // The enabled, visible item under a point in world coordinates (topmost first), or null.
    MenuItem* itemForTouch(const Point& worldPoint);

    std::string describe() const override;

protected:
    Menu() = default;
    void select(MenuItem* item);

    MenuItem* selectedItem_ = nullptr;  // a child of the menu, so alive while set
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace platform
