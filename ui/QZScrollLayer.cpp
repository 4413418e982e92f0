// Set-up, layout, range and paging of the scroll strips.
#include "ui/QZScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

// Holds one reference for the length of a scope, so an object can outlive callbacks that drop the
// other references. Null is accepted and does nothing.
QZScrollLayer::ScopedRetain::ScopedRetain(Ref* object) : object_(object) {
    if (object_) object_->retain();
}

QZScrollLayer::ScopedRetain::~ScopedRetain() {
    if (object_) object_->release();
}

QZScrollLayer::QZScrollLayer() = default;

QZScrollLayer::~QZScrollLayer() {
    releaseItems();
    if (pageChangedTrackbar_) pageChangedTrackbar_->release();
    if (scrollButtonLeft_) scrollButtonLeft_->release();
    if (scrollButtonRight_) scrollButtonRight_->release();
    setDragTouch(nullptr);
    // Children go with the node tree; only the strip's own hold is let go here.
    if (background_) background_->nodeInstance()->release();
    if (backgroundColorLayer_) backgroundColorLayer_->release();
}

// Both directions are set up here and differ only in the axis along which the strip may move. The
// base init runs first, and its failure is passed on to create, which then releases the strip.
bool QZScrollLayer::initStrip(bool horizontal) {
    if (!QZLayer::init()) return false;
    horizontal_ = horizontal;
    moveAble = true;
    moveAbleX = horizontal;
    moveAbleY = !horizontal;
    clickAble = false;
    moveEffect = false;
    swallowsTouches = true;
    return true;
}

// ---- axis helpers

float QZScrollLayer::axisValue(const Point& p) const {
    return horizontal_ ? p.x : p.y;
}

float QZScrollLayer::axisPosition() const {
    return axisValue(getPosition());
}

Point QZScrollLayer::positionForAxis(float value) const {
    Point p = getPosition();
    (horizontal_ ? p.x : p.y) = value;
    return p;
}

void QZScrollLayer::setAxisPosition(float value) {
    setPosition(positionForAxis(value));
}

float QZScrollLayer::pageLength() const {
    return horizontal_ ? scrollRect_.size.width : scrollRect_.size.height;
}

float QZScrollLayer::screenLength() const {
    const Size win = Director::getInstance()->getWinSize();
    return horizontal_ ? win.width : win.height;
}

float QZScrollLayer::itemLength(QZScrollItem* item) const {
    if (!item) return 0;
    return horizontal_ ? item->getWidth() : item->getHeight();
}

// ---- items

void QZScrollLayer::dropBackgroundColorLayer() {
    if (!backgroundColorLayer_) return;
    // The layer is removed only if it still hangs on this strip. The strip's own retain keeps it
    // valid through the removal and is given back afterwards.
    if (backgroundColorLayer_->getParent() == this) backgroundColorLayer_->removeFromParentAndCleanup(true);
    backgroundColorLayer_->release();
    backgroundColorLayer_ = nullptr;
}

void QZScrollLayer::releaseItems() {
    if (items_) items_->release();
    items_ = nullptr;
}

// Negative indices are caught before the cast, which would turn them into huge ones. Callers can
// therefore pass −1 for "none" and get null.
QZScrollItem* QZScrollLayer::getItem(int index) const {
    if (!items_ || index < 0) return nullptr;
    return items_->objectAtIndex(static_cast<size_t>(index));
}

int QZScrollLayer::getItemCount() const {
    return items_ ? static_cast<int>(items_->count()) : 0;
}

// The flag keeps a null suffix, meaning none, apart from an empty one. initWithItems hands these
// values to the items, so set them before calling it.
void QZScrollLayer::setSpriteItemSelectedSuffix(const char* suffix, const char* selectedFileName) {
    hasSelectedSuffix_ = suffix != nullptr;
    selectedSuffix_ = suffix ? suffix : "";
    selectedFileName_ = selectedFileName ? selectedFileName : "";
}

// The old item is unmarked before the new one is marked, so choosing the same index again leaves
// it selected. Going from 2 to 5 leaves 2 in preSelectedItem_; −1 clears the selection.
void QZScrollLayer::setSelectedItem(int index) {
    if (QZScrollItem* old = getItem(selectedItem_)) old->getContentQZBase()->setIsSelected(false);
    preSelectedItem_ = selectedItem_;
    selectedItem_ = index;
    if (QZScrollItem* item = getItem(index)) item->getContentQZBase()->setIsSelected(true);
}

