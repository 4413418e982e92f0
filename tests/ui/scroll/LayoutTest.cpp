// How a strip lays out its items: slot positions with and without spacing, the
// page count, the scroll range, the items of each page, pages asked for out of
// range, strips made from existing children, the lazy window and empty strips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <filesystem>

#include "ScrollFixture.h"
#include "platform/base/Log.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;
using scrolltest::ScrollFixture;
using scrolltest::StripOptions;

namespace {

class LayoutTest : public ScrollFixture {};

StripOptions withItems(int count, float length) {
    StripOptions o;
    o.count = count;
    o.length = length;
    return o;
}

}  // namespace

TEST_F(LayoutTest, PageCountRoundsUpOnlyPastFivePercent) {
    struct Case {
        float pages;  // content length in page lengths
        float expected;
    } cases[] = {{2.04f, 2}, {2.06f, 3}, {1.0f, 1}, {0.5f, 1}, {0.04f, 0}, {3.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        // One item as long as the whole content, once along x and once along y.
        QZHScrollLayer* h = hstrip(withItems(1, window().size.width * c.pages));
        EXPECT_EQ(h->getPageCount(), c.expected);
        QZVScrollLayer* v = vstrip(withItems(1, vwindow().size.height * c.pages));
        EXPECT_EQ(v->getPageCount(), c.expected);
    }
}

TEST_F(LayoutTest, HorizontalSlotsFollowEachOther) {
    QZHScrollLayer* strip = hstrip(withItems(3, 200));
    // No spacing: each node keeps its anchor (0.5) and sits in the middle of its slot.
    for (int i = 0; i < 3; ++i) {
        Node* node = strip->getItem(i)->getContentNode();
        EXPECT_EQ(node->getTag(), i);
        EXPECT_FLOAT_EQ(node->getPosition().x, 100 + 200 * i + 100);
        EXPECT_FLOAT_EQ(node->getPosition().y, window().getMidY()) << "y stays";
    }
    EXPECT_FLOAT_EQ(strip->getContentWidth(), 600);
    EXPECT_FLOAT_EQ(strip->getContentHeight(), 200);
    EXPECT_FLOAT_EQ(strip->getMaxPosition(), 0);
    EXPECT_FLOAT_EQ(strip->getMinPosition(), -200);

    // With spacing the anchor moves to the left edge and the gap follows every item.
    StripOptions spaced = withItems(3, 200);
    spaced.spacing = 20;
    QZHScrollLayer* gaps = hstrip(spaced);
    for (int i = 0; i < 3; ++i) {
        Node* node = gaps->getItem(i)->getContentNode();
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(node->getPosition().x, 100 + 220 * i);
    }
    EXPECT_FLOAT_EQ(gaps->getContentWidth(), 660);

    // Negative spacing counts as none.
    StripOptions negative = withItems(2, 200);
    negative.spacing = -30;
    EXPECT_FLOAT_EQ(hstrip(negative)->getSpacing(), 0);
}

TEST_F(LayoutTest, VerticalSlotsRunDownFromTheTop) {
    QZVScrollLayer* strip = vstrip(withItems(3, 200));
    const float top = vwindow().getMaxY();  // 500
    for (int i = 0; i < 3; ++i) {
        Node* node = strip->getItem(i)->getContentNode();
        EXPECT_FLOAT_EQ(node->getPosition().y, top - 200 * i - 100);
        EXPECT_FLOAT_EQ(node->getPosition().x, vwindow().getMidX());
    }
    EXPECT_FLOAT_EQ(strip->getContentHeight(), 600);
    EXPECT_FLOAT_EQ(strip->getMinPosition(), 0);
    EXPECT_FLOAT_EQ(strip->getMaxPosition(), 200);

    StripOptions spaced = withItems(2, 200);
    spaced.spacing = 10;
    QZVScrollLayer* gaps = vstrip(spaced);
    Node* second = gaps->getItem(1)->getContentNode();
    EXPECT_FLOAT_EQ(second->getAnchorPoint().y, 1);
    EXPECT_FLOAT_EQ(second->getPosition().y, top - 210);
}

TEST_F(LayoutTest, PageItemsAndOffsets) {
    // Items of 150 in pages of 400: a page starts with the first item more than half on it.
    QZHScrollLayer* strip = hstrip(withItems(8, 150));  // 1200 long, 3 pages
    ASSERT_EQ(strip->getPageCount(), 3);
    struct Case {
        int page, first, last;
        float offset;
    } cases[] = {{0, 0, 2, 0}, {1, 3, 5, 450}, {2, 5, 7, 750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        int first = -9, last = -9;
        float offset = -1;
        EXPECT_TRUE(strip->getPageItems(c.page, first, last, offset));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_FLOAT_EQ(offset, c.offset);
    }
    int first = -9, last = -9;
    float offset = 123;
    EXPECT_FALSE(strip->getPageItems(9, first, last, offset)) << "no item starts there";
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, 7);
    EXPECT_FLOAT_EQ(offset, 123) << "offset left alone";

    EXPECT_FLOAT_EQ(strip->getItemScrollPosition(0), -150);
    EXPECT_FLOAT_EQ(strip->getItemScrollPosition(7), strip->getMinPosition()) << "not below the minimum";
    EXPECT_FLOAT_EQ(strip->getPageFromPosition(-400), 1);
    EXPECT_FLOAT_EQ(strip->getPageFromPosition(-5000), 2) << "past the end gives the last page";
}

TEST_F(LayoutTest, ShowPageWrapsOrClampsByTheMovementFlag) {
    struct Case {
        float asked;
        bool animated;  // isPageScrollAni
        float shown;
    } cases[] = {{-1, true, 0}, {-1, false, 2}, {3, true, 2}, {3, false, 0}, {1, true, 1}, {1.7f, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << (c.animated ? " on" : " off"));
        QZHScrollLayer* strip = hstrip(withItems(6, 200));  // 3 pages
        strip->setIsPageScrollAni(c.animated);
        EXPECT_EQ(strip->moveAble, c.animated) << "mirrors the move-able flag";
        strip->showPage(c.asked, true, false);
        EXPECT_EQ(strip->getCurrentPage(), c.shown);
        EXPECT_FLOAT_EQ(strip->getPosition().x, -400 * c.shown);
        EXPECT_TRUE(strip->isFirstPageLoaded());
    }
    // A vertical strip moves up to show later pages.
    QZVScrollLayer* v = vstrip(withItems(6, 200));  // 1200 in pages of 400
    v->showPage(2, true, false);
    EXPECT_FLOAT_EQ(v->getPosition().y, 800);
    v->showLast(true, false);
    EXPECT_FLOAT_EQ(v->getPosition().y, 800);
}

TEST_F(LayoutTest, AnimatedPagesMoveLinearlyAndReportOnce) {
    QZHScrollLayer* strip = hstrip(withItems(6, 200));
    run(0.1f);
    events_->pages.clear();
    events_->stops = 0;
    strip->showPage(1, true, true);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0) << "the move has only started";
    ASSERT_EQ(events_->pages.size(), 1u);
    EXPECT_EQ(events_->pages[0], std::make_pair(1, 0));
    run(0.15f);
    EXPECT_NEAR(strip->getPosition().x, -200, 15) << "half way, no easing";
    EXPECT_EQ(events_->stops, 0);
    run(0.2f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -400);
    EXPECT_EQ(events_->stops, 1) << "the scroll-stopped callback ends the move";

    strip->showPage(1, true, true);
    EXPECT_EQ(events_->pages.size(), 1u) << "the same page is no change";
}

