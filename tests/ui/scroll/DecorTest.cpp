// What surrounds the items: page dots from the pack's dot pictures, scroll
// buttons placed at the edges, shown by position and turning pages, background
// nodes and colours, visibility and fades that take the buttons along.
#include <gtest/gtest.h>

#include <vector>

#include "ScrollFixture.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/Sprite.h"
#include "toolkit/QZSprite.h"

using namespace platform;
using scrolltest::ScrollFixture;
using scrolltest::StripOptions;

namespace {

class DecorTest : public ScrollFixture {
protected:
    void SetUp() override {
        ScrollFixture::SetUp();
        if (scrolltest::packFolder().empty()) GTEST_SKIP() << "the resource pack was not built";
    }
    static QZTrackBar* dots() {
        QZTrackBar* bar = QZTrackBar::create();
        bar->setSpriteFile("dotGray.png", "dotWhite.png", 0.6f, 10);
        return bar;
    }
    // The selected-dot sprite: the one child above the dots.
    static Node* selectedDot(QZTrackBar* bar) {
        for (Node* child : bar->getChildren())
            if (child->getZOrder() == 1) return child;
        return nullptr;
    }
    // The dots that are shown, by tag (the selected dot sprite as −1).
    static std::vector<int> shownDots(QZTrackBar* bar) {
        std::vector<int> shown;
        for (Node* child : bar->getChildren())
            if (child->isVisible()) shown.push_back(child->getTag());
        return shown;
    }
};

}  // namespace

TEST_F(DecorTest, PageDotsFollowThePage) {
    QZTrackBar* bar = dots();
    host_->addChild(bar);
    EXPECT_EQ(bar->getChildrenCount(), 0u) << "nothing without a count";
    bar->setCount(3);
    ASSERT_EQ(bar->getChildrenCount(), 4u);
    const Sprite* probe = Sprite::create("dotGray.png");
    const float w = probe->getContentSize().width * 0.6f;
    const float h = probe->getContentSize().height * 0.6f;
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 3 * w + 2 * 10);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, h);
    EXPECT_EQ(bar->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(bar->getSelectedIndex(), 1) << "a new count selects the second dot";
    EXPECT_FLOAT_EQ(bar->getChildByTag(2)->getPosition().x, 2 * (w + 10));
    Node* selected = selectedDot(bar);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getPosition(), bar->getChildByTag(1)->getPosition());

    for (int bad : {-1, 3, 7}) {
        bar->setSelectIndex(bad);
        EXPECT_EQ(bar->getSelectedIndex(), 1) << bad;
    }
    bar->setCount(0);
    EXPECT_EQ(bar->getCount(), 3) << "ignored";

    QZHScrollLayer* strip = hstrip();  // 3 pages
    strip->setPageChangedTrackbar(bar);
    EXPECT_EQ(bar->getSelectedIndex(), 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shownDots(bar), (std::vector<int>{-1, 1, 2}));
    strip->showPage(2, true, false);
    EXPECT_EQ(bar->getSelectedIndex(), 2);
    EXPECT_EQ(shownDots(bar), (std::vector<int>{-1, 0, 1}));

    QZTrackBar* copy = bar->cloneTrackBar();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCount(), 3);
    EXPECT_EQ(copy->getSelectedIndex(), 2);
    EXPECT_FLOAT_EQ(copy->getDotSpacing(), 10);

    StripOptions one;
    one.count = 2;  // a single page
    QZHScrollLayer* single = hstrip(one);
    QZTrackBar* lone = dots();
    single->setPageChangedTrackbar(lone);
    EXPECT_FALSE(lone->isVisible()) << "one page shows no dots";
}