// ---- layout

void QZScrollLayer::initWithItems(QZScrollItemArray* items, const Rect& scrollRect, const Rect* touchRect,
                                  bool lazyLoad, Ref* target, SEL_CallFuncND clickSelector,
                                  uint8_t effectOpacity, const Color3B& effectColor, bool itemsClickable,
                                  bool slotTouchRect, bool clip, float spacing, bool itemsDragOut) {
    scrollRect_ = scrollRect;
    touchRect_ = touchRect ? *touchRect : scrollRect;
    lazyLoad_ = lazyLoad;
    clickSelector_ = clickSelector;
    // A null target keeps the one set earlier, whereas the click selector above is always
    // replaced.
    if (target) callbackTarget_ = target;
    selectedItem_ = -1;
    preSelectedItem_ = -2;
    spacing_ = spacing < 0 ? 0 : spacing;
    itemsDragOut_ = itemsDragOut;
    setTouchRect(touchRect_);

    if (items) items->retain();  // the array may be the one held now
    releaseItems();
    dropBackground();
    dropBackgroundColorLayer();
    removeAllChildrenWithCleanup(true);
    contentWidth_ = contentHeight_ = 0;
    pageCount_ = currentPage_ = previousPage_ = 0;
    firstPageLoaded_ = false;
    if (!items) {
        qzLog("QZScrollLayer::initWithItems", "no items");
        return;
    }
    setClipEnabled(false);
    if (clip) setClipArea(scrollRect_, true);

    const bool clickable = itemsClickable || selectOnClick_;
    const bool noEffect = effectOpacity == 255 && effectColor == Color3B::white();
    // A horizontal strip is filled from the left edge to the right, a vertical one from the top
    // edge down, so the vertical cursor starts at origin.y plus the height.
    float cursor = horizontal_ ? scrollRect_.origin.x : scrollRect_.origin.y + scrollRect_.size.height;
    if (horizontal_)
        contentHeight_ = scrollRect_.size.height;
    else
        contentWidth_ = scrollRect_.size.width;

    int index = 0;
    for (QZScrollItem* item : items->items()) {
        QZBase* base = item->getContentQZBase();
        Node* node = item->getContentNode();
        const float width = item->getWidth();
        const float height = item->getHeight();
        node->setTag(index);
        Point anchor = node->getAnchorPoint();
        float slotOffset = 0;  // where the node sits inside its slot
        // Without spacing the node keeps its anchor and is shifted to fill its slot: with the
        // cursor at 200, width 100 and anchor 0.5 it goes to x = 250 and covers 200 to 300. With
        // spacing the anchor moves to the left edge, so the cursor itself is the position.
        if (horizontal_) {
            if (spacing_ > 0) {
                anchor = Point(0, anchor.y);
                node->setAnchorPoint(anchor);
            } else {
                slotOffset = width * anchor.x;
            }
            node->setPosition(cursor + slotOffset, node->getPosition().y);
            cursor += width + spacing_;
            // The gap after the last item is counted too: three items of 100 with spacing 10 make
            // a content length of 330. refreshScrollContent adds up the same way.
            contentWidth_ += width + spacing_;
        } else {
            if (spacing_ > 0) {
                anchor = Point(anchor.x, 1);
                node->setAnchorPoint(anchor);
            }
            // With the cursor at 500, height 100 and anchor 0.5, the node goes to y = 450 and
            // covers 400 to 500. With spacing the anchor is 1, and it hangs from the cursor.
            node->setPosition(node->getPosition().x, cursor - height * (1 - anchor.y));
            cursor -= height + spacing_;
            contentHeight_ += height + spacing_;
        }

        base->clickAble = clickable;
        base->swallowsTouches = false;
        base->setNewTouchPriority(touchPriority - 1);
        if (noEffect) {
            base->noClickMoveEffect();
        } else {
            base->effectOpacity = effectOpacity;
            base->effectColor = effectColor;
        }
        if (hasSelectedSuffix_)
            base->setSelectedSpriteSuffix(selectedSuffix_.c_str(),
                                          selectedFileName_.empty() ? nullptr : selectedFileName_.c_str(),
                                          false);
        if (slotTouchRect && QZBase::nodeQZInstanceType(node) == 2) {
            // The rectangle is given relative to the node's position. In a horizontal strip, a
            // slot of width 100 around a node with anchor 0.5 starts at −50, and a touch area at y
            // = 10 becomes −30 for a node at y = 40.
            const Point at = node->getPosition();
            Rect slot = horizontal_
                            ? Rect(-slotOffset, touchRect_.origin.y - at.y, width, touchRect_.size.height)
                            : Rect(touchRect_.origin.x - at.x, -height * (1 - anchor.y),
                                   touchRect_.size.width, height);
            base->setCustomizeTouchRect(slot, true);
        }
        if (clickable) base->setOnClick(this, callfuncND_selector(QZScrollLayer::onItemClick));
        addChild(node);
        ++index;
    }
    items_ = items;  // the retain taken above
    computePageCount();
}

