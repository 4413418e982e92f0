// Node geometry against values worked out by hand: anchor honoured or ignored,
// clockwise rotation about the anchor, scales, nested parents and the inverse
// conversions (touch to node space included).
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

class NodeTransformTest : public ::testing::Test {
protected:
    void TearDown() override {
        pool_.drain();
        Director::resetForTests();
    }
    AutoreleasePool pool_;
};

// Compares with a tolerance because sines and cosines in floating point do not give exact whole
// numbers. The text names the failing case.
void expectNear(const Point& actual, const Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A node setup with one point in the node's own space and the place where it must land in the
// parent's space.
struct TransformCase {
    const char* name;
    std::function<void(Node*)> setup;
    Point local;
    Point expectedInParent;
};

// The expected values follow one rule: take the local point minus the anchor in points (anchor
// fraction times content size), scale it, turn it clockwise, then add the position. When the
// anchor is ignored for positioning, the anchor in points is added back at the end.
TEST_F(NodeTransformTest, NodeToParentMatchesHandComputedPoints) {
    const TransformCase cases[] = {
        {"anchor centre, bottom-left corner",
         [](Node* n) {
             // The anchor is at (50, 25), so the corner lies (-50, -25) from it: 200 - 50 = 150
             // and 300 - 25 = 275.
             n->setContentSize(Size(100, 50));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             n->setPosition(200, 300);
         },
         Point(0, 0), Point(150, 275)},
        {"anchor centre, top-right corner",
         [](Node* n) {
             // The opposite corner is (50, 25) from the anchor, which gives (250, 325).
             n->setContentSize(Size(100, 50));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             n->setPosition(200, 300);
         },
         Point(100, 50), Point(250, 325)},
        {"anchor ignored: position names the corner",
         [](Node* n) {
             n->setContentSize(Size(100, 50));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             // Adding the anchor (50, 25) back cancels the offset, so the corner sits on the
             // position itself.
             n->ignoreAnchorPointForPosition(true);
             n->setPosition(200, 300);
         },
         Point(0, 0), Point(200, 300)},
        {"anchor ignored, scaled: still pivots on the anchor",
         [](Node* n) {
             n->setContentSize(Size(100, 50));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             n->ignoreAnchorPointForPosition(true);
             // The pivot is at (200 + 50, 300 + 25) = (250, 325). The corner's offset (-50, -25)
             // doubles to (-100, -50), which gives (150, 275) and not the position.
             n->setScale(2);
             n->setPosition(200, 300);
         },
         Point(0, 0), Point(150, 275)},
        {"90 degrees is clockwise: +x turns to -y",
         [](Node* n) {
             n->setPosition(10, 20);
             // A quarter turn clockwise takes (x, y) to (y, -x), so (1, 0) becomes (0, -1) and
             // lands at (10, 19).
             n->setRotation(90);
         },
         Point(1, 0), Point(10, 19)},
        {"90 degrees clockwise: +y turns to +x",
         [](Node* n) {
             n->setPosition(10, 20);
             n->setRotation(90);
         },
         Point(0, 1), Point(11, 20)},
        {"rotation pivots on the anchor",
         [](Node* n) {
             n->setContentSize(Size(100, 50));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             n->setPosition(200, 300);
             // The point is (50, 0) from the anchor and turns to (0, -50), which gives (200, 250).
             n->setRotation(90);
         },
         Point(100, 25), Point(200, 250)},
        {"anchor stays put under rotation",
         [](Node* n) {
             n->setContentSize(Size(100, 50));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             n->setPosition(200, 300);
             // The local point is the anchor itself, so its offset is zero and the angle makes no
             // difference.
             n->setRotation(37);
         },
         Point(50, 25), Point(200, 300)},
        {"separate x and y scales about the anchor",
         [](Node* n) {
             n->setContentSize(Size(10, 10));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             // The offset (5, 5) from the anchor becomes (10, 15). No position is set, so that is
             // also the result.
             n->setScaleX(2);
             n->setScaleY(3);
         },
         Point(10, 10), Point(10, 15)},
        {"negative scale mirrors",
         [](Node* n) {
             n->setContentSize(Size(10, 10));
             n->setAnchorPoint(Point(0.5f, 0.5f));
             n->setPosition(100, 100);
             // Only x changes sign: the offset (-5, -5) becomes (5, -5), which gives (105, 95).
             n->setScaleX(-1);
         },
         Point(0, 0), Point(105, 95)},
        {"180 degrees",
         [](Node* n) {
             n->setPosition(50, 50);
             // Half a turn negates both coordinates: (10, 5) becomes (-10, -5), which gives (40,
             // 45).
             n->setRotation(180);
         },
         Point(10, 5), Point(40, 45)},
    };
    for (const TransformCase& c : cases) {
        // A new node for each case, so no setting carries over from the one before.
        Node* node = Node::create();
        c.setup(node);
        expectNear(node->nodeToParentTransform().apply(c.local), c.expectedInParent, c.name);
        // And back again.
        expectNear(node->parentToNodeTransform().apply(c.expectedInParent), c.local, c.name);
    }
}

// Each conversion makes the node work out its transform, so a setter that failed to mark it stale
// would show up in the next check as the old result.
TEST_F(NodeTransformTest, SettersInvalidateTheCachedTransform) {
    Node* node = Node::create();
    node->setPosition(10, 10);
    expectNear(node->convertToWorldSpace(Point()), Point(10, 10), "first");
    node->setPosition(20, 30);
    expectNear(node->convertToWorldSpace(Point()), Point(20, 30), "moved");
    node->setScale(2);
    // (1, 1) doubles to (2, 2) and is added to (20, 30).
    expectNear(node->convertToWorldSpace(Point(1, 1)), Point(22, 32), "scaled");
    node->setRotation(90);
    // The scale of 2 still applies: (1, 0) becomes (2, 0), turns to (0, -2) and lands at (20, 28).
    expectNear(node->convertToWorldSpace(Point(1, 0)), Point(20, 28), "rotated");
    node->setContentSize(Size(10, 10));
    node->setAnchorPoint(Point(1, 1));
    // The local point is now the anchor, so it falls on the position whatever the scale and
    // rotation.
    expectNear(node->convertToWorldSpace(Point(10, 10)), Point(20, 30), "anchored");
}

TEST_F(NodeTransformTest, NestedScalesAndRotationsCompose) {
    Node* root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setScale(0.5f);
    Node* grandchild = Node::create();
    grandchild->setPosition(4, 4);
    root->addChild(child);
    child->addChild(grandchild);

    // child: (4,4) -> (12,12); root: -> (124,124)
    expectNear(grandchild->convertToWorldSpace(Point()), Point(124, 124), "grandchild origin");
    expectNear(grandchild->convertToNodeSpace(Point(124, 124)), Point(), "back to the grandchild");
    // One world point is one grandchild point (2 x 0.5 = 1).
    expectNear(grandchild->convertToNodeSpace(Point(125, 124)), Point(1, 0), "unit scale overall");

    // Only the root changes here. The grandchild's world position must follow even though neither
    // it nor its parent was touched.
    root->setRotation(90);
    // root maps (12,12) to (100 + 24, 100 - 24).
    expectNear(grandchild->convertToWorldSpace(Point()), Point(124, 76), "rotated parent");
    expectNear(grandchild->convertToNodeSpace(Point(124, 76)), Point(), "rotated parent, inverse");
}

// The AR variants measure from the anchor instead of the bottom-left corner. The node's anchor is
// at (50 + 100, 60 + 100) = (150, 160) in the world, and its corner is (20, 10) below and left of
// that, at (130, 150), where the touch is placed.
TEST_F(NodeTransformTest, AnchorRelativeConversionsAndTouches) {
    Node* parent = Node::create();
    parent->setPosition(50, 60);
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 100);
    parent->addChild(node);

    // World (150, 160) is the anchor: (20, 10) from the corner, (0, 0) from the anchor.
    expectNear(node->convertToNodeSpace(Point(150, 160)), Point(20, 10), "node space");
    expectNear(node->convertToNodeSpaceAR(Point(150, 160)), Point(0, 0), "node space AR");
    expectNear(node->convertToWorldSpaceAR(Point(5, 5)), Point(155, 165), "world from AR");

    Touch* touch = Touch::create(1, Point(130, 150));
    expectNear(node->convertTouchToNodeSpace(touch), Point(0, 0), "touch at the corner");
    expectNear(node->convertTouchToNodeSpaceAR(touch), Point(-20, -10), "touch from the anchor");
}

