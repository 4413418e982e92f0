/*
 * Checks the QZUtils helpers that work on a node in its tree: world bounding boxes, moving an
 * anchor, and visibility through the ancestors. Nodes are built by a small helper, linked with
 * addChild where a parent matters, and then queried. They come from the autorelease pool, which
 * the fixture drains after each test, so node pointers must not be kept from one test to the next.
 */
#include <gtest/gtest.h>

#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Node.h"
#include "toolkit/QZUtils.h"

namespace {

using platform::Node;
using platform::Point;
using platform::Rect;
using platform::Size;

class NodeHelpers : public ::testing::Test {
protected:
    void TearDown() override {
        platform::AutoreleasePool::current().drain();
        platform::Director::resetForTests();
    }
    // The anchor is left at its default, the lower left corner, so x and y are also the origin of
    // the bounding box.
    Node* box(float x, float y, float w, float h) {
        Node* n = Node::create();
        n->setContentSize(Size(w, h));
        n->setPosition(x, y);
        return n;
    }
};

TEST_F(NodeHelpers, WorldBoxesGoThroughTheParent) {
    Node* parent = box(100, 0, 0, 0);
    parent->setScale(2);
    Node* child = box(10, 10, 20, 10);
    parent->addChild(child);
    // The child's box passes through the parent's scale and position: x is 100 + 10 * 2 = 120, y
    // is 10 * 2 = 20, and the size 20 by 10 doubles to 40 by 20.
    EXPECT_EQ(QZUtils::calculateAABBInWorld(child), Rect(120, 20, 40, 20));
    Node* alone = box(1, 2, 3, 4);
    EXPECT_EQ(QZUtils::calculateAABBInWorld(alone), Rect(1, 2, 3, 4)) << "no parent: the plain box";

    Rect r(0, 0, 1, 1);
    EXPECT_EQ(QZUtils::combineAABBInWorld(r, alone), Rect(0, 0, 4, 6));
    EXPECT_EQ(QZUtils::combineAABBInWorld(alone, static_cast<Node*>(nullptr)), Rect(1, 2, 3, 4));
    // The union runs from (1, 2) to the child's far corner (160, 40), hence 159 by 38. The null
    // node adds nothing to it.
    EXPECT_EQ(QZUtils::combineAABBInWorld(alone, child, static_cast<Node*>(nullptr)), Rect(1, 2, 159, 38));
}

TEST_F(NodeHelpers, AnchorChangeKeepsTheNodeInPlace) {
    Node* n = box(50, 50, 100, 40);
    n->setScaleX(2);
    n->setAnchorPoint(Point(0.5f, 0.5f));
    Rect before = n->getBoundingBox();
    QZUtils::setNodeAnchorPoint(n, Point(0, 1));
    EXPECT_EQ(n->getAnchorPoint(), Point(0, 1));
    // The position moves by the anchor change times the scaled size: x is 50 - 0.5 * 100 * 2 = -50
    // and y is 50 + 0.5 * 40 = 70. Leaving out the scale would shift the node by 50 on x.
    EXPECT_EQ(n->getPosition(), Point(-50, 70));
    EXPECT_EQ(n->getBoundingBox(), before);
}

TEST_F(NodeHelpers, VisibleOnlyWhenEveryAncestorIs) {
    Node* root = box(0, 0, 0, 0);
    Node* mid = box(0, 0, 0, 0);
    Node* leaf = box(0, 0, 0, 0);
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(QZUtils::isVisibleInParent(leaf));
    // Only the root is hidden; the leaf's own flag stays set, so the answer has to come from
    // walking up past mid. A null node counts as not visible.
    root->setVisible(false);
    EXPECT_FALSE(QZUtils::isVisibleInParent(leaf));
    EXPECT_FALSE(QZUtils::isVisibleInParent(nullptr));
}

}  // namespace
