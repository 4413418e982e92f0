// The key ↔ tag table: indices from the file, lookups by key, index, tag and
// node, the edits that keep the table and the children in step, and rectangles.
#include <gtest/gtest.h>

#include <string>

#include "LayoutFixture.h"
#include "layout/QZLayerPList.h"
#include "layout/QZSpritePList.h"
#include "platform/scene/Node.h"

using platform::Node;
using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace layouttest {
namespace {

// The entries share one small picture, because these tests are about slots, keys and children and
// not about what is drawn.
class PListTableTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        writePicture("p.png", 10, 10);
    }

    // A null index leaves the field out, while "" writes it as an empty string. The loader must
    // treat both as "no index given".
    static Value entry(const char* index = nullptr) {
        ValueDict e = dict({{"filename", "p.png"}});
        if (index) e.set("index", index);
        return Value(e);
    }

    // Layouts are created lazily here, so a sprite has no picture until loadVisibleSpriteTexture
    // is called.
    QZLayerPList* load(const ValueDict& root) {
        return QZLayerPList::create(writeLayout("table.plist", root), true);
    }

    // Every claimed slot i is the root's child with tag i and z-order i.
    static void expectTableMatchesChildren(QZLayerPList* layer) {
        for (int i = 0; i < layer->getSubNodeCount(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            // A slot may have no key when two entries claimed the same index, so such gaps are
            // skipped and not reported.
            if (layer->getSubKeyByIndex(i).empty()) continue;
            Node* node = layer->getSubNodeByIndex(i);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getTag(), i);
            EXPECT_EQ(node->getZOrder(), i);
            // Going from slot to node and back to key must end at the same name, which ties the
            // lookup by node to the table.
            EXPECT_EQ(layer->getSubKeyByNode(node), layer->getSubKeyByIndex(i));
        }
    }
};

TEST_F(PListTableTest, IndicesComeFromTheFileOrTheKeyOrder) {
    // An entry without an index takes its position among all entries in file order, counting those
    // that do have one: "third" is at 0, "first" at 1, "second" at 2.
    QZLayerPList* layer =
        load(dict({{"subSprite", dict({{"third", entry("2")}, {"first", entry()}, {"second", entry("")}})}}));
    ASSERT_NE(layer, nullptr);
    // The table has one slot per entry, so there are three even though slot 0 ends up unclaimed:
    // "third" stood at position 0 but asked for 2.
    EXPECT_EQ(layer->getSubNodeCount(), 3);
    // "first" takes its position (1), "second" too (2)… but "third" claimed 2 already,
    // and the later entry owns a shared slot.
    EXPECT_EQ(layer->getSubKeyByIndex(0), "");
    EXPECT_EQ(layer->getSubKeyByIndex(1), "first");
    EXPECT_EQ(layer->getSubKeyByIndex(2), "second");
    // Losing a shared slot removes the key from the table altogether, so the lookup gives -1 and
    // not the slot's number.
    EXPECT_EQ(layer->getSubNodeIndexByKey("third"), -1);
    expectTableMatchesChildren(layer);

    // Here "b" and "a" stand at positions 0 and 1 but ask for 1 and 0, and the given index wins.
    // "c" has none and takes its position, 2.
    layer = load(dict({{"subSprite", dict({{"b", entry("1")}, {"a", entry("0")}, {"c", entry()}})}}));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSubKeyByIndex(0), "a");
    EXPECT_EQ(layer->getSubKeyByIndex(1), "b");
    EXPECT_EQ(layer->getSubKeyByIndex(2), "c");
    expectTableMatchesChildren(layer);
}

