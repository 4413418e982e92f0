// Building a layer from a JSON UI file: each widget kind with its options,
// children placed about their parent's anchor point, registration by name,
// sprite sheets, unknown kinds skipped, bad files refused, and the edits
// (click wiring, replace, remove, add) on registered nodes.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "JsonLayoutFixture.h"
#include "layout/QZLayerJson.h"
#include "layout/ZRJson.h"
#include "platform/render/nodes/LabelBMFont.h"
#include "platform/render/nodes/LabelTTF.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "toolkit/QZButton.h"
#include "toolkit/QZSprite.h"
#include "ui/QZScrollItem.h"
#include "ui/QZScrollLayer.h"

using jsontest::layoutFile;
using jsontest::widget;
using platform::Node;

namespace {

// Each test writes a layout as JSON text, loads it into a QZLayerJson and asks that layer for the
// built nodes by key or index. Most go through inPanel, so the expected positions are counted from
// the middle of a 100 × 100 panel. A built layer holds its nodes twice, as children in the tree
// and as registrations by name, and the tests compare the two after loading, after a failed reload
// and after edits. Refusals are checked by a null or absent node and, for many of them, by a line
// in the captured log.
class JsonLayout : public jsontest::JsonLayoutTest {};

// A panel of 100 × 100 anchored at its centre, holding the given widgets.
std::string inPanel(std::initializer_list<std::string> children) {
    // No anchor is given, so the panel takes the centre by default and a child at x, y ends up at
    // 50 + x, 50 + y. Adding an anchor or changing the size here moves the expected positions in
    // most tests below.
    return layoutFile(widget("Panel", R"("name": "root", "width": 100, "height": 100)", children));
}

// The panel "inner" holds a child of its own, so this one file also shows the registration order
// across levels and placement about a second parent.
TEST_F(JsonLayout, BuildsEachWidgetKindWithItsOptions) {
    // The pictures must be on disk before the load, because the image takes its content size from
    // the picture it finds.
    writePicture("ui/pic.png", 20, 10);
    writePicture("ui/down.png", 20, 10);
    QZLayerJson* layer = load(inPanel({
        widget("ImageView", R"("name": "image", "x": 5, "y": -5, "scaleX": 2, "scaleY": 0.5, "rotation": 30,
            "tag": 7, "anchorPointX": 0, "anchorPointY": 1, "colorR": 10, "colorG": 20, "colorB": 30,
            "opacity": 128, "flipX": true, "fileNameData": {"path": "ui/pic.png"}, "ZOrder": 3)"),
        widget("Button", R"("name": "button", "normalData": {"path": "ui/pic.png"},
            "pressedData": {"path": "ui/down.png"}, "disabledData": {"path": "ui/pic.png"}, "text": "Go",
            "textColorR": 1, "textColorG": 2, "textColorB": 3, "fontSize": 12)"),
        widget("Label",
               R"("name": "label", "text": "hello", "fontSize": 30, "areaWidth": 80, "areaHeight": 40,
            "hAlignment": 2, "vAlignment": 0, "colorR": 0, "opacity": 100)"),
        widget("Panel", R"("name": "inner", "width": 40, "height": 20, "anchorPointX": 0, "anchorPointY": 0,
            "clipAble": true, "x": -50, "y": -50)",
               {widget("ImageView", R"("name": "deep", "fileNameData": {"path": "ui/pic.png"})")}),
    }));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getJsonFileName(), "ui/layout.json");
    // The root panel does not become a child node; its width and height go to the layer.
    EXPECT_EQ(layer->getContentSize(), platform::Size(100, 100));

    // Registered in file order, depth first; the root (the layer itself) is not.
    const char* keys[] = {"image", "button", "label", "inner", "deep"};
    // The count stops the test here if it is wrong, since the loop below indexes up to 4. "deep"
    // comes last because a panel is registered before its own children.
    ASSERT_EQ(layer->getSubNodeCount(), 5);
    // Index to key, key to index and node to key have to agree, as the edits further down rely on
    // all of them pointing at one entry.
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(layer->getSubKeyByIndex(i), keys[i]);
        EXPECT_EQ(layer->getSubNodeIndexByKey(keys[i]), i);
        EXPECT_STREQ(layer->getSubKeyByNode(layer->getSubNodeByIndex(i)), keys[i]);
    }
    EXPECT_EQ(layer->getSubNodeIndexByKey("root"), -1);
    // Valid indexes run from 0 to 4, so 5 is one past the end. Both ends answer null instead of
    // reading outside the list.
    EXPECT_EQ(layer->getSubNodeByIndex(5), nullptr);
    EXPECT_EQ(layer->getSubKeyByIndex(-1), nullptr);
    EXPECT_EQ(layer->getSubKeyByNode(layer), nullptr);

    QZSprite* image = layer->getSubSpriteByKey("image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getParent(), layer);
    EXPECT_EQ(image->getPosition(), platform::Point(55, 45));  // about the panel's centre
    // The sprite keeps a second record of its position. It has to hold the placed 55, 45 and not
    // the raw 5, -5 of the file.
    EXPECT_EQ(image->getSavedPosition(), platform::Point(55, 45));
    EXPECT_FLOAT_EQ(image->getScaleX(), 2);
    EXPECT_FLOAT_EQ(image->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(image->getRotation(), 30);
    EXPECT_EQ(image->getTag(), 7);
    EXPECT_EQ(image->getZOrder(), 3);
    EXPECT_EQ(image->getAnchorPoint(), platform::Point(0, 1));
    EXPECT_EQ(image->getSpriteFileName(), "ui/pic.png");
    // The size is the picture's own 20 × 10; the scales of 2 and 0.5 do not enter into it.
    EXPECT_EQ(image->getContentSize(), platform::Size(20, 10));
    EXPECT_EQ(image->getColor2(), platform::Color3B(10, 20, 30));
    EXPECT_EQ(image->getOpacity2(), 128);
    EXPECT_TRUE(image->isFlipX());
    // The file sets flipX alone, and a missing flag reads as false.
    EXPECT_FALSE(image->isFlipY());
    // The file says nothing about touches, so these two are the starting state that
    // setSubNodeOnClick changes later.
    EXPECT_FALSE(image->clickEffect);
    EXPECT_TRUE(image->swallowsTouches);

    QZButton* button = layer->getSubButtonByKey("button");
    ASSERT_NE(button, nullptr);
    // A button can be clicked straight from loading, before any handler has been wired to it.
    EXPECT_TRUE(button->clickAble);
    EXPECT_EQ(button->normalFileName, "ui/pic.png");
    EXPECT_EQ(button->selectedFileName, "ui/down.png");
    EXPECT_EQ(button->disabledFileName, "ui/pic.png");
    EXPECT_FALSE(button->clickEffect);  // a pressed picture replaces the press effect
    ASSERT_NE(button->getTitleControl(), nullptr);
    EXPECT_EQ(button->getTitleControl()->getString(), "Go");
    EXPECT_FLOAT_EQ(button->getTitleControl()->getFontSize(), 12);
    EXPECT_EQ(layer->getSubSpriteByKey("button"), button);  // a button is a sprite too

    platform::LabelTTF* label = layer->getSubLabelByKey("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hello");
    EXPECT_FLOAT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getDimensions(), platform::Size(80, 40));
    // Alignments are stored as numbers: 2 across means right and 0 down means top.
    EXPECT_EQ(label->getHorizontalAlignment(), platform::TextHAlignment::Right);
    EXPECT_EQ(label->getVerticalAlignment(), platform::TextVAlignment::Top);
    // Only colorR is given, as 0. The missing green and blue fall back to 255, hence 0, 255, 255.
    EXPECT_EQ(label->getColor(), platform::Color3B(0, 255, 255));
    EXPECT_EQ(label->getOpacity(), 100);

    QZLayer* inner = layer->getSubLayerByKey("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getContentSize(), platform::Size(40, 20));
    EXPECT_TRUE(inner->isClipAreaEnabled());
    // An x and y of -50 about the outer centre of 50 put this panel at 0, 0, so the window starts
    // there and takes the panel's 40 × 20.
    EXPECT_EQ(inner->getClipRect(), platform::Rect(0, 0, 40, 20));
    Node* deep = layer->getSubNodeByKey("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getParent(), inner);
    EXPECT_EQ(deep->getPosition(), platform::Point(0, 0));  // inner is anchored at its corner

    // Typed look-ups refuse other kinds.
    EXPECT_EQ(layer->getSubButtonByKey("image"), nullptr);
    EXPECT_EQ(layer->getSubLabelByKey("image"), nullptr);
    EXPECT_EQ(layer->getSubLayerByKey("label"), nullptr);
    EXPECT_EQ(layer->getSubSkeletonByKey("image"), nullptr);
    EXPECT_EQ(layer->getSubLabelBMFontByKey("label"), nullptr);
    EXPECT_EQ(layer->getSubSpriteByKey("missing"), nullptr);
}

// Each widget carries one quirk of the format, or one group of oversized numbers, under its own
// key, so a failing line points at the quirk.
TEST_F(JsonLayout, FormatEdgeCases) {
    writePicture("ui/pic.png", 4, 4);
    QZLayerJson* layer = load(inPanel({
        widget("ImageView",
               R"("name": "numberVisible", "visible": 1, "fileNameData": {"path": "ui/pic.png"})"),
        widget("ImageView", R"("name": "trueVisible", "visible": true)"),
        widget("ImageView", R"("name": "fraction", "ZOrder": 2.9)"),
        widget("ImageView", R"("name": "origin", "x": 0, "y": 0)"),
        widget("ImageView", R"("NAME": "capitals", "X": 3, "Y": 4)"),
        widget("ImageView", R"("name": "sized", "ignoreSize": false, "width": 30, "height": 12,
            "fileNameData": {"path": "ui/pic.png"})"),
        widget("ImageView", R"("name": "huge", "x": 1e39, "scaleX": -1e39, "ZOrder": 1e12, "opacity": 9999)"),
    }));
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->getSubNodeByKey("numberVisible")->isVisible());  // only the literal true is true
    // This widget names no picture and is built all the same.
    EXPECT_TRUE(layer->getSubNodeByKey("trueVisible")->isVisible());
    // The fraction is cut off, not rounded: 2.9 gives 2 and not 3.
    EXPECT_EQ(layer->getSubNodeByKey("fraction")->getZOrder(), 2);
    // An explicit 0, 0 means the parent's anchor point, here 50, 50, and not its corner.
    EXPECT_EQ(layer->getSubNodeByKey("origin")->getPosition(), platform::Point(50, 50));
    // Keys are matched without regard to case, so "NAME" registers the node and "X" and "Y" place
    // it.
    ASSERT_NE(layer->getSubNodeByKey("capitals"), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("capitals")->getPosition(), platform::Point(53, 54));
    // With ignoreSize false the file's 30 × 12 wins over the picture's 4 × 4.
    EXPECT_EQ(layer->getSubNodeByKey("sized")->getContentSize(), platform::Size(30, 12));
    // Numbers past a float or an int are held to sane values, not undefined casts.
    Node* huge = layer->getSubNodeByKey("huge");
    // 1e39 is past the largest float, about 3.4e38. The offset then counts as 0, which leaves the
    // node at 50, and the scale becomes 1, so no infinity reaches the node.
    EXPECT_EQ(huge->getPosition(), platform::Point(50, 50));
    EXPECT_FLOAT_EQ(huge->getScaleX(), 1);
    // Integers are treated differently from floats: a value that is too large stops at the end of
    // the range.
    EXPECT_EQ(huge->getZOrder(), INT_MAX);
    // 9999 is held to 255, the top of the range. Cutting it down to one byte would have left 15,
    // an almost invisible sprite.
    EXPECT_EQ(layer->getSubSpriteByKey("huge")->getOpacity2(), 255);
}

// A widget that cannot be built costs only itself and its children. The siblings after it are
// still read, which is why "kept" stands near the end of the list.
TEST_F(JsonLayout, UnknownKindsAndBrokenWidgetsAreSkippedWithTheirSubtrees) {
    QZLayerJson* layer = load(inPanel({
        widget("Slider", R"("name": "slider")", {widget("ImageView", R"("name": "underSlider")")}),
        R"({"classname": "ImageView"})",  // no options
        R"("not an object")",
        widget("ZRSpineView", R"("name": "noFiles", "customProperty": "{\"JsonFile\": \"a.json\"}")"),
        widget("ZRSpineView", R"("name": "badProperty", "customProperty": "{not json")"),
        widget("LabelBMFont", R"("name": "noFont")"), widget("ImageView", R"("name": "kept")"),
        widget("ImageView", R"("fileNameData": {"path": "ui/missing.png"})"),  // no name, no picture
    }));
    ASSERT_NE(layer, nullptr);
    // Of the eight entries two survive: "kept" and the image with neither a name nor a picture.
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    EXPECT_NE(layer->getSubNodeByKey("kept"), nullptr);
    // A widget without a name still takes a registration and an index, so indexes follow the built
    // widgets and not the named ones.
    EXPECT_STREQ(layer->getSubKeyByIndex(1), "");
    // "underSlider" is a valid image that goes down with its parent. The two spine views fail
    // differently: one property parses but holds nothing except a JsonFile entry, the other does
    // not parse at all.
    for (const char* gone : {"slider", "underSlider", "noFiles", "badProperty", "noFont"}) {
        EXPECT_EQ(layer->getSubNodeByKey(gone), nullptr) << gone;
    }
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_TRUE(log_->contains("unknown widget kind skipped: Slider"));
    // An image whose picture is missing is logged and kept, while a bitmap label without a font is
    // dropped.
    EXPECT_TRUE(log_->contains("missing picture ui/missing.png"));
}

TEST_F(JsonLayout, BitmapFontLabelsTakeTheirFontTextAndColour) {
    // The font file names its page as plain tiny.png, so the picture has to lie in the same
    // folder, with the 16 × 8 size that scaleW and scaleH declare.
    writePicture("fonts/tiny.png", 16, 8);
    writeText("fonts/tiny.fnt", R"(info face="Tiny" size=8 bold=0 italic=0 charset="" unicode=1
common lineHeight=8 base=7 scaleW=16 scaleH=8 pages=1 packed=0
page id=0 file="tiny.png"
chars count=2
char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15
char id=66 x=8 y=0 width=4 height=6 xoffset=1 yoffset=1 xadvance=6 page=0 chnl=15
)");
    QZLayerJson* layer = load(inPanel({
        widget("LabelBMFont", R"("name": "score", "text": "ABBA", "fileNameData": {"path": "fonts/tiny.fnt"},
            "colorR": 9, "colorG": 8, "colorB": 7, "opacity": 200, "x": 1)"),
        widget("LabelBMFont", R"("name": "noFile", "text": "A", "fileNameData": {"path": "fonts/none.fnt"})"),
    }));
    ASSERT_NE(layer, nullptr);
    platform::LabelBMFont* score = layer->getSubLabelBMFontByKey("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "ABBA");
    EXPECT_EQ(score->getFntFile(), "fonts/tiny.fnt");
    // One quad is made per character, not per glyph: four letters drawn from the two glyphs the
    // font defines.
    EXPECT_EQ(score->getQuads().size(), 4u);
    EXPECT_EQ(score->getColor(), platform::Color3B(9, 8, 7));
    EXPECT_EQ(score->getOpacity(), 200);
    // The x of 1 is added to the centre, and the missing y counts as 0.
    EXPECT_EQ(score->getPosition(), platform::Point(51, 50));
    // Without its font file the label is not built, so it takes no registration either.
    EXPECT_EQ(layer->getSubNodeByKey("noFile"), nullptr);
    EXPECT_EQ(layer->getSubNodeCount(), 1);
}

// Three kinds of widget end up as one class, told apart by direction, page mode and the order and
// shift of their items.
TEST_F(JsonLayout, ScrollListAndPageViewsBecomeStripsOfTheirChildren) {
    writePicture("ui/item.png", 20, 20);
    // Builds a 20 × 20 picture at x, y, counted from the anchor point of the strip that holds it.
    auto item = [](const std::string& name, int x, int y) {
        return widget("ImageView", "\"name\": \"" + name + "\", \"x\": " + std::to_string(x) + ", \"y\": " +
                                       std::to_string(y) + ", \"fileNameData\": {\"path\": \"ui/item.png\"}");
    };
    QZLayerJson* layer = load(inPanel({
        widget("ScrollView", R"("name": "row", "width": 60, "height": 20, "x": 10, "editorClipAble": true)",
               {item("r2", 40, 0), item("r0", -20, 0), item("r1", 10, 0)}),
        widget("PageView", R"("name": "pages", "direction": 1, "width": 20, "height": 40)",
               {item("p0", 0, 0)}),
        widget("ListView", R"("name": "list", "direction": 1, "width": 20, "height": 50, "anchorPointX": 0,
            "anchorPointY": 0)",
               {item("l0", 10, 60), item("l1", 10, 30)}),
    }));
    ASSERT_NE(layer, nullptr);

    QZScrollLayer* row = layer->getSubScrollLayerByKey("row");
    ASSERT_NE(row, nullptr);
    // A strip with no direction runs horizontally; the other two give 1 and run vertically.
    EXPECT_TRUE(row->isHScrollbox());
    EXPECT_FALSE(row->isPageMode());
    EXPECT_EQ(row->getContentSize(), platform::Size(60, 20));
    ASSERT_EQ(row->getItemCount(), 3);
    const char* order[] = {"r0", "r1", "r2"};  // items go by position, not file order
    // The file lists r2 first, but the x values -20, 10 and 40 give r0, r1, r2. Each child is
    // wrapped in an item, so the registered node is reached through getContentNode.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row->getItem(i)->getContentNode(), layer->getSubNodeByKey(order[i])) << i;
    }
    // The window is where the strip finally stands inside the panel.
    EXPECT_TRUE(row->isClipAreaEnabled());
    // The corner is at 50 + 10 = 60 across and 50 up. Taking off half the size, as for a node
    // standing on its centre, would give 30, 40.
    EXPECT_EQ(row->getClipRect(), platform::Rect(60, 50, 60, 20));  // a layer stands at its corner
    // The window is expressed in the parent's coordinates, so it has to follow the strip's place
    // as well as its size.
    EXPECT_EQ(row->getClipRect(), row->boundingBox());

    QZScrollLayer* pages = layer->getSubScrollLayerByKey("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->isHScrollbox());
    EXPECT_TRUE(pages->isPageMode());
    // This strip has no editorClipAble in the file, and without it no window is set.
    EXPECT_FALSE(pages->isClipAreaEnabled());
    EXPECT_EQ(pages->getItemCount(), 1);

    // A vertical list moves its items down until the first one's top meets the strip's top.
    QZScrollLayer* list = layer->getSubScrollLayerByKey("list");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isHScrollbox());
    // The picture is 20 high and centred on 60, so its top is at 70 while the strip ends at 50.
    // The difference of 20 is taken off, giving 40.
    EXPECT_EQ(layer->getSubNodeByKey("l0")->getPosition(), platform::Point(10, 40));
    // The saved position is shifted along with the live one, so the two still agree after the
    // move.
    EXPECT_EQ(layer->getSubSpriteByKey("l0")->getSavedPosition(), platform::Point(10, 40));
    // The same 20 is taken off each item, which keeps the spacing of 30 between them.
    EXPECT_EQ(layer->getSubNodeByKey("l1")->getPosition(), platform::Point(10, 10));
    EXPECT_EQ(layer->getSubScrollLayerByKey("l0"), nullptr);
}

TEST_F(JsonLayout, BadFilesAnswerNullWithALogLine) {
    // The first two texts do not parse. The other three are valid JSON without a usable tree: the
    // entry is absent, is an array instead of an object, or the whole document is an array.
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"{\"widgetTree\": {", "not valid JSON"},
        {"", "not valid JSON"},
        {"{\"textures\": []}", "no widgetTree"},
        {"{\"widgetTree\": []}", "no widgetTree"},
        {"[1, 2]", "no widgetTree"},
    };
    for (const auto& c : cases) {
        // The capture is emptied for each case, otherwise a message left by an earlier one would
        // satisfy the check.
        log_.sink().clear();
        writeText("ui/bad.json", c.text);
        EXPECT_EQ(QZLayerJson::create("ui/bad.json"), nullptr) << c.text;
        EXPECT_TRUE(log_->contains(c.logged)) << c.text;
    }
    // A file that is not there gets a message of its own, distinct from one that is there but
    // cannot be used.
    EXPECT_EQ(QZLayerJson::create("ui/none.json"), nullptr);
    EXPECT_TRUE(log_->contains("cannot read ui/none.json"));
    EXPECT_EQ(QZLayerJson::create(static_cast<const char*>(nullptr)), nullptr);

    // Reading a bad file into a built layer leaves it empty, not half old.
    QZLayerJson* layer = load(inPanel({widget("ImageView", R"("name": "a")")}));
    ASSERT_NE(layer, nullptr);
    // ui/bad.json still holds the last text the loop wrote, an array with no widgetTree. This
    // check therefore has to come after the loop.
    EXPECT_FALSE(layer->initFromJsonFile("ui/bad.json"));
    EXPECT_EQ(layer->getSubNodeCount(), 0);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(JsonLayout, ReadingAgainReplacesEverything) {
    QZLayerJson* layer = load(inPanel({widget("ImageView", R"("name": "first")")}));
    ASSERT_NE(layer, nullptr);
    writeText("ui/second.json",
              inPanel({widget("Label", R"("name": "second")"), widget("Panel", R"("name": "p")")}));
    // The second file is read into the layer that is already built, so the old nodes and
    // registrations have to go first.
    ASSERT_TRUE(layer->initFromJsonFile("ui/second.json"));
    EXPECT_EQ(layer->getJsonFileName(), "ui/second.json");
    EXPECT_EQ(layer->getSubNodeByKey("first"), nullptr);
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    // Two and not three: the old image has left the tree as well as the list of names.
    EXPECT_EQ(layer->getChildrenCount(), 2u);
}

// "star.png" does not exist as a file here; it can be found only as a frame of the sheet.
TEST_F(JsonLayout, SpriteSheetsNamedInCapitalsAreLoadedBesideTheFile) {
    writePicture("ui/sheet.png", 32, 32);
    // The sheet holds a single frame, 12 × 6 in size at 2, 4 of a 32 × 32 picture.
    writeText("ui/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>star.png</key><dict>
<key>frame</key><string>{{2,4},{12,6}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{12,6}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
    QZLayerJson* layer = load(
        layoutFile(widget("Panel", R"("width": 10, "height": 10)",
                          {widget("ImageView", R"("name": "star", "fileNameData": {"path": "star.png"})"),
                           widget("Button", R"("name": "b", "normalData": {"path": "star.png"})")}),
                   "", R"("TEXTURES": ["sheet.plist"], "TexturesPng": ["sheet.png"])"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isUseSpriteFrames());
    // The frames go into the shared cache, from which other layers can take them by name too.
    EXPECT_NE(platform::SpriteFrameCache::getInstance()->spriteFrameByName("star.png"), nullptr);
    for (const char* key : {"star", "b"}) {
        QZSprite* sprite = layer->getSubSpriteByKey(key);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isSpriteFrameNamed()) << key;
        // The size comes from the frame; a sprite showing the whole sheet would measure 32 × 32.
        EXPECT_EQ(sprite->getContentSize(), platform::Size(12, 6)) << key;
    }

    // Mismatched lists mean plain files.
    QZLayerJson* plain =
        load(layoutFile(widget("Panel", ""), "", R"("textures": ["a.plist"], "texturesPng": [])"));
    ASSERT_NE(plain, nullptr);
    // One plist against no picture cannot be paired. The layer still loads, only without frames.
    EXPECT_FALSE(plain->isUseSpriteFrames());
}

// Records clicks for the click wiring test.
class ClickTarget : public platform::Ref {
public:
    // The arguments are ignored; counting the calls is enough to show that the handler was
    // reached.
    void onClick(Node*, void*) { ++clicks; }
    int clicks = 0;
};

TEST_F(JsonLayout, SetSubNodeOnClickWiresTheHandlerEffectPriorityAndSwallowing) {
    QZLayerJson* layer =
        load(inPanel({widget("ImageView", R"("name": "a")"), widget("ImageView", R"("name": "b")"),
                      widget("Label", R"("name": "text")")}));
    ASSERT_NE(layer, nullptr);
    ClickTarget target;
    // The last three arguments are the effect switch, the touch priority and whether touches are
    // swallowed.
    layer->setSubNodeOnClick("a", &target, callfuncND_selector(ClickTarget::onClick), 1, -5, false);
    QZSprite* a = layer->getSubSpriteByKey("a");
    EXPECT_TRUE(a->clickAble);
    EXPECT_TRUE(a->clickEffect);
    EXPECT_EQ(a->touchPriority, -5);
    EXPECT_FALSE(a->swallowsTouches);
    EXPECT_EQ(a->getEventTarget(), &target);
    // The click is raised directly, without a touch, so this checks the wiring and not the hit
    // testing.
    a->doEventClick(nullptr);
    EXPECT_EQ(target.clicks, 1);

    QZSprite* b = layer->getSubSpriteByKey("b");
    b->defaultClickMoveEffect();
    layer->setSubNodeOnClick("b", &target, callfuncND_selector(ClickTarget::onClick), 0, 3, true);
    EXPECT_FALSE(b->clickEffect);
    EXPECT_TRUE(b->swallowsTouches);
    layer->setSubNodeOnClick("b", &target, callfuncND_selector(ClickTarget::onClick), 2, 3, true);
    EXPECT_FALSE(b->clickEffect);  // other values leave the effect alone

    // Unknown keys and nodes without touch behaviour are left alone.
    layer->setSubNodeOnClick("missing", &target, callfuncND_selector(ClickTarget::onClick), 1, 0, true);
    layer->setSubNodeOnClick("text", &target, callfuncND_selector(ClickTarget::onClick), 1, 0, true);
}

// The steps build on each other. Registrations start as box 0, old 1 and other 2, and the later
// counts and indexes depend on each edit before them.
TEST_F(JsonLayout, ReplaceRemoveAndAddKeepTreeAndRegistrationsTogether) {
    QZLayerJson* layer =
        load(inPanel({widget("Panel", R"("name": "box", "width": 10, "height": 10)",
                             {widget("ImageView", R"("name": "old", "x": 1, "y": 2, "scaleX": 3,
                                                   "rotation": 45, "ZOrder": 4, "tag": 9)")}),
                      widget("ImageView", R"("name": "other")")}));
    ASSERT_NE(layer, nullptr);
    Node* box = layer->getSubNodeByKey("box");
    Node* old = layer->getSubNodeByKey("old");
    // Replacing drops the layer's hold on the old node. This extra reference keeps it alive so its
    // parent can still be read afterwards.
    old->retain();

    QZSprite* fresh = QZSprite::create();
    layer->replaceSubNode("old", fresh, true);
    EXPECT_EQ(layer->getSubNodeByKey("old"), fresh);
    // The replacement takes over the slot as well as the key, so indexes held elsewhere stay
    // valid.
    EXPECT_EQ(layer->getSubNodeIndexByKey("old"), 1);
    EXPECT_EQ(fresh->getParent(), box);
    EXPECT_EQ(old->getParent(), nullptr);
    // The box is 10 × 10 with its centre at 5, 5, so the old node's offset of 1, 2 had placed it
    // at 6, 7. That place is copied over.
    EXPECT_EQ(fresh->getPosition(), platform::Point(6, 7));
    EXPECT_FLOAT_EQ(fresh->getScaleX(), 3);
    EXPECT_FLOAT_EQ(fresh->getRotation(), 45);
    EXPECT_EQ(fresh->getZOrder(), 4);
    EXPECT_EQ(fresh->getTag(), 9);
    old->release();

    QZSprite* untransformed = QZSprite::create();
    layer->replaceSubNode("old", untransformed, false);
    EXPECT_EQ(untransformed->getPosition(), platform::Point(0, 0));
    // The tag is carried over even when the transform is not, so look-ups by tag still work after
    // either form.
    EXPECT_EQ(untransformed->getTag(), 9);
    // Treating the node as its own replacement would take it out of the box, so the call has to
    // notice that they are the same.
    layer->replaceSubNode("old", untransformed, true);  // the same node: nothing
    EXPECT_EQ(untransformed->getParent(), box);
    layer->replaceSubNode("missing", QZSprite::create(), true);

    // A node whose only owner is another parent moves over intact.
    platform::Node* holder = platform::Node::create();
    // The drain below would otherwise destroy the holder, whose first reference belongs to the
    // pool.
    holder->retain();
    QZSprite* adopted = QZSprite::create();
    holder->addChild(adopted);
    pool_.drain();  // now only the holder keeps it
    // Taking the node out of its old parent drops its last reference, so the move has to hold it
    // before detaching it.
    layer->replaceSubNode("other", adopted, false);
    EXPECT_EQ(adopted->getParent(), layer);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getSubNodeByKey("other"), adopted);
    holder->release();
    // Still box, old and other: replacing adds no entry, and neither did the call with an unknown
    // key.
    EXPECT_EQ(layer->getSubNodeCount(), 3);

    // A removed node leaves both lists and its parent.
    layer->removeSubNode("box", true);
    EXPECT_EQ(layer->getSubNodeByKey("box"), nullptr);
    // "old" stays registered although its node was a child of the box. Removing a panel drops its
    // own name and not those of its children.
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    // The list closes the gap, so "old" moves from index 1 to 0. Indexes taken before a removal
    // are stale afterwards.
    EXPECT_STREQ(layer->getSubKeyByIndex(0), "old");
    // Only "other" is left as a direct child.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    layer->removeSubNode("box", true);  // twice is harmless

    // Registered only: found by key, not added to the tree, kept alive by the layer.
    QZSprite* extra = QZSprite::create();
    layer->addSubNode("extra", extra);
    // The pool gives up the reference from create, so what is counted below is the registration's
    // own.
    pool_.drain();
    EXPECT_EQ(layer->getSubNodeByKey("extra"), extra);
    EXPECT_EQ(extra->getParent(), nullptr);
    EXPECT_EQ(extra->getReferenceCount(), 1u);
}

// These helpers work on bare parsed objects, so no layer or file is needed.
TEST_F(JsonLayout, NodeTypeAndOptionsPathHelpers) {
    // The class name has to match in exact case, unlike the keys: "panel" gives 0, the answer for
    // an unknown kind.
    const struct {
        const char* classname;
        int type;
    } cases[] = {{"Panel", 1},       {"ImageView", 2},   {"Button", 3},     {"Label", 4},
                 {"ZRSpineView", 5}, {"LabelBMFont", 6}, {"ScrollView", 7}, {"ListView", 8},
                 {"PageView", 9},    {"panel", 0},       {"Slider", 0},     {"", 0}};
    for (const auto& c : cases) {
        std::string text = std::string("{\"classname\": \"") + c.classname + "\"}";
        zr::Json* object = zr::Json_create(text.c_str());
        EXPECT_EQ(QZLayerJson::getJsonNodeType(object), c.type) << c.classname;
        // The parsed tree belongs to the caller and is freed once per case.
        zr::Json_dispose(object);
    }
    EXPECT_EQ(QZLayerJson::getJsonNodeType(nullptr), 0);

    // The three entries are a proper object with a path, a bare string where an object is
    // expected, and an object without a path.
    zr::Json* options =
        zr::Json_create(R"({"fileNameData": {"path": "a.png"}, "normalData": "b.png", "x": {}})");
    EXPECT_STREQ(QZLayerJson::getJsonOptionsPath(options, "FILENAMEDATA"), "a.png");
    // A bare string is not accepted as a shorthand for the path.
    EXPECT_EQ(QZLayerJson::getJsonOptionsPath(options, "normalData"), nullptr);
    EXPECT_EQ(QZLayerJson::getJsonOptionsPath(options, "x"), nullptr);
    EXPECT_EQ(QZLayerJson::getJsonOptionsPath(options, "missing"), nullptr);
    zr::Json_dispose(options);
}

}  // namespace