namespace {

struct Extent {
    Node* node;
    float low;   // left (horizontal) or bottom (vertical) edge in the strip's space
    float high;  // right or top edge
};

}  // namespace

// Takes children that are already placed and derives the slots from their boxes without moving
// them. Children that aren't interactive stay in the tree but get no slot. The strip's present
// bounding box becomes the visible area and its present position the origin.
void QZScrollLayer::initWithSubNodes(bool clip) {
    scrollRect_ = boundingBox();
    setClipEnabled(false);
    if (clip) setClipArea(scrollRect_, true);
    setTouchRect(scrollRect_);
    selectedItem_ = -1;
    preSelectedItem_ = -2;

    std::vector<Extent> extents;
    for (Node* child : getChildren()) {
        if (!QZBase::convertToQZBase(child)) {
            qzLog("QZScrollLayer::initWithSubNodes", "child is not interactive, tag", child->getTag());
            continue;
        }
        const Rect box = child->boundingBox();
        extents.push_back(horizontal_ ? Extent{child, box.getMinX(), box.getMaxX()}
                                      : Extent{child, box.getMinY(), box.getMaxY()});
    }
    if (horizontal_) {
        std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
            return a.node->getPosition().x < b.node->getPosition().x;
        });
    } else {
        std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
            return a.node->getPosition().y < b.node->getPosition().y;
        });
        // Vertical strips count from the top down, so the ascending order is turned round.
        std::reverse(extents.begin(), extents.end());
    }

    QZScrollItemArray* array = QZScrollItemArray::create();
    const float sx = getScaleX();
    const float sy = getScaleY();
    const Size own = getContentSize();
    float farthest = horizontal_ ? 0 : own.height;
    // Neighbours share the gap between them: boxes at 0–100 and 120–220 meet at 110, giving slots
    // 0–110 and 110–220. The first slot starts at the strip's own edge and the last ends with its
    // box. Lengths are in the strip's space and are scaled afterwards.
    for (size_t i = 0; i < extents.size(); ++i) {
        const Extent& e = extents[i];
        const Extent* prev = i > 0 ? &extents[i - 1] : nullptr;
        const Extent* next = i + 1 < extents.size() ? &extents[i + 1] : nullptr;
        float width, height;
        if (horizontal_) {
            const float start = prev ? (prev->high + e.low) / 2 : 0;
            const float end = next ? (e.high + next->low) / 2 : e.high;
            width = (end - start) * sx;
            height = own.height * sy;
            farthest = std::max(farthest, e.high);
        } else {
            const float top = prev ? (prev->low + e.high) / 2 : own.height;
            const float bottom = next ? (e.low + next->high) / 2 : e.low;
            height = (top - bottom) * sy;
            width = own.width * sx;
            farthest = std::min(farthest, e.low);
        }
        e.node->setTag(static_cast<int>(i));
        array->addObject(QZScrollItem::create(QZBase::convertToQZBase(e.node), width, height));
    }
    if (horizontal_) {
        contentWidth_ = farthest * sx;
        contentHeight_ = scrollRect_.size.height;
        originPosition_.x = getPosition().x;
    } else {
        contentWidth_ = scrollRect_.size.width;
        // A lowest child edge below the strip's origin is negative and so lengthens the content: a
        // visible height of 400 and an edge at −200 with scale 1 give 600.
        contentHeight_ = scrollRect_.size.height - farthest * sy;
        originPosition_.y = getPosition().y;
    }
    array->retain();
    releaseItems();
    items_ = array;
    computePageCount();
    currentPage_ = previousPage_ = 0;
    firstPageLoaded_ = false;
}

