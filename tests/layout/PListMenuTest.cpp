// Entry sprites made clickable in place or turned into buttons of the layout's menu.
#include <gtest/gtest.h>

#include <string>

#include "LayoutFixture.h"
#include "layout/QZLayerPList.h"
#include "layout/QZSpritePList.h"
#include "platform/render/nodes/Menu.h"
#include "platform/render/nodes/MenuItemImage.h"

using platform::Node;
using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace layouttest {
namespace {

// Records what each callback received, so a test can check both that a callback ran and which
// object it was handed.
class Listener : public platform::Ref {
public:
    void onButton(platform::Ref* sender) {
        ++presses;
        lastSender = sender;
    }
    void onClick(Node* node, void*) {
        ++clicks;
        lastNode = node;
    }
    int presses = 0;
    int clicks = 0;
    platform::Ref* lastSender = nullptr;
    Node* lastNode = nullptr;
};

class PListMenuTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Only "play" has both a selected and a disabled twin. "x" has a selected one alone and
        // "home" has neither, which the picture cases below depend on.
        for (const char* name : {"ui/play.png", "ui/play_selected.png", "ui/play_disabled.png", "ui/home.png",
                                 "ui/x.png_1.png", "ui/x_selected.png_1.png"})
            writePicture(name, 32, 16);
        // The four entries claim slots 0 to 3: home 0, x 1, play 2, blank 3. "home" is hidden and
        // "blank" names no picture, so each covers one special case of conversion.
        ValueDict entries = dict({
            {"play", dict({{"filename", "ui/play.png"},
                           {"index", "2"},
                           {"position", "{100,200}"},
                           {"scale", "1.5"},
                           {"rotation", "10"},
                           {"anchorPoint", "{0,1}"}})},
            {"home", dict({{"filename", "ui/home.png"}, {"index", "0"}, {"visible", "0"}})},
            {"x", dict({{"filename", "ui/x.png_1.png"}, {"index", "1"}})},
            {"blank", dict({{"index", "3"}})},
        });
        writeLayout("menu.plist", dict({{"subSprite", entries}}));
        layer_ = makeLayer();
        ASSERT_NE(layer_, nullptr);
        listener_ = new Listener();
    }
    static QZLayerPList* makeLayer() { return QZLayerPList::create("menu.plist", false); }
    void TearDown() override {
        // The listener came from new, so the fixture holds a reference of its own and has to give
        // it back here.
        listener_->release();
        LayoutTest::TearDown();
    }

    // The key stays a plain pointer so that a test can pass null through. The default priority of
    // -7 is the value the first test expects to find on the menu.
    platform::MenuItemImage* convert(const char* key, bool selected, bool disabled, int priority = -7) {
        return layer_->convertSpriteToMenuItem(key, selected, disabled, listener_,
                                               menu_selector(Listener::onButton), priority);
    }

    QZLayerPList* layer_ = nullptr;
    Listener* listener_ = nullptr;
};

TEST_F(PListMenuTest, ConvertedSpriteIsFoundAsTheMenuItem) {
    QZSprite* sprite = layer_->getSubSpriteByKey("play");
    ASSERT_NE(sprite, nullptr);
    platform::MenuItemImage* item = convert("play", true, true);
    ASSERT_NE(item, nullptr);

    // The entry is now a menu item and no longer a QZSprite, so the sprite lookup finds nothing
    // while the node lookups by key and index still reach it.
    EXPECT_EQ(layer_->getSubSpriteByKey("play"), nullptr);
    EXPECT_EQ(layer_->getSubNodeByKey("play"), item);
    EXPECT_EQ(layer_->getSubNodeByIndex(2), item);
    EXPECT_EQ(layer_->getSubKeyByNode(item), "play");
    // The button takes over the sprite's slot, so the count stays at the four entries of the file.
    EXPECT_EQ(layer_->getSubNodeCount(), 4);

    // The button stands where the sprite stood.
    EXPECT_EQ(item->getPosition(), Point(100, 200));
    // The file gives one "scale" of 1.5, which must arrive on both axes.
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(item->getRotation(), 10);
    EXPECT_EQ(item->getAnchorPoint(), Point(0, 1));
    // Tag and z-order both carry the entry's index, 2.
    EXPECT_EQ(item->getTag(), 2);
    EXPECT_EQ(item->getZOrder(), 2);

    platform::Menu* menu = layer_->getMenu();
    ASSERT_NE(menu, nullptr);
    // The item hangs under the menu and not directly under the layer, so the lookups above must
    // also see entries one level down.
    EXPECT_EQ(item->getParent(), menu);
    EXPECT_EQ(menu->getParent(), layer_);
    // With its anchor and position at zero the menu adds no offset, so the item's (100,200) means
    // the same point as it did for the sprite in the layer.
    EXPECT_EQ(menu->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    EXPECT_FALSE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getTouchPriority(), -7);

    // Activating the item directly runs the callback without any touch, and the sender must be the
    // item itself.
    item->activate();
    EXPECT_EQ(listener_->presses, 1);
    EXPECT_EQ(listener_->lastSender, item);
}

