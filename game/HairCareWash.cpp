// Washing a tuft: shampoo bubbles, the shower that wets it grey and makes it hang
// down, the drier that dries it light again and blows it about, and the water drops
// of a wet tuft.
#include "game/Bubble.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairRider.h"
#include "game/HairWaterParticle.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/scene/Node.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

constexpr int kBubbleOrder = 100;
constexpr int kBubbleScatter = 20;
constexpr float kBubblePopDelay = 0.5f;
constexpr float kBubblePopTime = 0.5f;
constexpr float kSwingTime = 0.1f;
constexpr float kHangingDown = 90;
constexpr int kDarkestGrey = 200;  // 255 is dry

}  // namespace

// ---- shampoo

bool Hair::addBubble(Touch* touch) {
    const Point local = touchInTuft(touch);
    if (!isOnTuft(local) || bubbleCount_ >= kMostBubbles) return false;
    const int64_t now = QZUtils::millisecond();
    const int64_t since = now - lastBubbleTime_;
    // A clock set back (the device's time changed) must not stop the lather until it catches up.
    if (since >= 0 && since < kBubbleIntervalMs) return false;
    Node* layer = topHair_ ? hairInfo_->frontRiderLayer : hairInfo_->backRiderLayer;
    if (!layer) {
        qzLog("Hair::addBubble", "no rider layer");
        return false;
    }
    lastBubbleTime_ = now;
    Bubble* bubble = Bubble::create(this);
    layer->addChild(bubble, kBubbleOrder);
    const float dx = static_cast<float>(kBubbleScatter - QZUtils::randomInt(2 * kBubbleScatter));
    const float dy = static_cast<float>(kBubbleScatter - QZUtils::randomInt(2 * kBubbleScatter));
    bubble->setPositionInHair(local + Point(dx, dy));
    addRider(bubble);
    ++bubbleCount_;
    return true;
}

void Hair::removeAllBubble() {
    pruneLeavingRiders();
    for (size_t i = riders_.size(); i-- > 0;) {
        HairRider* rider = riders_[i];
        if (!rider->isBubble()) continue;
        riders_.erase(riders_.begin() + static_cast<std::ptrdiff_t>(i));
        if (bubbleCount_ > 0) --bubbleCount_;
        // It keeps following while it pops; the list's reference moves to the leaving
        // riders, so the tuft can still unbind it should the tuft go first.
        leavingRiders_.push_back(rider);
        rider->removeMe(false, kBubblePopTime, kBubblePopDelay);
    }
}

// ---- shower

void Hair::showerMoving(const Rect& rect) {
    const bool hit = boundingBox().intersectsRect(rect);
    if (!hit) return;
    if (!getActionByTag(kTagShowerSwing)) {
        Action* swing = Sequence::create(
            {RotateTo::create(kSwingTime, kHangingDown), CallFunc::create([this] { normalHair(); })});
        swing->setTag(kTagShowerSwing);
        runAction(swing);
    }
    changeHairToGrayOneStep();
    for (size_t i = riders_.size(); i-- > 0;) {
        if (!riders_[i]->isBubble()) continue;
        HairRider* bubble = letRiderGo(i);
        bubble->removeMe(true, -1, 0);
        bubble->riderNode()->release();
    }
}

// ---- wet and dry

void Hair::changeHairToGrayOneStep() {
    wet_ = true;
    const int level = getColor().r - 1;
    if (level < kDarkestGrey) return;
    const uint8_t grey = static_cast<uint8_t>(level);
    setColor(Color3B(grey, grey, grey));
    addHairWater();
}

void Hair::addHairWater() {
    if (rootMode_ || noneMode_ || getChildByTag(kTagWaterDrops)) return;
    const int draw = QZUtils::randomInt(100);
    if (draw < 31 || draw > 33) return;  // 3 in 100
    if (HairWaterParticle* water = HairWaterParticle::create()) addChild(water, 0, kTagWaterDrops);
}

void Hair::changeHairToLightOneStep() {
    if (!wet_) return;
    int level = getColor().r + 2;
    if (level > 254) {
        wet_ = false;
        removeHairWater();
        level = 255;
    }
    const uint8_t grey = static_cast<uint8_t>(level);
    setColor(Color3B(grey, grey, grey));
}

void Hair::hairDrier(const Point& point) {
    if (bubbleCount_ > 0) removeAllBubble();
    changeHairToLightOneStep();
    if (rootMode_ || noneMode_) return;
    // Blown away from the drier.
    const Point place = getPosition();
    setRotation(360 - QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&place, &point)));
    setScaleY(QZUtils::randomInt(100) <= 50 ? 1.0f : -1.0f);
}