// A remainder of up to 5% of a page gets no page of its own. With pages of 400, a content of 1210
// gives a ratio of 3.025 and 3 pages, while 1230 gives 3.075 and 4. Resetting firstPageLoaded_
// lets loadFirstPageOnce act again.
void QZScrollLayer::computePageCount() {
    const float length = horizontal_ ? contentWidth_ : contentHeight_;
    const float page = pageLength();
    if (!(page > 0) || !(length > 0)) {
        pageCount_ = 0;
    } else {
        const float ratio = length / page;
        const float whole = std::floor(ratio);
        pageCount_ = whole + (ratio - whole > 0.05f ? 1 : 0);
    }
    currentPage_ = previousPage_ = 0;
    firstPageLoaded_ = false;
}

void QZScrollLayer::setScrollRect(const Rect& rect) {
    scrollRect_ = rect;
    setClipArea(rect, true);
    updateScrollPosition(0, 0);
}

// The area is kept in the parent's space, as boundingBox gives it, and not in the strip's own,
// which moves while scrolling.
void QZScrollLayer::setTouchRect(const Rect& rect) {
    touchRect_ = rect;
    customizeTouchRect = rect;
    customizeTouchRectEnabled = true;
    customizeTouchRectInNodeSpace = false;
    touchRectInParent_ = true;
}

// Measures the slots again, for instance after setWidth on an item. The nodes aren't placed anew;
// only the content length changes.
void QZScrollLayer::refreshScrollContent() {
    float length = 0;
    if (items_)
        for (QZScrollItem* item : items_->items())
            length += itemLength(item) + spacing_;
    setScrollContentLength(length);
}

void QZScrollLayer::setScrollContentLength(float length) {
    (horizontal_ ? contentWidth_ : contentHeight_) = length;
    updateScrollPosition(0, 0);
}

void QZScrollLayer::setLimitScroll(bool limit, float beyondMax, float beyondMin) {
    limitScroll_ = limit;
    if (!limit) {
        setCustomizeMoveAbleRect(Rect());
        return;
    }
    // With positions from −600 to 0 and 50 allowed beyond both ends, the range starts at −650 and
    // spans 700, up to 50. The other axis gets a wide range so that it doesn't limit. The values
    // are those of this moment, so a later change of content needs another call.
    const float lo = getMinPosition() - beyondMin;
    const float span = getMaxPosition() - getMinPosition() + beyondMax + beyondMin;
    setCustomizeMoveAbleRect(horizontal_ ? Rect(lo, -10000, span, 20000) : Rect(-10000, lo, 20000, span));
}

// ---- range

float QZScrollLayer::getMinPosition() {
    // A horizontal strip moves left to show its end: with origin 0, content 1000 and a view of 400
    // the minimum is −600. Content shorter than the view leaves the minimum at the origin.
    if (horizontal_)
        return std::min(originPosition_.x, originPosition_.x - (contentWidth_ - scrollRect_.size.width));
    return originPosition_.y;
}

// A vertical strip moves up to show its end, so here the origin is the minimum and the end of the
// content is the maximum.
float QZScrollLayer::getMaxPosition() {
    if (horizontal_) return originPosition_.x;
    return std::max(originPosition_.y, originPosition_.y + contentHeight_ - scrollRect_.size.height);
}

float QZScrollLayer::getPageFromPosition(float position) {
    const float page = pageLength();
    if (!(page > 0)) return 0;
    float result =
        horizontal_ ? (originPosition_.x - position) / page : (position - originPosition_.y) / page;
    if (result >= pageCount_) result = pageCount_ - 1;
    return result;
}

float QZScrollLayer::getCurrentPage() {
    return pageMode_ ? currentPage_ : getPageFromPosition(axisPosition());
}

// A page starts with the first item that has more than half its width beyond the page's start.
// With pages of 300, items of 100, no spacing and origin 0, page 1 starts at item 3, where 400 −
// 300 exceeds 50, and offset is 300. When no item qualifies, offset keeps the caller's value and
// the answer is false.
bool QZScrollLayer::getPageItems(int page, int& first, int& last, float& offset) {
    const float length = scrollRect_.size.width;
    first = -1;
    last = getItemCount() - 1;
    float total = 0, sum = 0;
    for (int i = 0; i < getItemCount(); ++i) {
        const float w = getItem(i)->getWidth();
        total += w + spacing_;
        sum += w;
        if (first < 0 && sum - length * page > w / 2) {
            first = i;
            offset = (total - w - spacing_) - originPosition_.x;
        }
        // The page ends with the first item that reaches its far edge, with one unit of slack. In
        // the example above, 599 is reached at item 5, where total is 600.
        if (length * (page + 1) - 1 <= total) {
            last = i;
            break;
        }
    }
    return first >= 0;
}

