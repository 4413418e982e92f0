// Menus through real touches on the director's touch dispatcher: selection while
// pressed, activation on release over the item, swallowing at the menu's
// priority, disabled and hidden items, items or menus removed mid-touch, and the
// picture items' looks and missing pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Menu.h"
#include "platform/render/nodes/MenuItemImage.h"
#include "platform/render/nodes/MenuItemSprite.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "tests/support/DesignView.h"

using namespace platform;

namespace {

// The senders are bare pointers kept for counting and comparing, which is enough to tell how often
// and from which item a click came.
class ClickTarget : public Ref {
public:
    void onClick(Ref* sender) { senders.push_back(sender); }
    std::vector<Ref*> senders;
};

// A layer below the menu that claims whatever reaches it.
class Underneath : public Layer {
public:
    // The layer is handed to the autorelease pool, so the caller owns no reference and the scene
    // keeps it once it is added.
    static Underneath* create() {
        Underneath* layer = new Underneath();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setTouchMode(TouchMode::OneByOne);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch. The counter therefore shows which touches got past the
    // menu, or reached this layer ahead of it.
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// The sprite is opaque white, four bytes per pixel. The reference from new is given up after the
// sprite is made, which leaves the texture's lifetime to the sprite.
Sprite* block(int w, int h) {
    Texture2D* texture = new Texture2D();
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    texture->initWithData(px.data(), w, h);
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

class MenuTest : public ::testing::Test {
protected:
    // The singletons are reset before the design view and the scene are set up on them. One frame
    // is stepped so that the scene is running before the first touch arrives.
    void SetUp() override {
        Director::resetForTests();
        FileUtils::resetForTests();
        testsupport::useDesignView();
        scene_ = Scene::create();
        scene_->retain();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->stepFrame(1.f / 60);
    }
    void TearDown() override {
        // This gives back the reference taken in SetUp, before the director that ran the scene is
        // reset.
        releaseAndNull(scene_);
        Director::resetForTests();
    }

    // Touches in design points (origin bottom left); the host entry points take window pixels.
    void touch(TouchPhase phase, Point p, int id = 1) {
        // Window pixels count down from the top of a 1024-high view, so y is flipped: a design y
        // of 900 becomes 124.
        float x = p.x, y = 1024 - p.y;
        // The dispatcher is asked for on each call because the director is reset between tests, so
        // a stored pointer could go stale.
        TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
        switch (phase) {
            case TouchPhase::Began:
                d->handleTouchesBegin(1, &id, &x, &y);
                break;
            case TouchPhase::Moved:
                d->handleTouchesMove(1, &id, &x, &y);
                break;
            case TouchPhase::Ended:
                d->handleTouchesEnd(1, &id, &x, &y);
                break;
            case TouchPhase::Cancelled:
                d->handleTouchesCancel(1, &id, &x, &y);
                break;
        }
    }
    void tap(Point p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }

    // A menu at the screen's centre (384, 512) with a 100 × 60 item centred on it.
    MenuItemSprite* addMenuWithItem(ClickTarget* target, Menu** menuOut = nullptr) {
        // The three sprites are the normal, selected and disabled pictures. They are equally
        // large, so changing the look does not change the area that takes touches.
        MenuItemSprite* item = MenuItemSprite::create(block(100, 60), block(100, 60), block(100, 60), target,
                                                      menu_selector(ClickTarget::onClick));
        Menu* menu = Menu::createWithItem(item);
        // Order 10 puts the menu above other children such as the layer added at 0.
        scene_->addChild(menu, 10);
        if (menuOut) *menuOut = menu;
        return item;
    }

    Scene* scene_ = nullptr;
    AutoreleasePool pool_;
};

// The item reaches 50 points sideways and 30 up and down from its centre. The edge point is 46 and
// 28 away, just inside; the last point is 216 and 388 away, well outside.
const Point kOnItem(384, 512), kOnItemEdge(430, 540), kOffItem(600, 900);

TEST_F(MenuTest, PressSelectsAndReleaseOnTheItemActivatesIt) {
    ClickTarget target;
    MenuItemSprite* item = addMenuWithItem(&target);
    int functionCalls = 0;
    // The function is set next to the target and selector given at creation and does not replace
    // them: one click has to reach both.
    item->setCallback([&](Ref* sender) {
        EXPECT_EQ(sender, item);
        ++functionCalls;
    });

    touch(TouchPhase::Began, kOnItem);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(target.senders.empty()) << "nothing fires on the press";
    // The finger may wander inside the item, and the release need not be where the press was.
    touch(TouchPhase::Moved, kOnItemEdge);
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, kOnItemEdge);

    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    ASSERT_EQ(target.senders.size(), 1u);
    EXPECT_EQ(target.senders[0], item);
    EXPECT_EQ(functionCalls, 1);
}

// What counts is where the finger is when it lifts, not whether it left the item on the way.
TEST_F(MenuTest, SlidingOffDeselectsAndReleasingOffDoesNothing) {
    ClickTarget target;
    MenuItemSprite* item = addMenuWithItem(&target);
    struct Case {
        std::vector<Point> path;  // began, moves…, ended at the last point
        size_t clicks;
    } cases[] = {
        {{kOnItem, kOffItem}, 0},
        {{kOnItem, kOffItem, kOnItem}, 1},  // back on before lifting
        {{kOnItem, kOffItem, kOffItem}, 0},
    };
    for (const Case& c : cases) {
        // The cases share one item and one target, so the clicks are cleared here, and each case
        // must leave the item deselected for the next.
        target.senders.clear();
        touch(TouchPhase::Began, c.path.front());
        // The first point was already used for the press, so the moves start at index 1.
        for (size_t i = 1; i < c.path.size(); ++i) {
            touch(TouchPhase::Moved, c.path[i]);
            EXPECT_EQ(item->isSelected(), c.path[i] == kOnItem);
        }
        touch(TouchPhase::Ended, c.path.back());
        EXPECT_EQ(target.senders.size(), c.clicks);
        EXPECT_FALSE(item->isSelected());
    }
}

// Smaller priority numbers are served first. At −128 the menu comes before the layer, takes the
// touches that hit its item and lets the others go on.
TEST_F(MenuTest, ClaimedTouchesAreSwallowedAndMissesPassThrough) {
    Underneath* below = Underneath::create();
    scene_->addChild(below, 0);
    ClickTarget target;
    Menu* menu = nullptr;
    addMenuWithItem(&target, &menu);
    EXPECT_EQ(menu->getTouchPriority(), Menu::kDefaultTouchPriority);
    // The dispatcher keeps its own record of the priority, so the registration is checked as well
    // as the menu's getter.
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->getPriority(menu), -128);

    tap(kOnItem);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(target.senders.size(), 1u);
    tap(kOffItem);
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(target.senders.size(), 1u);

    // A handler ahead of the menu that swallows: the menu never sees the touch.
    below->setTouchPriority(-200);
    tap(kOnItem);
    EXPECT_EQ(below->began, 2);
    EXPECT_EQ(target.senders.size(), 1u);
}

TEST_F(MenuTest, DisabledHiddenAndSwitchedOffItemsTakeNoTouch) {
    ClickTarget target;
    Menu* menu = nullptr;
    MenuItemSprite* item = addMenuWithItem(&target, &menu);

    // Each switch is turned back before the next one is tried, so every tap is refused for one
    // reason. The four taps share the single check of the empty list further down.
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    tap(kOnItem);
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    item->setVisible(false);
    tap(kOnItem);
    item->setVisible(true);

    menu->setEnabled(false);
    tap(kOnItem);
    menu->setEnabled(true);

    scene_->setVisible(false);  // a hidden ancestor hides the menu too
    tap(kOnItem);
    scene_->setVisible(true);
    EXPECT_TRUE(target.senders.empty());

    // Disabled while pressed: the release does nothing.
    touch(TouchPhase::Began, kOnItem);
    // Being enabled at the press is not enough: the state has to be looked at again on release,
    // since the item may change in between.
    item->setEnabled(false);
    touch(TouchPhase::Ended, kOnItem);
    EXPECT_TRUE(target.senders.empty());

    tap(kOnItem);
    EXPECT_EQ(target.senders.size(), 0u);  // still disabled
    item->setEnabled(true);
    tap(kOnItem);
    EXPECT_EQ(target.senders.size(), 1u);
}

TEST_F(MenuTest, TheTopmostOverlappingItemWinsAndTransformsAreHonoured) {
    ClickTarget target;
    // Items may come without a selected or a disabled picture; the normal one alone is enough.
    MenuItemSprite* low = MenuItemSprite::create(block(100, 100), nullptr, nullptr, &target,
                                                 menu_selector(ClickTarget::onClick));
    MenuItemSprite* high =
        MenuItemSprite::create(block(40, 40), nullptr, nullptr, &target, menu_selector(ClickTarget::onClick));
    Menu* menu = Menu::create();
    // The item with the higher order is added first, so the result cannot come from the order of
    // adding.
    menu->addChild(high, 2);
    menu->addChild(low, 1);
    high->setPosition(30, 0);
    high->setRotation(45);
    high->setScale(2);  // a 40-point square turned and doubled: reaches about 57 points out
    scene_->addChild(menu);

    // The point is 50 to the right of high's centre at (414, 512). The doubled square reaches only
    // 40 sideways unturned, but 40 × √2, about 56.6, along its diagonal, so the hit needs both the
    // scale and the rotation.
    tap(Point(384 + 30 + 50, 512));  // inside the turned, doubled square only… and inside low too
    ASSERT_EQ(target.senders.size(), 1u);
    EXPECT_EQ(target.senders[0], high);
    // The point is 45 left of and below low's centre, inside its half size of 50. From high's
    // centre it is 75 left and 45 down, well past the turned corners.
    tap(Point(384 - 45, 512 - 45));  // low's corner, outside high
    ASSERT_EQ(target.senders.size(), 2u);
    EXPECT_EQ(target.senders[1], low);

    MenuItemSprite* child = MenuItemSprite::create(block(10, 10), nullptr);
    menu->addChild(child);
    menu->addChild(Sprite::create());  // not an item: refused
    // The three are high, low and the small item; the plain sprite was not taken in.
    EXPECT_EQ(menu->getChildrenCount(), 3u);
}

TEST_F(MenuTest, RemovingTheItemOrTheMenuMidTouchIsSafe) {
    ClickTarget target;
    Menu* menu = nullptr;
    MenuItemSprite* item = addMenuWithItem(&target, &menu);
    touch(TouchPhase::Began, kOnItem);
    item->removeFromParent();
    // The menu has to forget the item as soon as it is removed, otherwise the release would go to
    // an item that is no longer its child.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(TouchPhase::Ended, kOnItem);
    EXPECT_TRUE(target.senders.empty());

    // A click that takes its own menu away (a dialog closing itself).
    MenuItemSprite* closer = MenuItemSprite::create(block(100, 60), nullptr);
    Menu* dialog = Menu::createWithItem(closer);
    scene_->addChild(dialog);
    bool closed = false;
    // The callback removes the menu that is still handling this touch, so the menu must come
    // through its own removal until the handler has returned.
    closer->setCallback([&](Ref*) {
        dialog->removeFromParent();
        closed = true;
    });
    tap(kOnItem);
    EXPECT_TRUE(closed);
    // The child that remains is the first menu, which lost its item but was not itself removed.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);

    // Cancelled touches deselect and never click; so does leaving the scene.
    touch(TouchPhase::Began, kOnItem);
    touch(TouchPhase::Cancelled, kOnItem);
    MenuItemSprite* again = addMenuWithItem(&target, &menu);
    touch(TouchPhase::Began, kOnItem);
    EXPECT_TRUE(again->isSelected());
    // Leaving the scene ends the touch for this menu: the item is deselected at once, and the
    // later release must find nothing to activate.
    menu->removeFromParent();
    EXPECT_FALSE(again->isSelected());
    touch(TouchPhase::Ended, kOnItem);
    EXPECT_TRUE(target.senders.empty());
}

TEST_F(MenuTest, ImageItemsLoadTheirPicturesAndReportMissingOnes) {
    std::string dir = texttest::scratchDir("menu");
    for (const char* name : {"button.png", "button_selected.png"}) {
        Image* image = Image::create();
        image->initWithColor(30, 20, Color4B(200, 100, 50, 255));
        ASSERT_TRUE(image->saveToPNG(dir + name));
    }
    FileUtils::getInstance()->addSearchPath(dir);
    ClickTarget target;

    // The item takes its size from the normal picture, here 30 × 20.
    MenuItemImage* item = MenuItemImage::create("button.png", "button_selected.png", "", &target,
                                                menu_selector(ClickTarget::onClick));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->setEnabled(false);  // no disabled picture: the normal one stays
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    {
        ScopedLogCapture log;
        // The normal picture is required, so without it there is no item at all, even though the
        // selected one exists.
        EXPECT_EQ(MenuItemImage::create("gone.png", "button_selected.png"), nullptr);
        EXPECT_TRUE(log.sink().contains("gone.png"));
    }
    {
        ScopedLogCapture log;
        // The other two pictures are optional: each missing one is logged by name and left null,
        // and the item is still created.
        MenuItemImage* partial =
            MenuItemImage::create("button.png", "nope_selected.png", "nope_disabled.png");
        ASSERT_NE(partial, nullptr);
        EXPECT_EQ(partial->getSelectedImage(), nullptr);
        EXPECT_TRUE(log.sink().contains("nope_selected.png"));
        EXPECT_TRUE(log.sink().contains("nope_disabled.png"));
    }
    // The same rule holds for items made from sprites: without a normal sprite there is no item.
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr), nullptr);
}

}  // namespace