// The selected dot is drawn over a normal one, so each cell is as large as the
// selected picture: a larger selected dot never overlaps its neighbours.
TEST_F(DecorTest, PageDotsAreSizedAndSpacedByTheSelectedDot) {
    QZTrackBar* bar = QZTrackBar::create();
    bar->setSpriteFile("dotGray.png", "snapshotEffect.png", 0.5f, 4);
    host_->addChild(bar);
    bar->setCount(3);
    const Sprite* normal = Sprite::create("dotGray.png");
    const Sprite* selected = Sprite::create("snapshotEffect.png");
    ASSERT_NE(normal->getContentSize(), selected->getContentSize()) << "the case needs two sizes";
    const float w = selected->getContentSize().width * 0.5f;
    const float h = selected->getContentSize().height * 0.5f;
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 3 * w + 2 * 4);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, h);
    EXPECT_FLOAT_EQ(bar->getChildByTag(1)->getPosition().x, w + 4);
    EXPECT_FLOAT_EQ(bar->getChildByTag(2)->getPosition().x, 2 * (w + 4));

    // Without a selected picture the normal dot sets the cell.
    QZTrackBar* plain = QZTrackBar::create();
    plain->setSpriteFile("dotGray.png", "", 0.5f, 4);
    plain->setCount(2);
    EXPECT_FLOAT_EQ(plain->getContentSize().width, 2 * normal->getContentSize().width * 0.5f + 4);
}

TEST_F(DecorTest, ScrollButtonsAtZeroArePlacedAtTheEdges) {
    struct Case {
        bool horizontal;
        Point left, right;  // expected centres, for buttons of the dot picture's size
    };
    const Sprite* probe = Sprite::create("dotWhite.png");
    const float hw = probe->getContentSize().width / 2;
    const float hh = probe->getContentSize().height / 2;
    const Rect h = window(), v = vwindow();
    const Case cases[] = {
        {true, Point(h.getMinX() + hw, h.getMidY()), Point(h.getMaxX() - hw, h.getMidY())},
        {false, Point(v.getMidX(), v.getMaxY() - hh), Point(v.getMidX(), v.getMinY() + hh)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
        QZScrollLayer* strip = c.horizontal ? static_cast<QZScrollLayer*>(hstrip()) : vstrip();
        strip->showScrollButton("dotWhite.png", "dotWhite.png", 1, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                                nullptr);
        ASSERT_NE(strip->getScrollButtonLeft(), nullptr);
        ASSERT_NE(strip->getScrollButtonRight(), nullptr);
        EXPECT_EQ(strip->getScrollButtonLeft()->getPosition(), c.left);
        EXPECT_EQ(strip->getScrollButtonRight()->getPosition(), c.right);
        EXPECT_EQ(strip->getScrollButtonLeft()->getParent(), host_) << "the strip's parent";
        EXPECT_EQ(strip->getScrollButtonLeft()->getTag(), QZScrollLayer::kScrollButtonLeftTag);
        EXPECT_EQ(strip->getScrollButtonRight()->getTag(), QZScrollLayer::kScrollButtonRightTag);
        EXPECT_EQ(strip->getScrollButtonLeft()->getZOrder(), 9999);
        EXPECT_EQ(strip->getScrollButtonLeft()->touchPriority, strip->touchPriority - 2);
        EXPECT_TRUE(strip->getScrollButtonLeft()->swallowsTouches);
        strip->removeScrollButton();
        EXPECT_EQ(strip->getScrollButtonLeft(), nullptr);
    }
    QZHScrollLayer* placed = hstrip();
    placed->showScrollButton("dotWhite.png", "dotWhite.png", 2, nullptr, scene_, 50, 60, 700, 60, nullptr,
                             nullptr);
    EXPECT_EQ(placed->getScrollButtonLeft()->getPosition(), Point(50, 60));
    EXPECT_EQ(placed->getScrollButtonLeft()->getParent(), scene_);
    EXPECT_FLOAT_EQ(placed->getScrollButtonRight()->getScaleX(), 2);
}

TEST_F(DecorTest, ScrollButtonsShowWhereThereIsMoreAndTurnPages) {
    QZHScrollLayer* strip = hstrip();  // 3 pages
    strip->showScrollButton("dotWhite.png", "dotWhite.png", 1, nullptr, nullptr, 0, 0, 0, 0, events_,
                            callfuncND_selector(scrolltest::Events::button));
    QZSprite* left = strip->getScrollButtonLeft();
    QZSprite* right = strip->getScrollButtonRight();
    struct Case {
        float page;
        bool left, right;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        strip->showPage(c.page, true, false);
        EXPECT_EQ(left->isVisible(), c.left);
        EXPECT_EQ(right->isVisible(), c.right);
    }
    strip->showPage(0, true, false);
    run(0.05f);
    tap(right->getPosition().x, right->getPosition().y);
    EXPECT_EQ(events_->buttons, std::vector<int>{QZScrollLayer::kScrollButtonRightTag});
    EXPECT_EQ(strip->getCurrentPage(), 1) << "the button's touch is not the strip's";
    run(0.4f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -400);
    tap(left->getPosition().x, left->getPosition().y);
    run(0.4f);
    EXPECT_EQ(strip->getCurrentPage(), 0);

    strip->setVisible(false);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    strip->setVisible(true);
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());

    // Movement off: both buttons always show.
    strip->setIsPageScrollAni(false);
    strip->setScrollButtonVisible(true);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
}

