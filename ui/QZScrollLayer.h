// Paged scroll strips: an interactive layer whose children are the items of a row
// (QZHScrollLayer, along x) or a column (QZVScrollLayer, along y). The strip moves
// under the finger; a release snaps to a page (paging mode) or glides on after a
// flick and springs back past its ends (free mode). It clips to its window, keeps a
// selected item, loads pictures only near the shown page, shows optional scroll
// buttons and page dots, and lets an item be held and dragged out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Selectors.h"
#include "toolkit/QZLayer.h"
#include "ui/QZScrollItem.h"
#include "ui/QZScrollTrackBar.h"

namespace platform {
class FiniteTimeAction;
class LayerGradient;
}  // namespace platform
class QZSprite;

// Page change: (strip, current page, previous page).
using SEL_ScrollPageChanged = void (platform::Ref::*)(platform::Node*, int, int);
#define scrollpagechanged_selector(SELECTOR) static_cast<SEL_ScrollPageChanged>(&SELECTOR)

class QZScrollLayer : public QZLayer {
public:
    // The tag of the pending drag-out action on an item node.
    static constexpr int kItemDragActionTag = 19123;
    static constexpr int kScrollButtonLeftTag = -10001;
    static constexpr int kScrollButtonRightTag = -10002;
    // Scroll animations carry this tag so a new one replaces the one running.
    static constexpr int kScrollActionTag = 19124;

    // ---- set-up
    // touchRect null means scrollRect. A null items array leaves the strip empty.
    void initWithItems(QZScrollItemArray* items, const platform::Rect& scrollRect,
                       const platform::Rect* touchRect, bool lazyLoad, platform::Ref* target,
                       platform::SEL_CallFuncND clickSelector, uint8_t effectOpacity = 255,
                       const platform::Color3B& effectColor = platform::Color3B::white(),
                       bool itemsClickable = true, bool slotTouchRect = false, bool clip = true,
                       float spacing = 0, bool itemsDragOut = false);
    // Turns the strip's interactive children into items, ordered by position.
    void initWithSubNodes(bool clip);
    void setScrollRect(const platform::Rect& rect);  // clips to it and re-settles
    const platform::Rect& getScrollRect() const { return scrollRect_; }
    void setTouchRect(const platform::Rect& rect);  // in the parent's coordinates
    const platform::Rect& getTouchRect() const { return touchRect_; }
    void refreshScrollContent();  // content length from the items; page count kept
    void setScrollContentLength(float length);
    float getContentWidth() const { return contentWidth_; }
    float getContentHeight() const { return contentHeight_; }
    void setLimitScroll(bool limit, float beyondMax, float beyondMin);
    bool isLimitScroll() const { return limitScroll_; }
    void setOriginPosition(const platform::Point& origin) { originPosition_ = origin; }
    const platform::Point& getOriginPosition() const { return originPosition_; }
    void setPageMode(bool on) { pageMode_ = on; }
    bool isPageMode() const { return pageMode_; }
    void setSelectOnClick(bool on) { selectOnClick_ = on; }
    bool isSelectOnClick() const { return selectOnClick_; }
    void setSpacing(float spacing) { spacing_ = spacing < 0 ? 0 : spacing; }
    float getSpacing() const { return spacing_; }
    void setItemsDragOut(bool on) { itemsDragOut_ = on; }
    bool isItemsDragOut() const { return itemsDragOut_; }
    bool isLazyLoad() const { return lazyLoad_; }