TEST_F(NodeTransformTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(200, 300);
    EXPECT_EQ(node->boundingBox(), Rect(150, 275, 100, 50));

    // The box turns about its centre (200, 300), so 100 x 50 becomes 50 x 100 and the corner moves
    // to (200 - 25, 300 - 50) = (175, 250).
    node->setRotation(90);
    Rect box = node->boundingBox();
    EXPECT_NEAR(box.origin.x, 175, 1e-3f);
    EXPECT_NEAR(box.origin.y, 250, 1e-3f);
    EXPECT_NEAR(box.size.width, 50, 1e-3f);
    EXPECT_NEAR(box.size.height, 100, 1e-3f);

    node->setRotation(0);
    // Doubled about the same centre: 200 x 100 with its corner at (200 - 100, 300 - 50).
    node->setScale(2);
    EXPECT_EQ(node->boundingBox(), Rect(100, 250, 200, 100));
}

// A zero scale flattens the node to a point, so its transform has no true inverse and a plain
// division by the determinant would give infinity or NaN. Only a finite answer is required, not a
// particular one.
TEST_F(NodeTransformTest, ZeroScaleDoesNotPoisonTheInverse) {
    Node* node = Node::create();
    node->setPosition(10, 10);
    node->setScale(0);
    Point p = node->convertToNodeSpace(Point(20, 20));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
