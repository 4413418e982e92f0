// The layout file format: attribute keys and their order, the pair syntax, lazy
// and immediate pictures, saved values, XML and binary files, and files that
// must fail the create cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "layout/QZLayerPList.h"
#include "layout/QZSpritePList.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"

using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace layouttest {
namespace {

// Loads small layouts written on the spot and looks at the nodes they produce.
class PListFormatTest : public LayoutTest {
protected:
    // The two pictures differ in size, so a node's content size tells which one it shows: 100 ×
    // 50, 40 × 30, or 2 × 2 for the placeholder.
    void SetUp() override {
        LayoutTest::SetUp();
        writePicture("pic/box.png", 100, 50);
        writePicture("pic/root.png", 40, 30);
    }

    // A layer layout holding one entry "e" with these attributes (and the 100 × 50 picture).
    QZSprite* loadEntry(ValueDict attributes, bool lazy = false) {
        // The picture is filled in only when the caller gave none, so a test can still choose its
        // own.
        if (!attributes.contains("filename")) attributes.set("filename", "pic/box.png");
        ValueDict root = dict({{"subSprite", dict({{"e", attributes}})}});
        layer_ = QZLayerPList::create(writeLayout("entry.plist", root), lazy);
        // Null means that the layout failed to load. Callers assert on the result before using it.
        if (!layer_) return nullptr;
        return layer_->getSubSpriteByKey("e");
    }

    // The layer from the latest loadEntry call, kept so that a test can act on the whole layout
    // after getting its entry. Each call replaces it.
    QZLayerPList* layer_ = nullptr;
};

TEST_F(PListFormatTest, VisibleHidesOnlyForZeroAndFalse) {
    struct Case {
        const char* name;
        Value value;
        bool visible;
    };
    // Only the exact texts "0" and "false" hide a node, and so do a plist false and an integer 0.
    // Anything else shows it, including an empty text, "no" and "FALSE" in capitals.
    const Case cases[] = {
        {"text 0", Value("0"), false},     {"text false", Value("false"), false},
        {"text 1", Value("1"), true},      {"text true", Value("true"), true},
        {"empty", Value(""), true},        {"plist false", Value(false), false},
        {"plist true", Value(true), true}, {"plist integer 0", Value(0), false},
        {"text no", Value("no"), true},    {"text FALSE", Value("FALSE"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QZSprite* sprite = loadEntry(dict({{"visible", c.value}, {"position", "{5,6}"}}));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->isVisible(), c.visible);
        EXPECT_EQ(sprite->getPosition(), Point(5, 6));  // the other attributes still apply
    }
}

// newAnchorPoint changes the anchor and moves the node so that the picture stays where a centre
// anchor would have put it. The shift on each axis is (anchor - 0.5) × size: x = 200 - 0.5 × 100 =
// 150 and y = 100 - 0.5 × 50 = 75.
TEST_F(PListFormatTest, NewAnchorPointKeepsThePictureWhereACentredNodeWouldShowIt) {
    QZSprite* sprite = loadEntry(dict({{"position", "{200,100}"}, {"newAnchorPoint", "{0,0}"}}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), platform::Size(100, 50));
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(sprite->getPosition(), Point(150, 75));

    // The move uses the unscaled size, and a plain anchorPoint leaves the position alone.
    sprite = loadEntry(dict({{"position", "{200,100}"}, {"scale", "2"}, {"newAnchorPoint", "{1,0.5}"}}));
    ASSERT_NE(sprite, nullptr);
    // x = 200 + 0.5 × 100 = 250. The scaled width of 200 would have given 300. The vertical anchor
    // is 0.5, so y does not move.
    EXPECT_EQ(sprite->getPosition(), Point(250, 100));
    sprite = loadEntry(dict({{"position", "{200,100}"}, {"anchorPoint", "{0,0}"}}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(sprite->getPosition(), Point(200, 100));
}

TEST_F(PListFormatTest, PairSyntax) {
    struct Case {
        const char* text;
        bool applied;
        Point position;
    };
    // Blanks around a number and square brackets are accepted, and an empty half counts as 0. Text
    // with no comma is refused, and so is a pair in which a number is infinite or not a number;
    // 1e999 is too large to be finite.
    const Case cases[] = {
        {"{12.5,30}", true, {12.5f, 30}},
        {"{-4,7.25}", true, {-4, 7.25f}},
        {"{ 3 , 4 }", true, {3, 4}},
        {"{,5}", true, {0, 5}},
        {"{8,}", true, {8, 0}},
        {"[1,2]", true, {1, 2}},
        {"{7}", false, {}},
        {"{1e999,2}", false, {}},
        {"{nan,2}", false, {}},
        {"{inf,2}", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QZSprite* sprite = loadEntry(dict({{"position", c.text}}));
        ASSERT_NE(sprite, nullptr);
        // A refused pair does not fail the load: the attribute is skipped and the node stays at
        // the origin.
        EXPECT_EQ(sprite->getPosition(), c.applied ? c.position : Point(0, 0));
    }
}

// Numbers may be written as text or as plist numbers, and this entry mixes both. The saved values
// must equal the attributes, which holds only if they are recorded after the attributes have been
// applied.
TEST_F(PListFormatTest, AttributesAndTheSavedValuesTheyLeave) {
    QZSprite* sprite =
        loadEntry(dict({{"index", "0"},
                        {"position", "{10,20}"},
                        {"scale", Value(1.5)},
                        {"rotation", "30"},
                        {"contentSize", "{64,32}"},
                        {"opacity", "128"},
                        {"subSprite", dict({{"nested", dict({{"filename", "pic/box.png"}})}})}}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), Point(10, 20));
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30);
    EXPECT_EQ(sprite->getContentSize(), platform::Size(64, 32));
    EXPECT_EQ(sprite->getOpacity(), 128);
    // The entry carries a subSprite dictionary of its own, which is ignored: it makes no child
    // here and adds nothing to the layer's count below.
    EXPECT_EQ(sprite->getChildrenCount(), 0u) << "entries do not nest";
    EXPECT_EQ(layer_->getSubNodeCount(), 1);

    // Saved after the attributes, so a node can go back to its layout state.
    EXPECT_EQ(sprite->getSavedPosition(), Point(10, 20));
    EXPECT_FLOAT_EQ(sprite->getSavedScale(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getSavedRotate(), 30);
    EXPECT_EQ(sprite->getSavedZOrder(), 0);
    // Moves the node away first, so that the restore has something to undo.
    sprite->setPosition(Point(300, 300));
    sprite->restoreSavedPosition(0);
    EXPECT_EQ(sprite->getPosition(), Point(10, 20));

    // The layer's own attributes, saved likewise; opacity is for sprites only.
    ValueDict root = dict({{"position", "{7,8}"}, {"rotation", "90"}, {"opacity", "10"}});
    QZLayerPList* layer = QZLayerPList::create(writeLayout("root.plist", root), false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPosition(), Point(7, 8));
    EXPECT_EQ(layer->getSavedPosition(), Point(7, 8));
    EXPECT_FLOAT_EQ(layer->getSavedRotate(), 90);
    // The layout asks for 10, but a layer does not take the opacity attribute and stays at 255.
    EXPECT_EQ(layer->getOpacity(), 255);
}

TEST_F(PListFormatTest, OpacityKeepsTheLowEightBitsAndSurvivesLazyLoading) {
    // 300 is 256 + 44, so its low eight bits are 44. -1 has every bit set, so its low eight bits
    // are 255.
    const std::pair<const char*, int> cases[] = {{"300", 44}, {"-1", 255}, {"0", 0}, {"255", 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Loaded lazily, so the opacity has to be remembered until the real picture arrives.
        QZSprite* sprite = loadEntry(dict({{"opacity", c.first}}), true);
        ASSERT_NE(sprite, nullptr);
        // Until then the sprite reports full opacity, whatever the layout says.
        EXPECT_EQ(sprite->getOpacity(), 255) << "the placeholder is shown plain";
        layer_->loadVisibleSpriteTexture(false);
        EXPECT_EQ(sprite->getOpacity(), c.second);
    }
}

TEST_F(PListFormatTest, EntryWithoutFilenameShowsThePlaceholderAndTakesItsAttributes) {
    ValueDict root =
        dict({{"subSprite", dict({{"blank", dict({{"position", "{40,50}"}, {"rotation", "15"}})}})}});
    QZLayerPList* layer = QZLayerPList::create(writeLayout("blank.plist", root), false);
    ASSERT_NE(layer, nullptr);
    QZSprite* sprite = layer->getSubSpriteByKey("blank");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isSpriteLoaded());
    // Compared by texture and not just by size, since another picture could also be 2 × 2.
    EXPECT_EQ(sprite->getTexture(), platform::TextureCache::getInstance()->textureForKey("base/none.png"));
    // With no picture and no contentSize, the node takes the placeholder's size.
    EXPECT_EQ(sprite->getContentSize(), platform::Size(kPlaceholderWidth, kPlaceholderWidth));
    EXPECT_EQ(sprite->getPosition(), Point(40, 50));
    EXPECT_FLOAT_EQ(sprite->getRotation(), 15);

    // It has no picture to load later either: it stays the placeholder, quietly.
    log_.sink().clear();
    layer->loadVisibleSpriteTexture(false);
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(log_->count(), 0u);
    // The same holds for a sprite layout whose root has no filename: loading its pictures leaves
    // it unloaded and logs nothing.
    QZSpritePList* bare =
        QZSpritePList::create(writeLayout("bare.plist", dict({{"position", "{1,1}"}})), true);
    ASSERT_NE(bare, nullptr);
    bare->loadVisibleSpriteTexture(false);
    EXPECT_FALSE(bare->isSpriteLoaded());
    EXPECT_EQ(log_->count(), 0u);
}

// One file is loaded both ways. An immediate create loads every picture, hidden entries included.
// A lazy one shows placeholders but already knows the file names, and loadVisibleSpriteTexture
// later fills in the root and the visible entries.
TEST_F(PListFormatTest, LazyEntriesWaitForLoadVisibleSpriteTexture) {
    ValueDict root =
        dict({{"filename", "pic/root.png"},
              {"subSprite", dict({{"shown", dict({{"filename", "pic/box.png"}})},
                                  {"hidden", dict({{"filename", "pic/box.png"}, {"visible", "0"}})}})}});
    std::string file = writeLayout("lazy.plist", root);

    QZSpritePList* eager = QZSpritePList::create(file, false);
    ASSERT_NE(eager, nullptr);
    EXPECT_TRUE(eager->isSpriteLoaded());
    EXPECT_EQ(eager->getContentSize(), platform::Size(40, 30));
    // Being hidden does not hold back an immediate load; it matters only for the lazy one below.
    EXPECT_TRUE(eager->getSubSpriteByKey("hidden")->isSpriteLoaded());

    QZSpritePList* lazy = QZSpritePList::create(file, true);
    ASSERT_NE(lazy, nullptr);
    QZSprite* shown = lazy->getSubSpriteByKey("shown");
    QZSprite* hidden = lazy->getSubSpriteByKey("hidden");
    ASSERT_TRUE(shown && hidden);
    EXPECT_FALSE(lazy->isSpriteLoaded());
    EXPECT_EQ(lazy->getSpriteFileName(), "pic/root.png");
    EXPECT_FALSE(shown->isSpriteLoaded());
    EXPECT_EQ(shown->getSpriteFileName(), "pic/box.png");
    // The size is the placeholder's for now, so code that measures a lazy sprite before its
    // picture is loaded gets 2 × 2 and not 100 × 50.
    EXPECT_EQ(shown->getContentSize(), platform::Size(kPlaceholderWidth, kPlaceholderWidth));

    lazy->loadVisibleSpriteTexture(false);
    EXPECT_TRUE(lazy->isSpriteLoaded());
    EXPECT_EQ(lazy->getContentSize(), platform::Size(40, 30));
    EXPECT_TRUE(shown->isSpriteLoaded());
    EXPECT_EQ(shown->getContentSize(), platform::Size(100, 50));
    EXPECT_FALSE(hidden->isSpriteLoaded()) << "hidden entries keep waiting";
}

// One missing picture is enough to fail an immediate create, be it an entry's or the root's own.
TEST_F(PListFormatTest, MissingPictureFailsAnImmediateLoadButNotALazyOne) {
    ValueDict root = dict({{"subSprite", dict({{"gone", dict({{"filename", "pic/absent.png"}})}})}});
    std::string file = writeLayout("absent.plist", root);
    EXPECT_EQ(QZLayerPList::create(file, false), nullptr);
    // The log names the missing picture, so the broken layout can be traced.
    EXPECT_TRUE(log_->contains("pic/absent.png"));
    // The lazy create does not open the picture, so the same file succeeds and the entry exists.
    QZLayerPList* lazy = QZLayerPList::create(file, true);
    ASSERT_NE(lazy, nullptr);
    EXPECT_NE(lazy->getSubSpriteByKey("gone"), nullptr);

    ValueDict badRoot = dict({{"filename", "pic/absent.png"}});
    EXPECT_EQ(QZSpritePList::create(writeLayout("badroot.plist", badRoot), false), nullptr);
}

TEST_F(PListFormatTest, BinaryFileLoadsLikeItsXmlTwin) {
    // Written to cover different value types: index appears as a number and as text, visible as a
    // boolean and scale as a real. Entry "b" is listed before "a", but its index is higher.
    ValueDict root =
        dict({{"filename", "pic/root.png"},
              {"position", "{10,20}"},
              {"subSprite",
               dict({{"b", dict({{"filename", "pic/box.png"},
                                 {"index", Value(1)},
                                 {"position", "{1,2}"},
                                 {"scale", Value(0.5)}})},
                     {"a", dict({{"filename", "pic/box.png"}, {"index", "0"}, {"visible", Value(false)}})}})},
              {"rects", dict({{"r", dict({{"position", "{1,2}"}, {"size", "{3,4}"}})}})}});
    // Both files come from the same dictionary, so a difference between the two sprites can only
    // come from how the formats are written or read.
    QZSpritePList* xml = QZSpritePList::create(writeLayout("twin.plist", root), false);
    QZSpritePList* binary =
        QZSpritePList::create(writeLayout("twin.bplist", root, platform::PlistWriter::Format::Binary), false);
    ASSERT_TRUE(xml && binary);
    EXPECT_EQ(binary->getPosition(), xml->getPosition());
    EXPECT_EQ(binary->getContentSize(), xml->getContentSize());
    ASSERT_EQ(binary->getSubNodeCount(), xml->getSubNodeCount());
    // Comparing the keys position by position checks the order of the entries as well as their
    // attributes.
    for (int i = 0; i < xml->getSubNodeCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(binary->getSubKeyByIndex(i), xml->getSubKeyByIndex(i));
        QZSprite* x = xml->getSubSpriteByIndex(i);
        QZSprite* b = binary->getSubSpriteByIndex(i);
        ASSERT_TRUE(x && b);
        EXPECT_EQ(b->getPosition(), x->getPosition());
        EXPECT_EQ(b->getScale(), x->getScale());
        EXPECT_EQ(b->isVisible(), x->isVisible());
    }
    // The twins could agree and both be wrong, so a few values are also checked against the
    // dictionary. "a" has index 0 and comes first although it was listed second.
    EXPECT_EQ(xml->getSubKeyByIndex(0), "a");
    EXPECT_FALSE(xml->getSubNodeByKey("a")->isVisible());
    EXPECT_FLOAT_EQ(xml->getSubNodeByKey("b")->getScale(), 0.5f);
    // The rectangle is reached through a pointer-like result, so it must be checked before it is
    // dereferenced.
    ASSERT_TRUE(binary->getRectByKey("r"));
    EXPECT_EQ(*binary->getRectByKey("r"), platform::Rect(1, 2, 3, 4));
}

// Every broken file fails the create with a log line, for sprites and layers alike.
TEST_F(PListFormatTest, BrokenFilesFailTheCreateCleanly) {
    // Works like dict but wraps the result in a Value, so it can be used directly as the value of
    // "subSprite".
    auto entries = [](std::vector<std::pair<std::string, Value>> list) {
        ValueDict out;
        for (auto& entry : list)
            out.set(entry.first, entry.second);
        return Value(out);
    };
    // An entry that is sound apart from the index under test. Its picture exists, so a failed
    // create cannot be put down to a missing file.
    auto entry = [](const char* index) {
        return Value(dict({{"filename", "pic/box.png"}, {"index", index}}));
    };
    // The file is written while the table is being built, so the loop below needs only its name.
    struct Case {
        const char* name;
        std::string file;
    };
    // Indices count from 0 and must stay below the number of entries: with two entries, 0 and 1
    // are valid and 2 is one too many. The same rule holds for rects, where a single rectangle may
    // only have index 0. The huge index does not fit in 32 bits and must not wrap round to a valid
    // one.
    std::vector<Case> cases = {
        {"missing file", "nowhere.plist"},
        {"not a plist", writeText("garbage.plist", "this is not a property list")},
        {"truncated", writeText("cut.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key>")},
        {"root is an array",
         writeText("array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")},
        {"index equal to the count",
         writeLayout("i2.plist", dict({{"subSprite", entries({{"a", entry("0")}, {"b", entry("2")}})}}))},
        {"negative index", writeLayout("im.plist", dict({{"subSprite", entries({{"a", entry("-1")}})}}))},
        {"index not a number",
         writeLayout("ix.plist", dict({{"subSprite", entries({{"a", entry("one")}})}}))},
        {"huge index",
         writeLayout("ih.plist", dict({{"subSprite", entries({{"a", entry("99999999999")}})}}))},
        {"entry not a dictionary",
         writeLayout("ed.plist", dict({{"subSprite", dict({{"a", "pic/box.png"}})}}))},
        {"subSprite not a dictionary", writeLayout("sd.plist", dict({{"subSprite", "x"}}))},
        {"rect index out of range",
         writeLayout("ri.plist",
                     dict({{"rects", dict({{"r", dict({{"index", "1"}, {"size", "{1,1}"}})}})}}))},
        {"rects not a dictionary", writeLayout("rd.plist", dict({{"rects", Value(3)}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied before each create, so each has to report the failure itself and
        // cannot pass on a line left by the other.
        log_.sink().clear();
        EXPECT_EQ(QZLayerPList::create(c.file, false), nullptr);
        EXPECT_GE(log_->count(), 1u);
        log_.sink().clear();
        // The sprite is created lazily, which shows that these faults are found while the layout
        // is read, not when pictures are loaded.
        EXPECT_EQ(QZSpritePList::create(c.file, true), nullptr);
        EXPECT_GE(log_->count(), 1u);
    }
    // A null or empty name is answered with null as well; the cast gives the null its pointer
    // type.
    EXPECT_EQ(QZLayerPList::create(static_cast<const char*>(nullptr), false), nullptr);
    EXPECT_EQ(QZLayerPList::create("", false), nullptr);
}

// Calling initFromPListFile on a layer in use must drop everything the old file made, namely
// nodes, keys, rectangles and the menu, before the new content counts.
TEST_F(PListFormatTest, LayerReloadsInPlace) {
    writePicture("btn.png", 20, 20);
    ValueDict first = dict({{"subSprite", dict({{"a", dict({{"filename", "pic/box.png"}})},
                                                {"b", dict({{"filename", "btn.png"}})},
                                                {"c", dict({{"filename", "pic/box.png"}})}})},
                            {"rects", dict({{"r1", dict({{"size", "{5,5}"}})}})}});
    // Shares no key with the first layout, so anything found under an old key would be a leftover.
    ValueDict second =
        dict({{"position", "{3,4}"},
              {"subSprite", dict({{"z", dict({{"filename", "pic/box.png"}, {"position", "{9,9}"}})}})}});
    QZLayerPList* layer = QZLayerPList::create(writeLayout("first.plist", first), false);
    ASSERT_NE(layer, nullptr);
    // Turns "b" into a menu item, which gives the layer a menu. The reload then has to clear that
    // too, not just plain sprites.
    ASSERT_NE(layer->convertSpriteToMenuItem("b", false, false, nullptr, nullptr, -5), nullptr);
    ASSERT_NE(layer->getMenu(), nullptr);

    ASSERT_TRUE(layer->initFromPListFile(writeLayout("second.plist", second).c_str(), false));
    // The one child is "z". A larger count would mean that old sprites or the menu were still
    // attached.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getSubNodeCount(), 1);
    EXPECT_EQ(layer->getMenu(), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("a"), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("b"), nullptr);
    EXPECT_EQ(layer->getRectsCount(), 0);
    ASSERT_NE(layer->getSubNodeByKey("z"), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("z")->getPosition(), Point(9, 9));
    EXPECT_EQ(layer->getPosition(), Point(3, 4));

    // A failed reload leaves an empty layer, not half of one.
    EXPECT_FALSE(layer->initFromPListFile("nowhere.plist", false));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getSubNodeCount(), 0);
    // Asking an empty layer for its first node gives null, so callers can look without checking
    // the count.
    EXPECT_EQ(layer->getSubNodeByIndex(0), nullptr);
}

// createFromDict takes a dictionary already in memory and must follow the same rules as a load
// from a file, for layers and sprites alike.
TEST_F(PListFormatTest, DictionaryReadElsewhereBuildsTheSameLayout) {
    ValueDict root =
        dict({{"filename", "pic/root.png"},
              {"subSprite", dict({{"e", dict({{"filename", "pic/box.png"}, {"position", "{1,2}"}})}})}});
    QZLayerPList* layer = QZLayerPList::createFromDict(root, false);
    QZSpritePList* sprite = QZSpritePList::createFromDict(root, false);
    ASSERT_TRUE(layer && sprite);
    EXPECT_EQ(layer->getSubNodeByKey("e")->getPosition(), Point(1, 2));
    EXPECT_EQ(sprite->getSubNodeByKey("e")->getPosition(), Point(1, 2));
    EXPECT_EQ(sprite->getContentSize(), platform::Size(40, 30));
    // A single entry may only have index 0, so 5 is out of range and both creates fail, as they do
    // for a broken file.
    ValueDict broken = dict({{"subSprite", dict({{"e", dict({{"index", "5"}})}})}});
    EXPECT_EQ(QZLayerPList::createFromDict(broken, false), nullptr);
    EXPECT_EQ(QZSpritePList::createFromDict(broken, false), nullptr);
}

// The entry is marked as loaded when the request is made, but keeps the placeholder until the
// decoded picture is handed over. Code that needs the real size must therefore not rely on
// isSpriteLoaded alone.
TEST_F(PListFormatTest, AsynchronousLoadingArrivesOnTheRenderingThread) {
    ValueDict root =
        dict({{"filename", "pic/root.png"},
              {"subSprite", dict({{"e", dict({{"filename", "pic/box.png"}, {"opacity", "77"}})}})}});
    QZSpritePList* sprite = QZSpritePList::create(writeLayout("async.plist", root), true);
    ASSERT_NE(sprite, nullptr);
    QZSprite* entry = sprite->getSubSpriteByKey("e");
    sprite->loadVisibleSpriteTexture(true);
    EXPECT_TRUE(entry->isSpriteLoaded()) << "marked at once, so a second call asks for nothing";
    EXPECT_EQ(entry->getContentSize(), platform::Size(kPlaceholderWidth, kPlaceholderWidth));

    platform::TextureCache* cache = platform::TextureCache::getInstance();
    // The order matters: first wait until decoding is done, then apply the results on this thread.
    // Processing earlier could find pictures still being decoded and leave them pending.
    cache->waitForAsyncDecoding();
    cache->processAsyncResults();
    EXPECT_EQ(cache->pendingAsyncCount(), 0u);
    EXPECT_EQ(entry->getContentSize(), platform::Size(100, 50));
    // The layout's opacity arrives together with the picture, as it does in a lazy load without
    // threads.
    EXPECT_EQ(entry->getOpacity(), 77);
    EXPECT_EQ(sprite->getContentSize(), platform::Size(40, 30));
}

}  // namespace
}  // namespace layouttest
