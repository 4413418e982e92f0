/*
 * Shrinks a card to the visible area: fitCentred() takes its scale from fitScale(), which measures
 * the card with cardExtent(). Only direct children are measured.
 */
#include "ui/ZRFitToVisible.h"

#include <algorithm>

#include "platform/runtime/Director.h"
#include "platform/scene/Node.h"

using namespace platform;

Rect ZRFitToVisible::cardExtent(Node* card) {
    if (!card) return Rect();
    Rect extent(Point(0, 0), card->getContentSize());
    for (Node* child : card->getChildren())
        if (child) extent = extent.unionWithRect(child->boundingBox());
    return extent;
}

float ZRFitToVisible::fitScale(Node* card, float designedScale) {
    const Size size = cardExtent(card).size;
    if (size.width <= 0 || size.height <= 0) return designedScale;
    const Size visible = Director::getInstance()->getVisibleSize();
    // A 500 × 300 card designed for scale 1 on a 400 × 320 visible area gets min(1, 0.736, 0.981)
    // = 0.736: the width decides.
    return std::min(
        {designedScale, visible.width * kShare / size.width, visible.height * kShare / size.height});
}

void ZRFitToVisible::fitCentred(Node* card, float designedScale) {
    if (!card) return;
    card->setScale(fitScale(card, designedScale));
    // The visible area is the middle of the window only when the crop is even: centre on it.
    const Rect visible = Director::getInstance()->getVisibleRect();
    card->setPosition(visible.getMidX(), visible.getMidY());
}