    // ---- paging and position
    void showPage(float page, bool load, bool animate);
    void showPrevPage() { showPage(currentPage_ - 1, true, true); }
    void showNextPage() { showPage(currentPage_ + 1, true, true); }
    void showCurrPage(bool animate) { showPage(currentPage_, true, animate); }
    void showLast(bool load, bool animate);
    void showPageAndHideOther(int page);
    void loadFirstPageOnce(bool load, bool animate);
    float getCurrentPage();  // fractional in free mode
    QZScrollItem* getCurrentPageFirstItem();
    float getPageCount() const { return pageCount_; }
    // The index range of a page and its scroll offset; false (offset untouched) when
    // no item starts on that page.
    virtual bool getPageItems(int page, int& first, int& last, float& offset);
    float getPageFromPosition(float position);
    float getMinPosition();
    float getMaxPosition();
    virtual float getItemScrollPosition(int index) = 0;
    virtual bool isHScrollbox() = 0;
    // The release handling: snap, glide or spring back (nothing when movement is off).
    void updateScrollPosition(float distance, int64_t milliseconds);
    void setIsPageScrollAni(bool on);
    bool getIsPageScrollAni() const { return isPageScrollAni_; }
    void setFirstPageLoaded(bool flag) { firstPageLoaded_ = flag; }
    bool isFirstPageLoaded() const { return firstPageLoaded_; }
    void pauseScroll();
    void resumeScroll();  // 0.1 s later
    bool isScrollPaused() const { return scrollPaused_; }
    bool isItemDragging() const { return itemDragging_; }

    // ---- items and selection
    QZScrollItemArray* getItems() const { return items_; }
    QZScrollItem* getItem(int index) const;  // null out of range
    int getItemCount() const;
    void setSelectedItem(int index);
    int getSelectedItem() const { return selectedItem_; }
    int getPreSelectedItem() const { return preSelectedItem_; }
    void setSpriteItemSelectedSuffix(const char* suffix, const char* selectedFileName);

    // ---- callbacks; each replaces the shared target only when given one
    void setOnClick(platform::Ref* target, platform::SEL_CallFuncND selector);  // (node, touch)
    void setOnPageChange(platform::Ref* target, SEL_ScrollPageChanged selector);
    void setOnDragBegan(platform::Ref* target, SEL_CallFuncNDBool selector);  // (item node, touch)
    void setOnDragMoving(platform::Ref* target,
                         platform::SEL_CallFuncND selector);  // (item node, QZMoveEvent)
    void setOnDragEnded(platform::Ref* target, platform::SEL_CallFuncND selector);    // (item node, touch)
    void setOnScrollStoped(platform::Ref* target, platform::SEL_CallFuncN selector);  // (strip)

    // Handlers a client attaches to each item's touch events for drag-out; the strip
    // attaches onItemClick itself to click-able items.
    void onItemTouchAble(platform::Node* node, void* touch);
    void onItemMoving(platform::Node* node, void* moveEvent);
    void onItemTouchEnded(platform::Node* node, void* moveEvent);
    void onItemClick(platform::Node* node, void* touch);
    // Makes the item report its touch-able, moving and touch-ended events to those
    // handlers (moving without moving the item itself).
    void attachItemDragHandlers(QZBase* item);

    // ---- decoration
    // parent null means the strip's parent; a position of (0, 0) is placed at the strip's edge.
    void showScrollButton(const char* leftFile, const char* rightFile, float scale, const char* soundFile,
                          platform::Node* parent, float leftX, float leftY, float rightX, float rightY,
                          platform::Ref* target, platform::SEL_CallFuncND selector);
    void setScrollButtonVisible(bool visible);
    void removeScrollButton();
    QZSprite* getScrollButtonLeft() const { return scrollButtonLeft_; }
    QZSprite* getScrollButtonRight() const { return scrollButtonRight_; }
    void setPageChangedTrackbar(QZTrackBar* trackBar);  // retained
    QZTrackBar* getPageChangedTrackbar() const { return pageChangedTrackbar_; }
    void setBackground(QZBase* node, float x, float y);
    QZBase* getBackground() const { return background_; }
    void setBackgroundColor(const platform::Color3B& color);
    void setBackgroundGradientColor(const platform::Color4B& start, const platform::Color4B& end,
                                    const platform::Point& vector);
    platform::LayerGradient* getBackgroundColorLayer() const { return backgroundColorLayer_; }

    using QZLayer::runActionFadeIn;
    using QZLayer::runActionFadeOut;
    virtual void runActionFadeIn(float duration, float delay, bool flag);
    virtual void runActionFadeOut(float duration, float delay);