TEST_F(DecorTest, FadesTakeTheVisibleButtonsAlong) {
    QZHScrollLayer* strip = hstrip();
    strip->showScrollButton("dotWhite.png", "dotWhite.png", 1, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                            nullptr);
    QZSprite* right = strip->getScrollButtonRight();
    strip->runActionFadeOut(0.2f, 0);
    run(0.3f);
    EXPECT_EQ(right->getOpacity(), 0);
    EXPECT_FALSE(strip->getScrollButtonLeft()->isVisible()) << "an invisible button stays out of it";
    strip->runActionFadeIn(0.2f, 0, true);
    run(0.3f);
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(right->getOpacity(), 255);
    EXPECT_FALSE(strip->getScrollButtonLeft()->isVisible());
}

TEST_F(DecorTest, BackgroundsSitBehindTheItems) {
    QZHScrollLayer* strip = hstrip();
    QZSprite* first = QZSprite::create("dotGray.png");
    strip->setBackground(first, 10, 20);
    EXPECT_EQ(first->getParent(), strip);
    EXPECT_EQ(first->getZOrder(), -1000);
    EXPECT_EQ(first->getPosition(), Point(10, 20));
    QZSprite* second = QZSprite::create("dotWhite.png");
    strip->setBackground(second, 0, 0);
    EXPECT_EQ(first->getParent(), nullptr) << "the old background is removed";
    EXPECT_EQ(strip->getBackground(), second);

    strip->setBackgroundColor(Color3B(10, 20, 30));
    LayerGradient* colour = strip->getBackgroundColorLayer();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getZOrder(), -999999);
    EXPECT_EQ(colour->getPosition(), Point(100 - 768, 300));
    EXPECT_EQ(colour->getContentSize(), Size(2 * 768 + 1200, 200));
    strip->setBackgroundGradientColor(Color4B(1, 2, 3, 4), Color4B(5, 6, 7, 8), Point(1, 0));
    EXPECT_EQ(strip->getBackgroundColorLayer(), colour) << "later calls recolour the same layer";
    EXPECT_EQ(colour->getStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(colour->getEndOpacity(), 8);
    EXPECT_EQ(colour->getVector(), Point(1, 0));

    QZVScrollLayer* column = vstrip();
    column->setBackgroundColor(Color3B(1, 1, 1));
    EXPECT_EQ(column->getBackgroundColorLayer()->getPosition(), Point(300, 100 - 1200 - 1024));
    EXPECT_EQ(column->getBackgroundColorLayer()->getContentSize(), Size(200, 2 * 1024 + 1200));
}

TEST_F(DecorTest, BackgroundsTakenAwayOrReplacedByANewLayoutAreLetGo) {
    QZHScrollLayer* strip = hstrip();
    QZSprite* back = QZSprite::create("dotGray.png");
    strip->setBackground(back, 0, 0);
    strip->setBackground(back, 5, 5);  // the same node again
    EXPECT_EQ(back->getParent(), strip);
    EXPECT_EQ(back->getPosition(), Point(5, 5));
    strip->setBackgroundColor(Color3B(9, 9, 9));
    LayerGradient* colour = strip->getBackgroundColorLayer();
    colour->removeFromParent();  // someone else took it away
    strip->setBackgroundColor(Color3B(1, 2, 3));
    ASSERT_NE(strip->getBackgroundColorLayer(), nullptr);
    EXPECT_NE(strip->getBackgroundColorLayer(), colour);
    EXPECT_EQ(strip->getBackgroundColorLayer()->getParent(), strip);

    // A new layout drops both; the strip no longer points at them.
    strip->initWithItems(items(2, 200, 200, 0, 400), window(), nullptr, false, nullptr, nullptr);
    EXPECT_EQ(strip->getBackground(), nullptr);
    EXPECT_EQ(strip->getBackgroundColorLayer(), nullptr);
    EXPECT_EQ(back->getParent(), nullptr);
}