TEST_F(PListMenuTest, PicturesByFirstPngReplacement) {
    struct Case {
        const char* key;
        bool selected, disabled;
        bool hasSelected, hasDisabled;
    };
    // A twin picture is expected only where it is both asked for and present on disk. A missing
    // file leaves that image null and the conversion still succeeds.
    const Case cases[] = {
        {"play", true, true, true, true},
        {"play", true, false, true, false},
        {"play", false, true, false, true},
        {"play", false, false, false, false},
        // "ui/x.png_1.png" becomes "ui/x_selected.png_1.png"; the disabled twin does not exist.
        {"x", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.selected ? " selected" : "") + (c.disabled ? " disabled" : ""));
        // Each case needs a fresh layer, because a key can be converted only once and "play" comes
        // up four times.
        layer_ = makeLayer();
        ASSERT_NE(layer_, nullptr);
        platform::MenuItemImage* item = convert(c.key, c.selected, c.disabled);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->getNormalImage(), nullptr);
        EXPECT_EQ(item->getSelectedImage() != nullptr, c.hasSelected);
        EXPECT_EQ(item->getDisabledImage() != nullptr, c.hasDisabled);
    }
}

// The first conversion creates the menu with priority -3. The second joins the same menu, and its
// -99 has no effect.
TEST_F(PListMenuTest, OneMenuWithTheFirstConversionsPriority) {
    ASSERT_NE(convert("play", false, false, -3), nullptr);
    platform::Menu* menu = layer_->getMenu();
    platform::MenuItemImage* second = convert("x", false, false, -99);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(layer_->getMenu(), menu);
    EXPECT_EQ(second->getParent(), menu);
    EXPECT_EQ(menu->getTouchPriority(), -3);
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    int menus = 0;
    for (Node* child : layer_->getChildren())
        menus += dynamic_cast<platform::Menu*>(child) != nullptr;
    EXPECT_EQ(menus, 1);
}

// A refused conversion must return null before it creates the menu, or the layer would gain an
// empty child.
TEST_F(PListMenuTest, ConversionsThatCannotHappenLeaveTheLayoutAlone) {
    size_t children = layer_->getChildrenCount();
    // "absent" is not in the file at all, while "blank" has a sprite but no picture to build a
    // button from.
    for (const char* key : {"absent", "blank"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(convert(key, true, true), nullptr);
    }
    EXPECT_EQ(convert(nullptr, true, true), nullptr);
    EXPECT_EQ(layer_->getMenu(), nullptr);
    EXPECT_EQ(layer_->getChildrenCount(), children);
    EXPECT_NE(layer_->getSubSpriteByKey("blank"), nullptr) << "a sprite without a picture stays a sprite";

    // A second conversion of the same key finds no sprite any more.
    ASSERT_NE(convert("play", false, false), nullptr);
    EXPECT_EQ(convert("play", false, false), nullptr);
}

TEST_F(PListMenuTest, HiddenSpriteGivesAHiddenButton) {
    platform::MenuItemImage* item = convert("home", false, false);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible());
    // The lookup by key returns the same object as the conversion did, so showing it there shows
    // the button.
    layer_->getSubNodeByKey("home")->setVisible(true);
    EXPECT_TRUE(item->isVisible());
}

// The old button leaves the menu, which stays behind empty, and the replacement goes directly
// under the layer.
TEST_F(PListMenuTest, ReplacingAConvertedEntry) {
    platform::MenuItemImage* item = convert("play", false, false);
    ASSERT_NE(item, nullptr);
    Node* replacement = Node::create();
    ASSERT_TRUE(layer_->setSubNode("play", replacement));
    EXPECT_EQ(layer_->getMenu()->getChildrenCount(), 0u);
    EXPECT_EQ(layer_->getSubNodeByKey("play"), replacement);
    EXPECT_EQ(replacement->getParent(), layer_);
}

// Unlike a conversion, this keeps the sprite in its slot and sets the click fields on it.
TEST_F(PListMenuTest, SetSubSpriteOnClick) {
    layer_->setSubSpriteOnClick("x", listener_, callfuncND_selector(Listener::onClick), -20, "_selected",
                                nullptr);
    QZSprite* sprite = layer_->getSubSpriteByKey("x");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->clickAble);
    EXPECT_TRUE(sprite->swallowsTouches);
    EXPECT_EQ(sprite->touchPriority, -20);
    EXPECT_EQ(sprite->getEventTarget(), listener_);
    ASSERT_NE(sprite->selectedSpriteSuffix, nullptr);
    EXPECT_STREQ(sprite->selectedSpriteSuffix, "_selected");
    EXPECT_FALSE(sprite->selectedSpriteAsync);
    // Calling the event by hand checks that target and selector were stored together, with the
    // sprite passed as the node.
    sprite->doEventClick(nullptr);
    EXPECT_EQ(listener_->clicks, 1);
    EXPECT_EQ(listener_->lastNode, sprite);

    // Whole-name mode keeps the picture name given.
    layer_->setSubSpriteOnClick("play", listener_, callfuncND_selector(Listener::onClick), 0, "|",
                                "ui/home.png");
    EXPECT_EQ(layer_->getSubSpriteByKey("play")->selectedFileName, "ui/home.png");

    // An absent key, or a key whose node is not a sprite, changes nothing.
    layer_->setSubSpriteOnClick("absent", listener_, callfuncND_selector(Listener::onClick), 0, "_s",
                                nullptr);
    // After the conversion "home" names a menu item, so the call below finds a node but no sprite.
    ASSERT_NE(convert("home", false, false), nullptr);
    layer_->setSubSpriteOnClick("home", listener_, callfuncND_selector(Listener::onClick), 0, "_s", nullptr);
    // The count is still the one from doEventClick above, since setting up a click must not fire
    // it.
    EXPECT_EQ(listener_->clicks, 1);
}

}  // namespace
}  // namespace layouttest
