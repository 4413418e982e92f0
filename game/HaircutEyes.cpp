// The pupils look towards a finger on the pet, up to a pet-dependent reach, and
// come back to rest when it lifts.
#include <algorithm>

#include "game/HairModel.h"
#include "game/Haircut.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZSprite.h"

float Haircut::getEyeFactor() const {
    return g_modelNo == 3 ? 0.10f : 0.15f;
}

void Haircut::onTouchMovingEye(platform::Touch* touch) {
    if (!touch || !eyeWhite) return;
    const float reach = eyeWhite->getContentSize().height * getEyeFactor();
    for (QZSprite* pupil : eyes) {
        // The pupils live in the back rider layer, so the finger is read in their own
        // parent's space (the back layout's space when the two coincide).
        platform::Node* parent = pupil->getParent();
        if (!parent) continue;
        const platform::Point p = parent->convertTouchToNodeSpace(touch);
        const platform::Point c = pupil->getSavedPosition();
        const float d = p.distance(c);
        if (d <= 0) {
            pupil->setPosition(c);
            continue;
        }
        const float travel = std::min(d, kEyeReach) / kEyeReach * reach;
        pupil->setPosition(c + (p - c) * (travel / d));
    }
}

void Haircut::onTouchMovingEyeEnd() {
    for (QZSprite* pupil : eyes)
        pupil->restoreSavedPosition(kEyeReturnTime);
}