TEST_F(LayoutTest, EnteringTheSceneShowsTheCurrentPageOnce) {
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->initWithItems(items(6, 200, 200, 0, 400), window(), nullptr, false, nullptr, nullptr);
    strip->showPage(2, true, false);
    strip->setFirstPageLoaded(true);
    host_->addChild(strip);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -800) << "a client's own page stays";

    QZHScrollLayer* fresh = QZHScrollLayer::create();
    fresh->initWithItems(items(6, 200, 200, 0, 400), window(), nullptr, false, nullptr, nullptr);
    fresh->setPosition(-123, 0);
    host_->addChild(fresh);
    EXPECT_TRUE(fresh->isFirstPageLoaded());
    EXPECT_FLOAT_EQ(fresh->getPosition().x, 0);
}

TEST_F(LayoutTest, SubNodesBecomeItemsWithSlotsHalfWayIntoTheGaps) {
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->setContentSize(Size(800, 200));
    strip->setPosition(50, 300);
    // Added out of order: items follow their x.
    const float lefts[] = {420, 20, 220};
    for (float left : lefts) {
        QZSprite* s = QZSprite::create(scrolltest::itemPicture(0));  // 180 wide
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(left, 10);
        strip->addChild(s);
    }
    host_->addChild(strip);
    strip->initWithSubNodes(true);
    ASSERT_EQ(strip->getItemCount(), 3);
    EXPECT_EQ(strip->getScrollRect(), Rect(50, 300, 800, 200));
    EXPECT_FLOAT_EQ(strip->getItem(0)->getContentNode()->getPosition().x, 20);
    EXPECT_FLOAT_EQ(strip->getItem(2)->getContentNode()->getPosition().x, 420);
    // Slots: [0, 210], [210, 410], [410, 600].
    EXPECT_FLOAT_EQ(strip->getItem(0)->getWidth(), 210);
    EXPECT_FLOAT_EQ(strip->getItem(1)->getWidth(), 200);
    EXPECT_FLOAT_EQ(strip->getItem(2)->getWidth(), 190);
    EXPECT_FLOAT_EQ(strip->getItem(1)->getHeight(), 200);
    EXPECT_FLOAT_EQ(strip->getContentWidth(), 600);
    EXPECT_FLOAT_EQ(strip->getOriginPosition().x, 50);
    EXPECT_FLOAT_EQ(strip->getMaxPosition(), 50);
    EXPECT_FLOAT_EQ(strip->getMinPosition(), 50) << "content shorter than the window";
    EXPECT_EQ(strip->getPageCount(), 1);

    QZVScrollLayer* column = QZVScrollLayer::create();
    column->setContentSize(Size(200, 300));
    const float bottoms[] = {200, -100, 50};  // 80 high each
    for (float bottom : bottoms) {
        QZSprite* s = QZSprite::create(scrolltest::itemPicture(1));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(10, bottom);
        column->addChild(s);
    }
    host_->addChild(column);
    column->initWithSubNodes(false);
    ASSERT_EQ(column->getItemCount(), 3);
    EXPECT_FLOAT_EQ(column->getItem(0)->getContentNode()->getPosition().y, 200) << "top first";
    // Slots: [300, 165], [165, 15], [15, -100].
    EXPECT_FLOAT_EQ(column->getItem(0)->getHeight(), 135);
    EXPECT_FLOAT_EQ(column->getItem(1)->getHeight(), 150);
    EXPECT_FLOAT_EQ(column->getItem(2)->getHeight(), 115);
    EXPECT_FLOAT_EQ(column->getContentHeight(), 400);
    EXPECT_FALSE(column->isClipAreaEnabled());
}

