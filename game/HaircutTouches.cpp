// Touches on the pet: the touch start, each move and the end of a stroke drive the
// operation of the selected tool on every tuft; the eyes follow the finger.
#include "game/Hair.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZMoveEvent.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Point;

// Runs a stroke on the pet as a start, moves and an end, each switching on selectedTool, so the
// tool must stay the same throughout for the start and end steps to pair up. A tool dragged up out
// of the bar takes the same path: onScrollItemWillMoveTo selects it and then passes its touch on
// to these handlers. Looped sounds and single ones share effectSoundId, which the end of the
// stroke stops.
void Haircut::onModelPlistLayerTouchAble(Node* /*node*/, void* data) {
    auto* touch = static_cast<platform::Touch*>(data);
    if (!touch) return;
    switch (selectedTool) {
        case kToolComb:
        case kToolTowel:
            beginCombHair(touch);
            break;
        case kToolDrier:
            startHairDrier(touch);
            break;
        case kToolScissors:
            // An old point left here would be joined to the new stroke by a line; the zero time
            // lets the first point pass the gap test in hairCut.
            cutTrail.clear();
            lastTrailTime = 0;
            beginNewEffect();
            break;
        // These three leave the hair alone until the first move, unlike the restorer, which
        // already works on a touch that stays put.
        case kToolClipper:
        case kToolRazor:
        case kToolShampoo:
            beginNewEffect();
            break;
        case kToolRestorer:
            beginNewEffect();
            hairGrow(touch);
            if (magicParticles && modelLayer) {
                magicParticles->setPosition(modelLayer->convertTouchToNodeSpace(touch));
                magicParticles->resetSystem();
            }
            break;
        case kToolPerm:
        case kToolCurlers:
            beginNewEffect();
            curlyHair(touch);
            break;
        case kToolStraightener:
            beginNewEffect();
            straightHair(touch);
            break;
        case kToolDye:
            beginDyeHair(touch);
            break;
        default:
            break;
    }
    // While the show scene holds the pet, a drag that starts inside "rect_touch" moves it.
    if (modelLayer && modelLayer->multiTouchScale) {
        const platform::Rect* area = modelLayer->getRectByKey("rect_touch");
        const Point p = modelLayer->convertTouchToNodeSpace(touch);
        // The tag is decided once per stroke, so a drag begun inside the area goes on moving the
        // pet after the finger has left it. A missing area counts as outside.
        modelLayer->setUserTag(area && area->containsPoint(p) ? 1 : -1);
        playRandomAnimation();
    }
}

bool Haircut::onModelPlistLayerWillMoveTo(Node* /*node*/, void* data) {
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!event || !event->touch) return false;
    platform::Touch* touch = event->touch;
    switch (selectedTool) {
        case kToolComb:
        case kToolTowel:
            combHair(event);
            break;
        case kToolDrier:
            // A move just updates the point; the timer set by startHairDrier does the blowing, so
            // a finger held still keeps drying.
            if (frontHairLayer) drierPoint = frontHairLayer->convertTouchToNodeSpace(touch);
            setParticleDrierPosition(touch);
            break;
        case kToolScissors:
        case kToolClipper:
        case kToolRazor:
            // Each move is a full cut: hairCut works on the tufts, then endHairCut learns whether
            // one was cut and plays the sound. The end of the touch therefore has no cutting left
            // to do.
            hairCut(touch);
            endHairCut();
            break;
        case kToolRestorer:
            hairGrow(touch);
            if (magicParticles && modelLayer)
                magicParticles->setPosition(modelLayer->convertTouchToNodeSpace(touch));
            break;
        case kToolPerm:
        case kToolCurlers:
            curlyHair(touch);
            break;
        case kToolStraightener:
            straightHair(touch);
            break;
        case kToolDye:
            dyeHair(touch);
            break;
        case kToolShampoo:
            addBubble(touch);
            break;
        default:
            break;
    }
    onTouchMovingEye(touch);
    // True lets the pet move with the finger, which needs both the show scene's scaling and a
    // start inside the area; the tool has done its work either way.
    return modelLayer && modelLayer->multiTouchScale && modelLayer->getUserTag() == 1;
}

// The event is not read, so a caller may pass null.
void Haircut::onModelPlistLayerTouchEnded(Node* /*node*/, void* /*event*/) {
    switch (selectedTool) {
        case kToolComb:
        case kToolTowel:
            for (Hair* hair : hairs)
                hair->endCombHair();
            break;
        case kToolDrier:
            stopHairDrier();
            break;
        case kToolScissors:
            if (cutLineShown) clearCutLine();
            break;
        case kToolRestorer:
            for (Hair* hair : hairs)
                hair->endHairGrow();
            if (magicParticles) magicParticles->stopSystem();
            break;
        case kToolPerm:
        case kToolCurlers:
            for (Hair* hair : hairs)
                hair->endCurlyHair();
            break;
        case kToolStraightener:
            for (Hair* hair : hairs)
                hair->endStraightHair();
            break;
        case kToolDye:
            endDyeHair();
            break;
        default:
            break;
    }
    onTouchMovingEyeEnd();
    // The drier and the dye have stopped their loops by now; for the other tools this cuts short
    // the last sound at release.
    QZUtils::stopEffect(effectSoundId);
    waitPlayModelAnimation();
}
