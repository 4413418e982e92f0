// Node helpers: world boxes, anchors that keep the node in place, visibility up the tree.
#include <cstdarg>

#include "platform/scene/Node.h"
#include "toolkit/QZUtils.h"

platform::Rect QZUtils::calculateAABBInWorld(platform::Node* node) {
    if (!node) return platform::Rect();
    platform::Rect box = node->getBoundingBox();
    platform::Node* parent = node->getParent();
    // A bounding box is in the parent's coordinates, hence the parent's transform and not the
    // node's own. A node without a parent has its box returned as it is.
    return parent ? parent->nodeToWorldTransform().applyToRect(box) : box;
}

// The union is returned and rect itself stays unchanged; a null node adds nothing.
platform::Rect QZUtils::combineAABBInWorld(platform::Rect& rect, platform::Node* node) {
    if (!node) return rect;
    return rect.unionWithRect(calculateAABBInWorld(node));
}

// The arguments must end with a null node pointer, which is the only thing that stops the loop. A
// null first node gives an empty rectangle.
platform::Rect QZUtils::combineAABBInWorld(platform::Node* first, ...) {
    if (!first) return platform::Rect();
    platform::Rect box = calculateAABBInWorld(first);
    va_list nodes;
    va_start(nodes, first);
    while (platform::Node* node = va_arg(nodes, platform::Node*))
        box = combineAABBInWorld(box, node);
    va_end(nodes);
    return box;
}

void QZUtils::setNodeAnchorPoint(platform::Node* node, const platform::Point& anchor) {
    if (!node) return;
    const platform::Point old = node->getAnchorPoint();
    const platform::Size& size = node->getContentSize();
    platform::Point position = node->getPosition();
    // Moves the position by the anchor's shift in scaled size, so the node does not jump: going
    // from anchor x 0 to 0.5 with width 100 and scale 2 adds 100 to x. The old anchor has to be
    // read before setAnchorPoint replaces it.
    position.x -= (old.x - anchor.x) * size.width * node->getScaleX();
    position.y -= (old.y - anchor.y) * size.height * node->getScaleY();
    node->setPosition(position);
    node->setAnchorPoint(anchor);
}

// One hidden ancestor is enough for false, and so is a null node.
bool QZUtils::isVisibleInParent(platform::Node* node) {
    for (platform::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}