TEST_F(LayoutTest, LazyWindowCoversTheNeighbouringPagesOnly) {
    StripOptions o = withItems(10, 200);  // 5 pages of 2
    o.lazyLoad = true;
    QZHScrollLayer* strip = hstrip(o);
    auto visible = [&] {
        std::vector<int> shown;
        for (int i = 0; i < strip->getItemCount(); ++i)
            if (strip->getItem(i)->getContentNode()->isVisible()) shown.push_back(i);
        return shown;
    };
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3})) << "page 0 and its neighbour";
    strip->showPage(2, true, false);
    EXPECT_EQ(visible(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    strip->showPage(4, true, false);
    EXPECT_EQ(visible(), (std::vector<int>{6, 7, 8, 9}));

    strip->showPageAndHideOther(2);
    EXPECT_EQ(visible(), (std::vector<int>{4, 5}));
}

TEST_F(LayoutTest, EmptyOrMissingItemsAreSafe) {
    ScopedLogCapture capture;
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->initWithItems(nullptr, window(), nullptr, true, nullptr, nullptr);
    host_->addChild(strip);
    EXPECT_EQ(strip->getItemCount(), 0);
    EXPECT_EQ(strip->getPageCount(), 0);
    EXPECT_EQ(strip->getItem(0), nullptr);
    EXPECT_EQ(strip->getCurrentPageFirstItem(), nullptr);
    strip->showPage(3, true, true);
    strip->showNextPage();
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0) << "an empty strip rests at its origin";
    strip->setSelectedItem(4);
    EXPECT_EQ(strip->getSelectedItem(), 4);
    drag(Point(300, 400), Point(100, 400), 4, 400);
    run(0.5f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0);

    EXPECT_EQ(QZScrollItem::create(nullptr, 10, 10), nullptr);
    EXPECT_EQ(QZScrollItem::itemsSpriteWithFolder(nullptr, true, 0, 0, 1, 10, 10)->count(), 0u);
    const char* files[] = {"scroll/c0.png", "scroll/missing.png", nullptr};
    QZScrollItemArray* row = QZScrollItem::itemsLayerWithFileArray(files, 3, false, 5, 6, 0.5f, 100, 100);
    ASSERT_EQ(row->count(), 1u) << "pictures that cannot be made are left out";
    Node* layer = row->objectAtIndex(0)->getContentNode();
    EXPECT_EQ(QZBase::nodeQZInstanceType(layer), 2);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren()[0]->getPosition(), Point(5, 6));
    EXPECT_FLOAT_EQ(layer->getChildren()[0]->getScaleX(), 0.5f);
    EXPECT_EQ(row->objectAtIndex(5), nullptr);
}

