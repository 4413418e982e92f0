// Regrowing a tuft: while the finger stays on or near it the tuft grows back to its
// longest length; half a second after the finger has left, the growing stops.
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

constexpr float kNearMargin = 5;
constexpr float kSecondsPerScale = 1.5f;
constexpr float kStopDelay = 0.5f;

}  // namespace

bool Hair::hairGrow(const Point& point) {
    Rect near = boundingBox();
    near.origin = near.origin - Point(kNearMargin, kNearMargin);
    near.size.width += 2 * kNearMargin;
    near.size.height += 2 * kNearMargin;
    if (!near.containsPoint(point)) {
        // One delayed stop at a time, counted from when the finger first left: a
        // finger coming back cancels it, so no older stop is left to end the growing.
        if (!getActionByTag(kTagGrowEnd)) {
            Action* stop = Sequence::create(
                {DelayTime::create(kStopDelay), CallFunc::create([this] { endHairGrow(); })});
            stop->setTag(kTagGrowEnd);
            runAction(stop);
        }
        return false;
    }
    stopActionByTag(kTagGrowEnd);
    if (getActionByTag(kTagGrowing)) return true;

    if (!isHairNormalMode()) {
        const bool bare = rootMode_ || noneMode_;
        restoreNormalHairStatus();
        setScaleX(hairInfo_->minScale);
        if (bare) {
            // A tuft growing from the skin points away from the middle of the hair.
            if (hairInfo_->hairRect) {
                const Point centre(hairInfo_->hairRect->getMidX(), hairInfo_->hairRect->getMidY());
                const Point place = getPosition();
                setRotation(360 - QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&place, &centre)));
            }
            setColor(Color3B(255, 255, 255));
        }
    }
    const float duration = (hairInfo_->maxScale - getScaleX()) * kSecondsPerScale;
    if (duration > 0) {
        Action* grow = ScaleTo::create(duration, hairInfo_->maxScale, getScaleY());
        grow->setTag(kTagGrowing);
        runAction(grow);
    }
    return true;
}

void Hair::endHairGrow() {
    stopActionByTag(kTagGrowing);
}