TEST_F(PListTableTest, TwoEntriesWithTheSameIndex) {
    QZLayerPList* layer = load(dict({{"subSprite", dict({{"early", entry("0")}, {"late", entry("0")}})}}));
    ASSERT_NE(layer, nullptr);
    // Two entries make two slots although both claim 0, which leaves slot 1 without a key or a
    // node.
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    EXPECT_EQ(layer->getSubKeyByIndex(0), "late");
    EXPECT_EQ(layer->getSubKeyByIndex(1), "");
    EXPECT_EQ(layer->getSubNodeByKey("early"), nullptr);
    EXPECT_NE(layer->getSubNodeByKey("late"), nullptr);
    EXPECT_EQ(layer->getSubNodeByIndex(1), nullptr);
    // Both sprites were added, with the same tag.
    int tagged = 0;
    // Since both children carry tag 0, a search by tag alone could not tell them apart. Each match
    // adds one to the sum.
    for (Node* child : layer->getChildren())
        tagged += child->getTag() == 0;
    EXPECT_EQ(tagged, 2);
    // And both load their pictures when visible.
    layer->loadVisibleSpriteTexture(false);
    // "early" can no longer be reached by key, yet it is still a child, so loading has to go over
    // the children and not just the claimed slots.
    for (Node* child : layer->getChildren())
        EXPECT_TRUE(dynamic_cast<QZSprite*>(child)->isSpriteLoaded());
}

