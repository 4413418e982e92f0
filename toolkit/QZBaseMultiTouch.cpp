// Two fingers: while the first finger holds the node, a second one pinches it
// (scale follows the change of distance between the fingers) and twists it
// (rotation follows the change of the angle from the first finger to the second).
#include <cmath>

#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Node.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Node;
using platform::Point;
using platform::Touch;
using platform::TouchSet;

namespace {

// 180/π as the single-precision constant, so the angles match the float arithmetic.
constexpr double kDegreesPerRadian = 57.295780181884766;

// The magnitude is clamped into [minScale, maxScale]; the sign is the one the node
// had, so a mirrored node stays mirrored whatever one move's factor comes to.
float clampScale(float current, float proposed, float minScale, float maxScale) {
    float magnitude = std::fabs(proposed);
    if (magnitude < minScale)
        magnitude = minScale;
    else if (magnitude > maxScale)
        magnitude = maxScale;
    return std::signbit(current) ? -magnitude : magnitude;
}

Touch* otherFinger(const TouchSet& touches, int firstId) {
    for (Touch* t : touches)
        if (t && t->getID() != firstId) return t;
    return nullptr;
}

}  // namespace

void QZBase::touchesBegan(const TouchSet& touches) {
    if (!isTouching || !(multiTouchScale || multiTouchRotate)) return;
    if (!otherFinger(touches, touchId)) return;
    multiTouching = true;
    multiTouchHappened = true;
    maybeClick = false;
}

void QZBase::touchesMoved(const TouchSet& touches) {
    if (!isTouching || !multiTouching) return;
    Node* node = nodeInstance();
    Touch* second = otherFinger(touches, touchId);
    if (!node || !second) return;

    const Point l = second->getLocation();
    const double dx = static_cast<double>(l.x) - lastLocation.x;
    const double dy = static_cast<double>(l.y) - lastLocation.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (multiTouchLastDistance == 0) {
        multiTouchLastDistance = distance;
        return;
    }

    if (multiTouchScale) {
        const float width = platform::Director::getInstance()->getWinSize().width;
        if (width > 0) {
            const double factor = 1 + 2 * (distance - multiTouchLastDistance) / width;
            const float scaleX = node->getScaleX();
            const float scaleY = node->getScaleY();
            const float sx =
                clampScale(scaleX, static_cast<float>(scaleX * factor), pinchMinScale, pinchMaxScale);
            if (scaleX == scaleY) {
                node->setScale(sx);
            } else {
                const float sy =
                    clampScale(scaleY, static_cast<float>(scaleY * factor), pinchMinScale, pinchMaxScale);
                node->setScaleX(sx);
                node->setScaleY(sy);
            }
        }
    }

    // Two fingers on the same spot have no angle between them.
    if (multiTouchRotate && (dx != 0 || dy != 0)) {
        double a = std::atan(std::fabs(dy) / std::fabs(dx)) * kDegreesPerRadian;
        if (dy > 0 && dx < 0)
            a = 180 - a;
        else if (dy < 0 && dx < 0)
            a = a + 180;
        else if (dy < 0 && dx > 0)
            a = 360 - a;
        if (multiTouchLastAngle != 0) {
            double rotation = node->getRotation() - (a - multiTouchLastAngle);
            if (rotation > 360)
                rotation -= 360;
            else if (rotation < 0)
                rotation += 360;
            node->setRotation(static_cast<float>(rotation));
        }
        multiTouchLastAngle = a;
    }

    multiTouchLastDistance = distance;
}

void QZBase::touchesEnded(const TouchSet& touches) {
    (void)touches;
    multiTouching = false;
    multiTouchLastDistance = 0;
    multiTouchLastAngle = 0;
}

void QZBase::touchesCancelled(const TouchSet& touches) {
    (void)touches;
    qzLog("touchesCancelled", "touches cancelled");
    resetVariable();
}
