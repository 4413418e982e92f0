// A toolbar with one main button that folds out a row and a column of its other
// buttons, always towards the middle of the screen, and folds them back behind
// itself. The main button shows its "_opened" picture while the lists are out.
#pragma once

#include <vector>

#include "ui/ZRToolbar.h"

class ZRPopupMenu : public ZRToolbar {
public:
    static constexpr float kFoldDuration = 0.2f;  // s, each list moving in or out
    static constexpr float kRemoveDelay = 0.5f;   // s, an item removed while open
    static constexpr int kDefaultButtonSpace = 10;

    static ZRPopupMenu* create(platform::Ref* target, platform::SEL_MenuHandler selector);

    // Each setter folds the lists it changes in at once (hidden behind the main button).
    void setMainItemTag(int tag);
    int getMainItemTag() const { return mainItemTag_; }
    void setHorizontalItemTags(const int* tags, int count);
    void setVerticalItemTags(const int* tags, int count);
    const std::vector<int>& getHorizontalItemTags() const { return horizontalItemTags_; }
    const std::vector<int>& getVerticalItemTags() const { return verticalItemTags_; }

    // With notify, the callback then sees the main button as if it had been pressed.
    void openMenu(bool notify);
    void closeMenu(bool notify, bool immediate);
    void toggleMenu();
    bool isOpened() const { return opened_; }

    // Takes the item out of the lists and away (0.5 s later when the menu was open).
    void removeItem(int tag);
    int getHorizontalItemCount() const { return static_cast<int>(horizontalItemTags_.size()); }
    int getVerticalItemCount() const { return static_cast<int>(verticalItemTags_.size()); }
    int getButtonSpace() const { return buttonSpace_; }
    void setButtonSpace(int space) { buttonSpace_ = space; }

    void onMenuClick(platform::Ref* sender) override;

protected:
    ZRPopupMenu() = default;
    ~ZRPopupMenu() override = default;

    void foldIn(const std::vector<int>& tags, bool immediate);
    void foldOut(const std::vector<int>& tags, const platform::Point& step, bool immediate);
    void openLists();
    void closeLists(bool animate);
    void refreshMainItem();

    int mainItemTag_ = kMainItemTag;
    std::vector<int> horizontalItemTags_;
    std::vector<int> verticalItemTags_;
    bool opened_ = false;
    int buttonSpace_ = kDefaultButtonSpace;
};
