// The face: stickers that rest hidden and are painted into one texture clipped by the
// face mask, picked up and dropped again or thrown away; and the face canvas, whose
// painting is shown clipped the same way.
#include <algorithm>
#include <set>

#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "paint/QZCanvas.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/render/GLContextRestore.h"
#include "platform/render/nodes/RenderTexture.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZMoveEvent.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Point;

namespace {

constexpr int64_t kThrowAwayTapMs = 300;
constexpr float kLift = 50;
constexpr float kLiftTime = 0.1f;
constexpr float kFallDistance = 800;
constexpr float kFallTime = 0.5f;

// Draws a node that normally stays hidden into the texture that is open.
void drawHidden(platform::RenderTexture* texture, Node* node) {
    node->setVisible(true);
    texture->renderNode(node);
    node->setVisible(false);
}

}  // namespace

void Haircut::redrawFacePaster(QZSprite* except) {
    if (!pasterTexture) return;
    pasterTexture->beginWithClear(0, 0, 0, 0);
    for (QZSprite* sticker : facePasters) {
        if (sticker != except) drawHidden(pasterTexture, sticker);
    }
    // The mask keeps what was drawn only where the face is.
    if (facePasterMask) drawHidden(pasterTexture, facePasterMask);
    pasterTexture->end();
}

bool Haircut::checkFacePaster(QZSprite* sticker, bool throwAway) {
    if (!sticker) return false;
    if (!throwAway && hairInfo && hairInfo->faceRect &&
        hairInfo->faceRect->intersectsRect(sticker->boundingBox())) {
        QZUtils::playEffect("decorate_on");
        playRandomAnimationGood();
        return true;
    }
    auto found = std::find(facePasters.begin(), facePasters.end(), sticker);
    if (found != facePasters.end()) facePasters.erase(found);
    sticker->stopAllActions();
    sticker->setVisible(true);
    // Nothing may pick it up again while it falls.
    sticker->setEnabled(false, false);
    sticker->runAction(platform::Sequence::create(
        {platform::Spawn::create(
             {platform::EaseSineIn::create(platform::MoveBy::create(kFallTime, Point(0, -kFallDistance))),
              platform::FadeOut::create(kFallTime)}),
         QZActionRemove::create()}));
    QZUtils::stopEffect(effectSoundId);
    QZUtils::playEffect("decorate_trash");
    return false;
}

void Haircut::onFacePasterSpriteTouchAble(Node* node, void* /*touch*/) {
    auto* sticker = dynamic_cast<QZSprite*>(node);
    if (!sticker) return;
    redrawFacePaster(sticker);  // the face without it while it is held
    sticker->setVisible(true);
    sticker->runAction(platform::MoveBy::create(kLiftTime, Point(0, kLift)));
    ++pasterZOrder;
    if (Node* parent = sticker->getParent()) parent->reorderChild(sticker, pasterZOrder);
    sticker->setNewTouchPriority(-pasterZOrder);
    // Drawn last from now on.
    auto found = std::find(facePasters.begin(), facePasters.end(), sticker);
    if (found != facePasters.end()) {
        facePasters.erase(found);
        facePasters.push_back(sticker);
    }
}

void Haircut::onFacePasterSpriteTouchEnded(Node* node, void* data) {
    auto* sticker = dynamic_cast<QZSprite*>(node);
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!sticker) return;
    sticker->setVisible(false);
    const bool throwAway = sticker->isMaybeClick() && event && event->duration < kThrowAwayTapMs;
    checkFacePaster(sticker, throwAway);
    redrawFacePaster(nullptr);
}

namespace {
// Salons alive, for the repaint after a lost GL context. Rendering thread only.
std::set<Haircut*>& liveSalons() {
    static auto* salons = new std::set<Haircut*>();
    return *salons;
}
void repaintLiveSalons() {
    for (Haircut* salon : liveSalons())
        salon->repaintAfterContextLoss();
}
}  // namespace

void Haircut::watchForContextLoss(bool alive) {
    if (!alive) {
        liveSalons().erase(this);
        return;
    }
    liveSalons().insert(this);
    platform::addGLRestoreHook(&repaintLiveSalons);
}

void Haircut::repaintAfterContextLoss() {
    if (pasterTexture && facePasterMask) redrawFacePaster(nullptr);
}

void Haircut::onFaceCanvasDraw(Node* /*node*/, void* /*data*/) {
    if (!faceTexture) return;
    faceTexture->beginWithClear(0, 0, 0, 0);
    if (faceCanvas) drawHidden(faceTexture, faceCanvas);
    if (facePasterMask) drawHidden(faceTexture, facePasterMask);
    faceTexture->end();
}