TEST_F(LayoutTest, LazyStripsLoadOnlyTheItemsNearThePage) {
    // A private folder of five pictures, listed by the folder listing.
    const std::filesystem::path dir = std::filesystem::path(scrolltest::pictureFolder()) / "row";
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 5; ++i)
        std::filesystem::copy_file(
            std::filesystem::path(scrolltest::pictureFolder()) / scrolltest::itemPicture(i),
            dir / ("p" + std::to_string(i) + ".png"), std::filesystem::copy_options::overwrite_existing);
    const std::string previousPrefix = QZUtils::getPrivateFolderPrefix();
    QZUtils::setPrivateFolderPrefix(scrolltest::pictureFolder().c_str());
    QZScrollItemArray* row =
        QZScrollItem::itemsSpriteWithFolder(dir.string().c_str(), true, 0, window().getMidY(), 1, 100, 200);
    QZUtils::setPrivateFolderPrefix(previousPrefix.c_str());
    ASSERT_EQ(row->count(), 5u);
    for (QZScrollItem* item : row->items())
        EXPECT_FALSE(static_cast<QZSprite*>(item->getContentNode())->isSpriteLoaded());

    // 100-point slots, four a page: page 0 and page 1 cover all five once shown.
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->initWithItems(row, window(), nullptr, true, nullptr, nullptr);
    EXPECT_EQ(strip->getPageCount(), 2);
    for (QZScrollItem* item : row->items())
        EXPECT_FALSE(static_cast<QZSprite*>(item->getContentNode())->isSpriteLoaded()) << "not before shown";
    host_->addChild(strip);
    for (QZScrollItem* item : row->items()) {
        auto* sprite = static_cast<QZSprite*>(item->getContentNode());
        EXPECT_TRUE(sprite->isSpriteLoaded());
        EXPECT_EQ(sprite->getContentSize(), Size(180, 80));
    }
}

TEST_F(LayoutTest, FreeModeAnswersTheFractionalPageAndFollowsWithTheLazyWindow) {
    StripOptions o = withItems(12, 200);  // 6 pages
    o.pageMode = false;
    o.lazyLoad = true;
    QZHScrollLayer* strip = hstrip(o);
    strip->setPositionX(-500);
    EXPECT_FLOAT_EQ(strip->getCurrentPage(), 1.25f);
    // A slow release stops where it is; the window moves to the page under it.
    drag(Point(300, 400), Point(250, 400), 3, 600);  // to −550
    EXPECT_FLOAT_EQ(strip->getPosition().x, -550);
    EXPECT_TRUE(strip->getItem(0)->getContentNode()->isVisible()) << "page 1 shows its neighbour page 0";
    EXPECT_FALSE(strip->getItem(6)->getContentNode()->isVisible());
    strip->setPositionX(-1500);
    drag(Point(300, 400), Point(250, 400), 3, 600);
    EXPECT_FALSE(strip->getItem(0)->getContentNode()->isVisible());
    EXPECT_TRUE(strip->getItem(9)->getContentNode()->isVisible());

    strip->showLast(true, false);
    EXPECT_FLOAT_EQ(strip->getPosition().x, strip->getMinPosition()) << "free mode: the far end";
    EXPECT_FLOAT_EQ(strip->getMinPosition(), -2000);
}

TEST_F(LayoutTest, ContentAndWindowCanChangeAfterLayout) {
    StripOptions o = withItems(4, 200);
    o.pageMode = false;
    QZHScrollLayer* strip = hstrip(o);  // 800 long, range [−400, 0]
    strip->setPositionX(-400);
    strip->setScrollContentLength(500);
    run(0.3f);
    EXPECT_FLOAT_EQ(strip->getMinPosition(), -100);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -100) << "re-settled inside the new range";
    EXPECT_EQ(strip->getPageCount(), 2) << "the page count is not recomputed";

    StripOptions spaced = o;
    spaced.spacing = 25;
    QZHScrollLayer* gaps = hstrip(spaced);
    gaps->setScrollContentLength(10);
    gaps->refreshScrollContent();
    EXPECT_FLOAT_EQ(gaps->getContentWidth(), 4 * 225);

    strip->setScrollRect(Rect(100, 300, 200, 200));
    EXPECT_EQ(strip->getScrollRect(), Rect(100, 300, 200, 200));
    EXPECT_TRUE(strip->isClipAreaEnabled());
    EXPECT_EQ(strip->getClipRect(), Rect(100, 300, 200, 200));
    EXPECT_FLOAT_EQ(strip->getMinPosition(), -300);
}

TEST_F(LayoutTest, SelectedSuffixReachesTheItemsOfTheNextLayout) {
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->setSpriteItemSelectedSuffix("_s", nullptr);
    strip->initWithItems(items(2, 200, 200, 0, 400), window(), nullptr, false, nullptr, nullptr);
    QZBase* item = strip->getItem(1)->getContentQZBase();
    ASSERT_NE(item->selectedSpriteSuffix, nullptr);
    EXPECT_STREQ(item->selectedSpriteSuffix, "_s");
}