// The table holds slots 0 and 1, so -1 is just before it and 2 just past it.
TEST_F(PListTableTest, LookupsOutsideTheTableAnswerNone) {
    QZLayerPList* layer = load(dict({{"subSprite", dict({{"a", entry()}, {"b", entry()}})}}));
    ASSERT_NE(layer, nullptr);
    // An untagged child (tag -1) must not pass for an entry.
    // Neither may a child whose tag lies past the slots.
    Node* stray = Node::create();
    layer->addChild(stray);
    Node* tagged = Node::create();
    // The last argument is the tag: 2 equals the slot count, the first number that is out of
    // range.
    layer->addChild(tagged, 0, 2);
    // Both -1 and 2 match the tag of a real child added above, while 100 matches none. The range
    // check has to come before any search by tag.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(layer->getSubNodeByIndex(index), nullptr);
        EXPECT_EQ(layer->getSubSpriteByIndex(index), nullptr);
        EXPECT_EQ(layer->getSubKeyByIndex(index), "");
        EXPECT_EQ(layer->getSubKeyByTag(index), "");
    }
    // Keys match exactly: a different case, a trailing space or an empty key finds nothing.
    for (const char* key : {"c", "A", "a ", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(layer->getSubNodeIndexByKey(key), -1);
        EXPECT_EQ(layer->getSubNodeByKey(key), nullptr);
        EXPECT_EQ(layer->getSubSpriteByKey(key), nullptr);
    }
    // The cast picks the const char* form of the lookup, so that a null key is what gets tested.
    EXPECT_EQ(layer->getSubNodeByKey(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(layer->getSubKeyByNode(nullptr), "");
    EXPECT_EQ(layer->getSubKeyByNode(stray), "");
    EXPECT_EQ(layer->getSubKeyByNode(tagged), "");
    // This node has the tag of slot 0 but is not in the layer, so the answer must depend on the
    // node itself and not only on its tag.
    Node* foreign = Node::create();
    foreign->setTag(0);
    EXPECT_EQ(layer->getSubKeyByNode(foreign), "") << "not one of the layout's entries";
    // A true entry is still recognised with the stray children around it.
    EXPECT_EQ(layer->getSubKeyByNode(layer->getSubNodeByKey("b")), "b");
}

TEST_F(PListTableTest, FileWithoutEntriesOrRectangles) {
    // The three roots are one without the keys, one with empty dictionaries and one with empty
    // strings in their place. Each must give a layer with empty tables, not a failed load.
    for (const ValueDict& root : {dict({}), dict({{"subSprite", dict({})}, {"rects", dict({})}}),
                                  dict({{"subSprite", ""}, {"rects", ""}})}) {
        QZLayerPList* layer = load(root);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getSubNodeCount(), 0);
        EXPECT_EQ(layer->getRectsCount(), 0);
        EXPECT_EQ(layer->getSubNodeByIndex(0), nullptr);
        EXPECT_EQ(layer->getRectByIndex(0), nullptr);
        EXPECT_EQ(layer->getRectIndexByKey("r"), -1);
        EXPECT_EQ(layer->getRectByKey("r"), nullptr);
        EXPECT_EQ(layer->getRectKeyByIndex(0), "");
    }
}

TEST_F(PListTableTest, SetSubNodeWithANewKeyAppendsASlot) {
    QZLayerPList* layer = load(dict({{"subSprite", dict({{"a", entry()}, {"b", entry()}})}}));
    ASSERT_NE(layer, nullptr);
    Node* extra = Node::create();
    // An unknown key is given the next free slot, here 2 after "a" and "b", and the node receives
    // that number as tag and z-order.
    ASSERT_TRUE(layer->setSubNode("extra", extra));
    EXPECT_EQ(layer->getSubNodeCount(), 3);
    EXPECT_EQ(layer->getSubNodeIndexByKey("extra"), 2);
    EXPECT_EQ(extra->getTag(), 2);
    EXPECT_EQ(extra->getZOrder(), 2);
    EXPECT_EQ(layer->getSubNodeByKey("extra"), extra);
    EXPECT_EQ(layer->getSubSpriteByKey("extra"), nullptr) << "not a QZSprite";
    expectTableMatchesChildren(layer);

    Node* more = Node::create();
    // addSubNode follows the same numbering and continues with slot 3.
    ASSERT_TRUE(layer->addSubNode("more", more));
    EXPECT_EQ(more->getTag(), 3);
    EXPECT_EQ(layer->getSubKeyByNode(more), "more");
}

TEST_F(PListTableTest, SetSubNodeReplacesAndRemoves) {
    QZLayerPList* layer = load(dict({{"subSprite", dict({{"a", entry()}, {"b", entry()}})}}));
    ASSERT_NE(layer, nullptr);
    Node* old = layer->getSubNodeByKey("a");
    // The extra reference keeps the old node alive after the layer lets go of it, so that its
    // parent can still be read below.
    old->retain();
    Node* replacement = Node::create();
    ASSERT_TRUE(layer->setSubNode("a", replacement));
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    EXPECT_EQ(layer->getSubNodeByKey("a"), replacement);
    // Replacing under a known key reuses its slot, so the count does not grow.
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    expectTableMatchesChildren(layer);

    // The same node again changes nothing (and must not free it on the way).
    ASSERT_TRUE(layer->setSubNode(0, replacement));
    EXPECT_EQ(layer->getSubNodeByIndex(0), replacement);

    // No node: the entry goes, its key stays.
    ASSERT_TRUE(layer->setSubNode(1, nullptr));
    EXPECT_EQ(layer->getSubNodeByKey("b"), nullptr);
    // The key keeps its slot after the node is gone, so a caller must not take a valid index as
    // proof that there is a node.
    EXPECT_EQ(layer->getSubNodeIndexByKey("b"), 1);
    // Of the two children only the replacement under "a" is left.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(PListTableTest, RefusedEditsChangeNothing) {
    QZLayerPList* layer = load(dict({{"subSprite", dict({{"a", entry()}})}}));
    ASSERT_NE(layer, nullptr);
    Node* a = layer->getSubNodeByKey("a");
    // A node with a parent elsewhere is used to check that an edit never takes it away from there.
    Node* parent = Node::create();
    Node* adopted = Node::create();
    parent->addChild(adopted);

    EXPECT_FALSE(layer->setSubNode(1, Node::create()));   // past the slots
    EXPECT_FALSE(layer->setSubNode(-1, Node::create()));  // before them
    EXPECT_FALSE(layer->setSubNode(0, adopted));          // has a parent
    // The refusal must come before the new key is appended, otherwise the count checked below
    // would be 2.
    EXPECT_FALSE(layer->setSubNode("new", adopted));
    // A null node is refused here, whereas setSubNode on an existing slot takes null as a request
    // to remove the entry.
    EXPECT_FALSE(layer->addSubNode("new", nullptr));
    EXPECT_FALSE(layer->addSubNode(nullptr, Node::create()));
    EXPECT_FALSE(layer->setSubNode(static_cast<const char*>(nullptr), Node::create()));

    EXPECT_EQ(layer->getSubNodeCount(), 1);
    EXPECT_EQ(layer->getSubNodeByKey("a"), a);
    EXPECT_EQ(adopted->getParent(), parent);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(PListTableTest, RectanglesByKeyAndIndex) {
    // The index comes once as a string, once as a number and once not at all. "third" has none and
    // takes its position in the file, 2.
    ValueDict rects = dict({{"second", dict({{"index", "1"}, {"position", "{10,20}"}, {"size", "{30,40}"}})},
                            {"first", dict({{"index", Value(0)}, {"position", "{-1.5,2}"}})},
                            {"third", dict({{"size", "{7,8}"}})}});
    QZLayerPList* layer = load(dict({{"rects", rects}}));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getRectsCount(), 3);
    EXPECT_EQ(layer->getRectKeyByIndex(0), "first");
    EXPECT_EQ(layer->getRectKeyByIndex(1), "second");
    EXPECT_EQ(layer->getRectKeyByIndex(2), "third");
    EXPECT_EQ(layer->getRectIndexByKey("second"), 1);
    ASSERT_NE(layer->getRectByKey("second"), nullptr);
    // Position gives the origin and size the extent, so "{10,20}" and "{30,40}" become (10, 20,
    // 30, 40).
    EXPECT_EQ(*layer->getRectByKey("second"), platform::Rect(10, 20, 30, 40));
    EXPECT_EQ(*layer->getRectByIndex(0), platform::Rect(-1.5f, 2, 0, 0)) << "a missing size stays zero";
    EXPECT_EQ(*layer->getRectByIndex(2), platform::Rect(0, 0, 7, 8)) << "a missing position stays zero";
    // Both lookups must return the same pointer, so they read one stored rectangle and not
    // separate copies.
    EXPECT_EQ(layer->getRectByKey("second"), layer->getRectByIndex(1));
    for (int index : {-1, 3}) {
        EXPECT_EQ(layer->getRectByIndex(index), nullptr);
        EXPECT_EQ(layer->getRectKeyByIndex(index), "");
    }
    EXPECT_EQ(layer->getRectIndexByKey("fourth"), -1);
    EXPECT_EQ(layer->getRectByKey(nullptr), nullptr);
    EXPECT_EQ(layer->getSubNodeCount(), 0) << "rectangles are not entries";

    // Two rectangles on one index: the later one owns the slot, whole.
    layer =
        load(dict({{"rects", dict({{"x", dict({{"index", "0"}, {"position", "{1,1}"}, {"size", "{1,1}"}})},
                                   {"y", dict({{"index", "0"}, {"size", "{2,2}"}})}})}}));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRectKeyByIndex(0), "y");
    // "y" gives no position, so its origin is zero. Had the two been merged, the (1,1) of "x"
    // would still show here.
    EXPECT_EQ(*layer->getRectByIndex(0), platform::Rect(0, 0, 2, 2));
    EXPECT_EQ(layer->getRectKeyByIndex(1), "");
    // As with entries, the key that lost the shared slot is gone from the table.
    EXPECT_EQ(layer->getRectIndexByKey("x"), -1);
}

