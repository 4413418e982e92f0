// Touches on items: a tap clicks the item under it, a drag scrolls the strip
// instead, items clipped away outside the touch area are not clicked, a click can
// select, slot touch rectangles, and items held still for 0.3 s are dragged out.
#include <gtest/gtest.h>

#include <vector>

#include "ScrollFixture.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using namespace platform;
using scrolltest::ScrollFixture;
using scrolltest::StripOptions;

namespace {

class ItemTouchTest : public ScrollFixture {
protected:
    // A drag-out strip whose items report their touches to it.
    QZHScrollLayer* dragOutStrip() {
        StripOptions o;
        o.itemsDragOut = true;
        QZHScrollLayer* strip = hstrip(o);
        for (int i = 0; i < strip->getItemCount(); ++i)
            strip->attachItemDragHandlers(strip->getItem(i)->getContentQZBase());
        return strip;
    }
    bool dragPending(QZScrollLayer* strip, int item) {
        return strip->getItem(item)->getContentNode()->getActionByTag(QZScrollLayer::kItemDragActionTag) !=
               nullptr;
    }
};

}  // namespace

TEST_F(ItemTouchTest, TapClicksTheItemUnderTheFingerAndADragDoesNot) {
    struct Case {
        float dx;  // how far the finger moves before lifting
        bool clicked;
        bool scrolled;
    } cases[] = {{0, true, false}, {14, true, false}, {16, false, false}, {-120, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        QZHScrollLayer* strip = hstrip();
        run(0.05f);
        events_->clicks.clear();
        drag(Point(400, 400), Point(400 + c.dx, 400), 2, 200);  // on item 1
        run(0.4f);
        EXPECT_EQ(events_->clicks, c.clicked ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(strip->getCurrentPage(), c.scrolled ? 1 : 0);
        strip->removeFromParent();
    }
}

TEST_F(ItemTouchTest, ItemsOutsideTheTouchAreaAreNotClicked) {
    // Without clipping item 2 shows to the right of the window and still takes touches.
    StripOptions o;
    o.clip = false;
    QZHScrollLayer* strip = hstrip(o);
    run(0.05f);
    tap(600, 400);  // item 2, outside the window
    EXPECT_TRUE(events_->clicks.empty());
    tap(400, 400);
    EXPECT_EQ(events_->clicks, std::vector<int>{1});

    // After a page turn item 2 is inside the window and clicks.
    strip->showPage(1, true, false);
    tap(200, 400);
    EXPECT_EQ(events_->clicks, (std::vector<int>{1, 2}));
}

TEST_F(ItemTouchTest, SelectOnClickMovesTheSelection) {
    StripOptions o;
    o.selectOnClick = true;
    QZHScrollLayer* strip = hstrip(o);
    run(0.05f);
    EXPECT_EQ(strip->getSelectedItem(), -1);
    EXPECT_EQ(strip->getPreSelectedItem(), -2);
    tap(200, 400);
    EXPECT_EQ(strip->getSelectedItem(), 0);
    EXPECT_TRUE(strip->getItem(0)->getContentQZBase()->getIsSelected());
    tap(400, 400);
    EXPECT_EQ(strip->getSelectedItem(), 1);
    EXPECT_EQ(strip->getPreSelectedItem(), 0);
    EXPECT_FALSE(strip->getItem(0)->getContentQZBase()->getIsSelected());
    EXPECT_TRUE(strip->getItem(1)->getContentQZBase()->getIsSelected());

    strip->setSelectedItem(99);  // past the end: only the old selection goes
    EXPECT_FALSE(strip->getItem(1)->getContentQZBase()->getIsSelected());
    EXPECT_EQ(strip->getPreSelectedItem(), 1);
}

TEST_F(ItemTouchTest, ItemsSeeTheTouchBeforeTheStripAndDoNotSwallowIt) {
    QZHScrollLayer* other = hstrip();
    QZBase* item = other->getItem(0)->getContentQZBase();
    EXPECT_EQ(item->touchPriority, other->touchPriority - 1);
    EXPECT_FALSE(item->swallowsTouches);
    EXPECT_TRUE(item->clickAble);
    EXPECT_FALSE(item->clickEffect) << "255 and white mean no press effect";
    EXPECT_TRUE(other->swallowsTouches);
    EXPECT_FALSE(other->clickAble);
    EXPECT_TRUE(other->moveAbleX);
    EXPECT_FALSE(other->moveAbleY);

    QZHScrollLayer* pressed = QZHScrollLayer::create();
    pressed->initWithItems(items(2, 200, 200, 0, 400), window(), nullptr, false, nullptr, nullptr, 180,
                           Color3B(10, 20, 30));
    QZBase* look = pressed->getItem(1)->getContentQZBase();
    EXPECT_EQ(look->effectOpacity, 180);
    EXPECT_EQ(look->effectColor, Color3B(10, 20, 30));
}

TEST_F(ItemTouchTest, SlotTouchRectanglesCoverTheWholeSlotOfLayerItems) {
    QZScrollItemArray* row = QZScrollItem::itemsLayerWithFileVector({"scroll/c0.png", "scroll/c1.png"}, false,
                                                                    100, 100, 0.25f, 200, 200);
    QZHScrollLayer* strip = QZHScrollLayer::create();
    const Rect touch(100, 250, 400, 300);
    strip->initWithItems(row, window(), &touch, false, events_,
                         callfuncND_selector(scrolltest::Events::click), 255, Color3B::white(), true, true);
    host_->addChild(strip);
    QZBase* second = strip->getItem(1)->getContentQZBase();
    ASSERT_TRUE(second->customizeTouchRectEnabled);
    // The slot of item 1 starts at 300 in the strip; the rectangle is in the layer's own space.
    const Point at = strip->getItem(1)->getContentNode()->getPosition();
    EXPECT_EQ(second->getCustomizeTouchRect(), Rect(300 - at.x, 250 - at.y, 200, 300));
    tap(480, 520);  // far from the small picture, inside item 1's slot and the touch area
    EXPECT_EQ(events_->clicks, std::vector<int>{1});
}

TEST_F(ItemTouchTest, HoldingAnItemStillStartsADragOut) {
    struct Case {
        float along;   // finger movement along the axis before the 0.3 s are up
        float across;  // and across it
        bool drags;
    } cases[] = {{0, 0, true}, {10, 0, true}, {11, 0, false}, {-11, 0, false}, {0, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along << ", " << c.across);
        QZHScrollLayer* strip = dragOutStrip();
        run(0.05f);
        events_->dragBegans.clear();
        events_->dragEnds.clear();
        events_->dragMoves = 0;
        Touch* t = down(400, 400);  // item 1
        EXPECT_TRUE(dragPending(strip, 1));
        step(0.1f);
        move(t, 400 + c.along, 400 + c.across);
        run(0.25f);
        EXPECT_EQ(events_->dragBegans, c.drags ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(strip->isItemDragging(), c.drags);
        if (c.drags) {
            EXPECT_TRUE(events_->dragBeganHadTouch);
            const float before = strip->getPosition().x;
            move(t, 250, 600);
            EXPECT_FLOAT_EQ(strip->getPosition().x, before) << "the strip holds still while dragging";
            EXPECT_GE(events_->dragMoves, 1);
        }
        up(t);
        EXPECT_EQ(events_->dragEnds, c.drags ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_FALSE(dragPending(strip, 1));
        run(0.4f);
        EXPECT_EQ(strip->getCurrentPage(), 0) << "a drag-out release does not turn the page";
        EXPECT_TRUE(strip->moveAbleX) << "movement along the axis comes back";
        strip->removeFromParent();
    }
}

TEST_F(ItemTouchTest, ARefusedDragLeavesTheStripScrolling) {
    QZHScrollLayer* strip = dragOutStrip();
    events_->allowDrag = false;
    run(0.05f);
    Touch* t = down(400, 400);
    run(0.4f);
    EXPECT_EQ(events_->dragBegans, std::vector<int>{1});
    EXPECT_FALSE(strip->isItemDragging());
    move(t, 280, 400);
    advanceMs(200);
    up(t);
    run(0.4f);
    EXPECT_EQ(strip->getCurrentPage(), 1);
    EXPECT_TRUE(events_->dragEnds.empty());
}

TEST_F(ItemTouchTest, WithoutDragOutAHeldItemIsJustHeld) {
    QZHScrollLayer* strip = hstrip();
    for (int i = 0; i < strip->getItemCount(); ++i)
        strip->attachItemDragHandlers(strip->getItem(i)->getContentQZBase());
    Touch* t = down(400, 400);
    EXPECT_FALSE(dragPending(strip, 1));
    run(0.5f);
    up(t);
    EXPECT_TRUE(events_->dragBegans.empty());
}
