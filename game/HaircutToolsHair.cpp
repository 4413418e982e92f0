// The tools that work the tufts under the finger: combing and towelling, the three
// blades with the scissors line, regrowing, curling, straightening and shampoo. Each
// runs the tuft operation on every tuft in list order; a stroke that changed any tuft
// sounds (at most once per the tool's least gap) and its first success may make the
// pet react.
#include "game/Hair.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZMoveEvent.h"
#include "toolkit/QZUtils.h"

using platform::Point;

namespace {

constexpr float kCombStep = 20;      // the comb acts once the finger went this far
constexpr int64_t kTrailGapMs = 10;  // least time between two points of the scissors line
constexpr size_t kMostTrailPoints = 15;

// Reaction indices of the pet's table.
constexpr int kReactSurprise = 2;
constexpr int kReactVeryHappy = 3;
constexpr int kReactWell = 4;
constexpr int kReactSmile = 5;

}  // namespace

bool Haircut::playEffect(const char* name, int64_t gap) {
    const int64_t now = QZUtils::millisecond();
    if (now - lastEffectTime <= gap) return false;
    effectSoundId = QZUtils::playEffect(name, false);
    lastEffectTime = now;
    return true;
}

void Haircut::beginCombHair(platform::Touch* touch) {
    if (frontHairLayer) combPoint = frontHairLayer->convertTouchToNodeSpace(touch);
    beginNewEffect();
    for (Hair* hair : hairs)
        hair->beginCombHair(touch);
}

void Haircut::combHair(QZMoveEvent* event) {
    if (!event || !event->touch || !frontHairLayer) return;
    const Point p = frontHairLayer->convertTouchToNodeSpace(event->touch);
    if (p.distance(combPoint) < kCombStep) return;
    const float angle = 360 - QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&p, &combPoint));
    const int direction = static_cast<int>(p.x - combPoint.x) > 0 ? 1 : 2;
    bool acted = false;
    for (Hair* hair : hairs)
        if (hair->combHair(event->touch, angle, direction, selectedTool)) acted = true;
    if (acted) {
        const bool towel = selectedTool == kToolTowel;
        if (lastEffectTime == 0) changeAnimation(towel ? kReactWell : kReactSmile, true);
        playEffect(towel ? "towel" : "comb", 1200);
    }
    combPoint = p;
}

void Haircut::hairCut(platform::Touch* touch) {
    for (Hair* hair : hairs)
        hair->hairCut(touch, selectedTool);
    if (selectedTool != kToolScissors || !cutLineCanvas) return;
    const int64_t now = QZUtils::millisecond();
    if (now - lastTrailTime <= kTrailGapMs) return;
    lastTrailTime = now;
    cutTrail.push_back(cutLineCanvas->convertTouchToNodeSpace(touch));
    if (cutTrail.size() > kMostTrailPoints) cutTrail.erase(cutTrail.begin());
    if (cutTrail.size() < 2) return;
    cutLineCanvas->beginDrawWithClear(0, 0, 0, 0);
    for (size_t i = 1; i < cutTrail.size(); ++i)
        cutLineCanvas->drawLine(cutTrail[i - 1], cutTrail[i]);
    cutLineCanvas->endDraw();
    cutLineCanvas->setVisible(true);
    cutLineShown = true;
}

void Haircut::endHairCut() {
    bool cut = false;
    for (Hair* hair : hairs)
        if (hair->endHairCut(selectedTool)) cut = true;
    if (!cut) return;
    switch (selectedTool) {
        case kToolScissors:
            playEffect("forfex", 1000);
            break;
        case kToolClipper:
            playEffect("clipper", 1000);
            break;
        case kToolRazor:
            if (lastEffectTime == 0) changeAnimation(kReactSurprise, true);
            playEffect("razor", 1500);
            break;
        default:
            break;
    }
}

void Haircut::clearCutLine() {
    if (cutLineCanvas) {
        cutLineCanvas->clear(0, 0, 0, 0);
        cutLineCanvas->setVisible(false);  // an empty window-sized picture still costs a draw call
    }
    cutLineShown = false;
    cutTrail.clear();
}

void Haircut::hairGrow(platform::Touch* touch) {
    if (!frontHairLayer) return;
    const Point p = frontHairLayer->convertTouchToNodeSpace(touch);
    bool acted = false;
    for (Hair* hair : hairs)
        if (hair->hairGrow(p)) acted = true;
    if (!acted) return;
    if (lastEffectTime == 0) changeAnimation(kReactSmile, true);
    playEffect("hair_restorer", 2200);
}

void Haircut::curlyHair(platform::Touch* touch) {
    bool acted = false;
    for (Hair* hair : hairs)
        if (hair->curlyHair(touch, selectedTool)) acted = true;
    if (!acted) return;
    if (lastEffectTime == 0) changeAnimation(kReactVeryHappy, true);
    if (selectedTool == kToolPerm)
        playEffect("perm", 4200);
    else
        playEffect("curlers", 5200);
}

void Haircut::straightHair(platform::Touch* touch) {
    bool acted = false;
    for (Hair* hair : hairs)
        if (hair->straightHair(touch)) acted = true;
    if (!acted) return;
    if (lastEffectTime == 0) changeAnimation(kReactSmile, true);
    playEffect("hair_straightener", 2500);
}

void Haircut::addBubble(platform::Touch* touch) {
    bool acted = false;
    for (Hair* hair : hairs)
        if (hair->addBubble(touch)) acted = true;
    if (!acted) return;
    if (lastEffectTime == 0) changeAnimation(kReactWell, true);
    playEffect("shampoo", 7200);
}