// The same rule on heights. The origin is added and not subtracted, because showPage uses this
// offset as the position directly, where the horizontal one is negated.
bool QZVScrollLayer::getPageItems(int page, int& first, int& last, float& offset) {
    const float length = scrollRect_.size.height;
    first = -1;
    last = getItemCount() - 1;
    float total = 0, sum = 0;
    for (int i = 0; i < getItemCount(); ++i) {
        const float h = getItem(i)->getHeight();
        total += h + spacing_;
        sum += h;
        if (first < 0 && sum - length * page > h / 2) {
            first = i;
            offset = (total - h - spacing_) + originPosition_.y;
        }
        if (length * (page + 1) - 1 <= total) {
            last = i;
            break;
        }
    }
    return first >= 0;
}

QZScrollItem* QZScrollLayer::getCurrentPageFirstItem() {
    int first = -1, last = -1;
    float offset = 0;
    getPageItems(static_cast<int>(getCurrentPage()), first, last, offset);
    return getItem(first);
}

float QZHScrollLayer::getItemScrollPosition(int index) {
    float s = 0;
    for (int i = 0; i <= index && i < getItemCount(); ++i)
        s += getItem(i)->getWidth() + spacing_;
    return std::max(-s, getMinPosition());
}

float QZVScrollLayer::getItemScrollPosition(int index) {
    float s = 0;
    for (int i = 0; i <= index && i < getItemCount(); ++i)
        s += getItem(i)->getHeight() + spacing_;
    return std::min(s, getMaxPosition());
}

// ---- paging

void QZScrollLayer::lazyLoadPage(int page, bool load) {
    const int count = getItemCount();
    if (count == 0) return;
    int first = -1, last = -1, ignoredFirst = -1, upper = -1;
    float offset = 0;
    // The window runs from the first item of the previous page to the last item of the next, so on
    // page 2 of 5 it covers pages 1 to 3 and a drag either way shows items at once. At the ends
    // the page itself stands in for the absent neighbour.
    getPageItems(page > 0 ? page - 1 : page, first, ignoredFirst, offset);
    getPageItems(page < pageCount_ - 1 ? page + 1 : page, ignoredFirst, upper, offset);
    last = upper;
    if (first < 0) first = 0;
    for (int i = 0; i < count; ++i) {
        QZBase* base = getItem(i)->getContentQZBase();
        const bool inside = i >= first && i <= last;
        if (inside && load) base->loadSpriteTexture(false);
        base->nodeInstance()->setVisible(inside);
    }
}

void QZScrollLayer::showPage(float page, bool load, bool animate) {
    // A page-change or scroll-stopped listener may remove the strip from the scene.
    ScopedRetain alive(this);
    page = std::floor(page);
    // Pages outside the range depend on isPageScrollAni_. With it they stop at the ends; without
    // it they wrap round, so of 4 pages, −1 leads to 3 and 4 leads to 0. An empty strip is on page
    // 0.
    if (pageCount_ < 1) {
        page = 0;
    } else if (page < 0) {
        page = isPageScrollAni_ ? 0 : pageCount_ - 1;
    } else if (page >= pageCount_) {
        page = isPageScrollAni_ ? pageCount_ - 1 : 0;
    }
    currentPage_ = page;
    int first = -1, last = -1;
    // Without an item on the page the strip rests at its origin.
    float offset = horizontal_ ? -originPosition_.x : originPosition_.y;
    getPageItems(static_cast<int>(page), first, last, offset);
    if (lazyLoad_) lazyLoadPage(static_cast<int>(page), load);

    const float target = horizontal_ ? -offset : offset;
    // The earlier scroll must end first, or two moves would set the position at once. Its closing
    // callback is dropped with it.
    stopActionByTag(kScrollActionTag);
    if (isPageScrollAni_ && animate) {
        runScrollSequence(MoveTo::create(0.3f, positionForAxis(target)), nullptr);
    } else {
        setAxisPosition(target);
        doEventScrollStoped();
    }
    if (isVisible()) updateScrollButtons(target);
    // Listeners hear only of real changes. previousPage_ is updated after the call, since the
    // callback reports both pages. During an animated scroll this comes before the stop event,
    // after a jump it comes later.
    if (currentPage_ != previousPage_) {
        if (pageChangedTrackbar_) pageChangedTrackbar_->setSelectIndex(static_cast<int>(currentPage_));
        if (callbackTarget_ && pageChangeSelector_)
            (callbackTarget_->*pageChangeSelector_)(this, static_cast<int>(currentPage_),
                                                    static_cast<int>(previousPage_));
    }
    previousPage_ = currentPage_;
    firstPageLoaded_ = true;
}

