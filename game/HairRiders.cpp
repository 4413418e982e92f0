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

bool Hair::checkTopperInHair(HairRider* topper, const platform::Point& worldPoint) {
    if (!topper || !topper->riderNode()) return false;
    platform::Point local = convertToNodeSpace(worldPoint);
    const platform::Size& size = getContentSize();
    if (!platform::Rect(0, 0, size.width, size.height).containsPoint(local)) {
        removeRider(topper);
        topper->setOwnerHair(nullptr);
        return false;
    }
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
        HairRider* rider = riders_[i];
        if (!all && !(rider->getPositionInHair().x > x)) continue;
        riders_.erase(riders_.begin() + static_cast<std::ptrdiff_t>(i));
        if (rider->isBubble() && bubbleCount_ > 0) --bubbleCount_;
        rider->removeMe(true, -1, 0);
        rider->riderNode()->release();
    }
}

void Hair::removeHairWater() {
    removeChildByTag(kTagWaterDrops, true);
}
