// Dialog cards on screens of every shape. A card is drawn at the scale its scene
// designed it for where that fits; on a screen whose visible area is narrower or
// shorter it shrinks until the card and whatever pokes out of it (a close button on
// its corner) take at most 92 % of the visible width and height, centred on it.
#pragma once

#include "platform/base/Geometry.h"

namespace platform {
class Node;
}

class ZRFitToVisible {
public:
    static constexpr float kShare = 0.92f;  // of the visible width or height a card may take

    // The card's own rectangle joined with its children's boxes, in the card's units.
    static platform::Rect cardExtent(platform::Node* card);
    // The designed scale, or the smaller one at which the card fits; the designed
    // scale for an empty card.
    static float fitScale(platform::Node* card, float designedScale);
    // Scales the card so and puts it at the centre of the visible area.
    static void fitCentred(platform::Node* card, float designedScale);
};
