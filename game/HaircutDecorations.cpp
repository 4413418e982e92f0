// Placed accessories: where a dropped one lands (a front tuft, the head, the body, a
// back tuft, or nowhere, when it falls away), how it comes on top when picked up, and
// the quick tap that throws it away.
#include <algorithm>
#include <memory>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "layout/QZLayerPList.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/base/Geometry.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZMoveEvent.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Point;
using platform::Rect;

namespace {

// A tap shorter than this on a placed accessory or sticker throws it away.
constexpr int64_t kThrowAwayTapMs = 300;
constexpr int kReparentZOrder = 200;
// Far from every tuft: trying the tufts with it makes each let go of the accessory.
const Point kNowhere(-1000, -1000);

Point worldPositionOf(Node* node) {
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The node's bounding box carried from its parent's space into `space`.
Rect boxIn(Node* node, Node* space) {
    Rect box = node->boundingBox();
    if (Node* parent = node->getParent()) box = parent->nodeToWorldTransform().applyToRect(box);
    return space->worldToNodeTransform().applyToRect(box);
}

// Into `layer`, alive between the two parents, keeping its scheduled following.
void moveInto(Node* node, Node* layer) {
    if (node->getParent() == layer) return;
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    layer->addChild(node, kReparentZOrder);
    node->release();
}

// A tuft keeps the riders it lists and throws them away with it when it is cut or
// shaved, so an accessory must be listed by the one tuft it sits on, or by none.
void releaseFromOtherTufts(const std::vector<Hair*>& hairs, Topper* accessory, Hair* keeper) {
    for (Hair* hair : hairs) {
        if (hair == keeper) continue;
        const auto& riders = hair->getRiders();
        if (std::find(riders.begin(), riders.end(), accessory) == riders.end()) continue;
        hair->checkTopperInHair(accessory, kNowhere);  // drops it and clears the owner
    }
    accessory->setOwnerHair(keeper);
}

}  // namespace

void Haircut::setTopperNewZOrder(Topper* accessory) {
    if (!accessory) return;
    ++topperZOrder;
    if (Node* parent = accessory->getParent())
        parent->reorderChild(accessory, topperZOrder);
    else
        accessory->setZOrder(topperZOrder);
    accessory->setNewTouchPriority(-topperZOrder);
}

bool Haircut::checkTopperInHair(Topper* accessory, bool topHairs, const Point& worldPoint) {
    if (!accessory || accessory->isOnlyBindHead()) return false;
    for (Hair* hair : hairs) {
        if (hair->isTopHair() != topHairs) continue;
        if (!hair->checkTopperInHair(accessory, worldPoint)) continue;
        releaseFromOtherTufts(hairs, accessory, hair);
        setTopperNewZOrder(accessory);
        return true;
    }
    return false;
}

bool Haircut::checkTopper(Node* keep, Topper* accessory, bool initial) {
    if (!accessory || !hairInfo) return false;
    Point world = worldPositionOf(accessory);
    const unsigned onSound = initial ? 0 : QZUtils::playEffect("decorate_on");

    auto fallAway = [&]() {
        releaseFromOtherTufts(hairs, accessory, nullptr);
        // Nothing may pick it up again while it falls.
        accessory->setEnabled(false, false);
        accessory->removeMe(true, -1, 0);
        if (!initial) {
            QZUtils::stopEffect(onSound);
            QZUtils::stopEffect(effectSoundId);
            QZUtils::playEffect("decorate_trash");
        }
        return false;
    };

    if (!keep) {
        checkTopperInHair(accessory, true, kNowhere);
        checkTopperInHair(accessory, false, kNowhere);
        return fallAway();
    }

    if (checkTopperInHair(accessory, true, world)) return true;

    // The head: the hair rectangle, only its upper half for a head-only accessory.
    if (hairInfo->hairRect && frontRiderLayer) {
        Rect head = *hairInfo->hairRect;
        if (accessory->isOnlyBindHead()) {
            head.size.height /= 2;
            head.origin.y += head.size.height;
        }
        if (head.intersectsRect(boxIn(accessory, frontRiderLayer))) {
            moveInto(accessory, frontRiderLayer);
            releaseFromOtherTufts(hairs, accessory, nullptr);
            setTopperNewZOrder(accessory);
            accessory->setPosition(frontRiderLayer->convertToNodeSpace(world));
            return true;
        }
    }

    // The body: any rectangle of the body layout, in the body layer's space.
    if (!accessory->isOnlyBindHead() && bodyLayer && bodyLayout) {
        const Rect box = boxIn(accessory, bodyLayer);
        for (int i = 0; i < bodyLayout->getRectsCount(); ++i) {
            const Rect* rect = bodyLayout->getRectByIndex(i);
            if (!rect || !rect->intersectsRect(box)) continue;
            moveInto(accessory, bodyLayer);
            releaseFromOtherTufts(hairs, accessory, nullptr);
            setTopperNewZOrder(accessory);
            accessory->setPosition(bodyLayer->convertToNodeSpace(world));
            return true;
        }
    }

    if (checkTopperInHair(accessory, false, world)) return true;
    return fallAway();
}

void Haircut::scheduleCheckTopper(Topper* accessory) {
    if (!accessory) return;
    // Kept alive until the check has run (or the action is dropped with the scene).
    accessory->retain();
    std::shared_ptr<Topper> kept(accessory, [](Topper* t) { t->release(); });
    runAction(platform::CallFunc::create([this, kept]() { onCheckTopper(this, kept.get()); }));
}

void Haircut::onCheckTopper(Node* /*node*/, void* data) {
    auto* accessory = static_cast<Topper*>(data);
    // Gone meanwhile (it fell off with its tuft): nothing to place.
    if (!accessory || !accessory->getParent()) return;
    if (checkTopper(this, accessory, false)) playRandomAnimationGood();
}

void Haircut::onTopperTouchAble(Node* accessory, void* /*touch*/) {
    setTopperNewZOrder(dynamic_cast<Topper*>(accessory));
}

void Haircut::onTopperTouchEnded(Node* node, void* data) {
    auto* accessory = dynamic_cast<Topper*>(node);
    auto* event = static_cast<QZMoveEvent*>(data);
    if (!accessory) return;
    if (accessory->isMaybeClick() && event && event->duration < kThrowAwayTapMs) {
        checkTopper(nullptr, accessory, false);
        return;
    }
    scheduleCheckTopper(accessory);
}