    // ---- touch behaviour of the strip
    void doEventTouchAble(platform::Touch* touch) override;
    bool doEventWillMoveTo(QZMoveEvent* event) override;
    void doEventMoving(QZMoveEvent* event) override;
    void doEventMoveEnded(QZMoveEvent* event) override;
    virtual void doEventScrollStoped();
    bool containsTouchLocation(platform::Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void setVisible(bool visible) override;
    std::string describe() const override;

protected:
    // Keeps an object alive to the end of a scope in which listeners run.
    class ScopedRetain {
    public:
        explicit ScopedRetain(platform::Ref* object);
        ~ScopedRetain();
        ScopedRetain(const ScopedRetain&) = delete;
        ScopedRetain& operator=(const ScopedRetain&) = delete;

    private:
        platform::Ref* object_;
    };

    QZScrollLayer();
    ~QZScrollLayer() override;
    bool initStrip(bool horizontal);

    float axisPosition() const;
    void setAxisPosition(float value);
    float axisValue(const platform::Point& p) const;
    platform::Point positionForAxis(float value) const;
    float pageLength() const;
    float screenLength() const;
    float itemLength(QZScrollItem* item) const;
    void computePageCount();
    void lazyLoadPage(int page, bool load);
    void updateScrollButtons(float position);
    void runScrollSequence(platform::FiniteTimeAction* first, platform::FiniteTimeAction* second);
    void onScrollActionEndCallback();
    void onScrollButtonClick(platform::Node* node, void* touch);
    void doItemDragBegan(platform::Node* node);
    void onResumeScroll(float dt);
    void restoreAxisMovement();
    void setDragTouch(platform::Touch* touch);
    void releaseItems();
    void dropBackground();
    void dropBackgroundColorLayer();

    bool lazyLoad_ = false;
    QZScrollItemArray* items_ = nullptr;
    float contentWidth_ = 0;
    float contentHeight_ = 0;
    float pageCount_ = 0;
    float currentPage_ = 0;
    float previousPage_ = 0;
    platform::Rect scrollRect_;
    platform::Rect touchRect_;
    int selectedItem_ = -1;
    int preSelectedItem_ = -2;
    float spacing_ = 0;
    QZSprite* scrollButtonLeft_ = nullptr;
    QZSprite* scrollButtonRight_ = nullptr;
    std::string scrollButtonSound_;
    QZTrackBar* pageChangedTrackbar_ = nullptr;
    QZBase* background_ = nullptr;  // its node is retained
    platform::Ref* callbackTarget_ = nullptr;
    platform::SEL_CallFuncND clickSelector_ = nullptr;
    platform::SEL_CallFuncND scrollButtonSelector_ = nullptr;
    SEL_ScrollPageChanged pageChangeSelector_ = nullptr;
    SEL_CallFuncNDBool dragBeganSelector_ = nullptr;
    platform::SEL_CallFuncND dragMovingSelector_ = nullptr;
    platform::SEL_CallFuncND dragEndedSelector_ = nullptr;
    platform::SEL_CallFuncN scrollStopedSelector_ = nullptr;
    bool isPageScrollAni_ = true;
    platform::LayerGradient* backgroundColorLayer_ = nullptr;  // retained
    bool firstPageLoaded_ = false;
    bool itemDragging_ = false;
    bool itemsDragOut_ = false;
    std::string selectedSuffix_;
    std::string selectedFileName_;
    bool hasSelectedSuffix_ = false;
    bool scrollPaused_ = false;
    bool limitScroll_ = false;
    platform::Point originPosition_;
    platform::Point lastTouchPoint_;
    bool pageMode_ = true;
    bool selectOnClick_ = false;
    bool horizontal_ = true;
    bool touchRectInParent_ = true;
    platform::Touch* dragTouch_ = nullptr;  // retained while an item is held
};

class QZHScrollLayer : public QZScrollLayer {
public:
    static QZHScrollLayer* create();  // autoreleased, or null
    bool init() override;
    bool isHScrollbox() override { return true; }
    float getItemScrollPosition(int index) override;

protected:
    QZHScrollLayer() = default;
};

class QZVScrollLayer : public QZScrollLayer {
public:
    static QZVScrollLayer* create();  // autoreleased, or null
    bool init() override;
    bool isHScrollbox() override { return false; }
    float getItemScrollPosition(int index) override;
    bool getPageItems(int page, int& first, int& last, float& offset) override;

protected:
    QZVScrollLayer() = default;
};
