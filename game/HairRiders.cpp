// The riders of a tuft: binding accessories to it and letting riders go.
#include <algorithm>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairRider.h"
#include "platform/scene/Node.h"

void Hair::addRider(HairRider* rider) {
    if (std::find(riders_.begin(), riders_.end(), rider) != riders_.end()) return;
    rider->riderNode()->retain();
    riders_.push_back(rider);
}

void Hair::removeRider(HairRider* rider) {
    auto found = std::find(riders_.begin(), riders_.end(), rider);
    if (found == riders_.end()) return;
    riders_.erase(found);
    rider->riderNode()->release();
}

HairRider* Hair::letRiderGo(size_t index) {
    HairRider* rider = riders_[index];
    riders_.erase(riders_.begin() + static_cast<std::ptrdiff_t>(index));
    if (rider->isBubble() && bubbleCount_ > 0) --bubbleCount_;
    if (rider->getOwnerHair() == this) rider->setOwnerHair(nullptr);
    return rider;
}

void Hair::pruneLeavingRiders() {
    for (size_t i = leavingRiders_.size(); i-- > 0;) {
        HairRider* rider = leavingRiders_[i];
        if (rider->riderNode()->getParent() && rider->getOwnerHair() == this) continue;
        leavingRiders_.erase(leavingRiders_.begin() + static_cast<std::ptrdiff_t>(i));
        rider->riderNode()->release();
    }
}

platform::Point Hair::touchInTuft(platform::Touch* touch) const {
    if (!touch) return platform::Point(-1e9f, -1e9f);
    return convertTouchToNodeSpace(touch);
}

bool Hair::isOnTuft(const platform::Point& local) const {
    const platform::Size& size = getContentSize();
    return platform::Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Hair::checkTopperInHair(HairRider* topper, const platform::Point& worldPoint) {
    if (!topper || !topper->riderNode()) return false;
    platform::Point local = convertToNodeSpace(worldPoint);
    if (!isOnTuft(local)) {
        removeRider(topper);
        topper->setOwnerHair(nullptr);
        return false;
    }
    // Taken from another tuft: that one must no longer list it (or cut it off later).
    Hair* previous = topper->getOwnerHair();
    if (previous && previous != this) previous->removeRider(topper);
    platform::Node* node = topper->riderNode();
    platform::Node* layer = topHair_ ? hairInfo_->frontRiderLayer : hairInfo_->backRiderLayer;
    if (layer && node->getParent() != layer) {
        node->retain();  // alive between the two parents
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        layer->addChild(node, 200);
        node->release();
    }
    addRider(topper);
    topper->setOwnerHair(this);
    topper->setPositionInHair(local);
    topper->setRotationInHair(node->getRotation() - getRotation());
    return true;
}

void Hair::checkCutTopper(float x) {
    // −1000 lies before every place a rider can take: it means all of them.
    const bool all = x <= -1000;
    for (size_t i = riders_.size(); i-- > 0;) {
        if (!all && !(riders_[i]->getPositionInHair().x > x)) continue;
        // A rider that has since gone elsewhere (an accessory moved to the head) is
        // only forgotten here; the cut does not throw it away.
        const bool bound = riders_[i]->getOwnerHair() == this;
        HairRider* rider = letRiderGo(i);
        if (bound) rider->removeMe(true, -1, 0);
        rider->riderNode()->release();
    }
}

void Hair::removeHairWater() {
    removeChildByTag(kTagWaterDrops, true);
}