// The end of the content is the lowest position of a horizontal strip and the highest of a
// vertical one.
void QZScrollLayer::showLast(bool load, bool animate) {
    if (pageMode_) {
        showPage(pageCount_ - 1, load, animate);
        return;
    }
    setAxisPosition(horizontal_ ? getMinPosition() : getMaxPosition());
    updateScrollPosition(0, 0);
}

void QZScrollLayer::showPageAndHideOther(int page) {
    showPage(static_cast<float>(page), lazyLoad_, false);
    int first = -1, last = -1;
    float offset = 0;
    // An empty range, first just past last, makes the loop hide every item when none belongs to
    // the page. currentPage_ is used and not page, because showPage may have wrapped or limited
    // the number.
    if (!getPageItems(static_cast<int>(currentPage_), first, last, offset)) first = last + 1;
    for (int i = 0; i < getItemCount(); ++i)
        if (i < first || i > last) getItem(i)->getContentNode()->setVisible(false);
}

void QZScrollLayer::loadFirstPageOnce(bool load, bool animate) {
    if (!firstPageLoaded_) showPage(currentPage_, load, animate);
}

// Switching this off also stops dragging, and from then on showPage jumps and wraps round.
void QZScrollLayer::setIsPageScrollAni(bool on) {
    isPageScrollAni_ = on;
    moveAble = on;
}

// Either step may be null. The stop event is appended last, so it fires after the moves, and the
// tag lets showPage cancel the whole sequence.
void QZScrollLayer::runScrollSequence(FiniteTimeAction* first, FiniteTimeAction* second) {
    std::vector<FiniteTimeAction*> steps;
    if (first) steps.push_back(first);
    if (second) steps.push_back(second);
    steps.push_back(CallFunc::create([this] { onScrollActionEndCallback(); }));
    Sequence* sequence = Sequence::create(steps);
    if (!sequence) return;
    sequence->setTag(kScrollActionTag);
    runAction(sequence);
}

void QZScrollLayer::onScrollActionEndCallback() {
    doEventScrollStoped();
}

void QZScrollLayer::doEventScrollStoped() {
    if (callbackTarget_ && scrollStopedSelector_) (callbackTarget_->*scrollStopedSelector_)(this);
}

// ---- life cycle

void QZScrollLayer::onEnter() {
    // Entering the scene again keeps the page, because firstPageLoaded_ is still set from the
    // first time.
    QZLayer::onEnter();
    // A strip still waiting for its items (built from children later) keeps its place.
    if (getItemCount() > 0) loadFirstPageOnce(true, false);
}

void QZScrollLayer::onExit() {
    // Unscheduled before leaving, so that a pending onResumeScroll can't run on a strip outside
    // the scene.
    unschedule(schedule_selector(QZScrollLayer::onResumeScroll));
    QZLayer::onExit();
}

std::string QZScrollLayer::describe() const {
    return std::string(horizontal_ ? "QZHScrollLayer" : "QZVScrollLayer") + " " + QZLayer::describe();
}

// ---- the two directions

QZHScrollLayer* QZHScrollLayer::create() {
    // The new strip holds one reference: after a failed init, release destroys it; otherwise
    // autorelease passes it on, and the caller must retain or add it to keep it.
    auto* strip = new QZHScrollLayer();
    if (!strip->init()) {
        strip->release();
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool QZHScrollLayer::init() {
    return initStrip(true);
}

QZVScrollLayer* QZVScrollLayer::create() {
    auto* strip = new QZVScrollLayer();
    if (!strip->init()) {
        strip->release();
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool QZVScrollLayer::init() {
    return initStrip(false);
}