TEST_F(PListTableTest, SpriteLayoutKeepsTheSameTable) {
    // The root's own "filename" gives the sprite its picture, next to the same entry and rectangle
    // sections that a layer reads.
    ValueDict root = dict({{"filename", "p.png"},
                           {"subSprite", dict({{"a", entry("1")}, {"b", entry("0")}})},
                           {"rects", dict({{"r", dict({{"size", "{1,2}"}})}})}});
    QZSpritePList* sprite = QZSpritePList::create(writeLayout("sprite.plist", root), false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSubKeyByIndex(0), "b");
    EXPECT_EQ(sprite->getSubSpriteByKey("a")->getTag(), 1);
    // The entries are children of the sprite itself, with no layer in between.
    EXPECT_EQ(sprite->getSubSpriteByKey("a")->getParent(), sprite);
    EXPECT_EQ(*sprite->getRectByKey("r"), platform::Rect(0, 0, 1, 2));

    // Loading again replaces the entries instead of doubling them.
    ASSERT_TRUE(sprite->initFromPListFile("sprite.plist", false));
    // If the second load kept the old children there would be four here.
    EXPECT_EQ(sprite->getChildrenCount(), 2u);
    EXPECT_EQ(sprite->getSubNodeCount(), 2);
}

}  // namespace
}  // namespace layouttest
