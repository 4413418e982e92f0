// A wheel of items set like spokes around its centre. The player turns it with a
// finger; a quick swipe glides on a little, and it stops hard at both ends. Only
// the items in the upper half-turn show. Clicking an item selects it: it slides out
// along its spoke, the wheel turns it to a fixed angle, and a callback reports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Selectors.h"
#include "toolkit/QZLayer.h"

class QZWheelItem;

namespace platform {
class Node;
class Touch;
}  // namespace platform

class QZWheelLayer : public QZLayer {
public:
    static constexpr float kDefaultSelectedOffset = 50;
    static constexpr int kSlideActionTag = 3256;  // an item sliding out or back
    static constexpr int kTurnActionTag = 3257;   // the wheel's own turn
    static constexpr float kSlideOutDuration = 0.3f;
    static constexpr float kSlideBackDuration = 0.2f;
    static constexpr float kSelectTurnDuration = 0.3f;
    static constexpr float kGlideDuration = 0.3f;
    static constexpr float kSettleDuration = 0.2f;
    static constexpr int64_t kSwipeMaxMillis = 299;
    static constexpr float kSwipeMinDistance = 30;
    static constexpr float kGlideFactor = 20;  // degrees per (point / ms) of swipe

    static QZWheelLayer* create();  // autoreleased, or null
    bool init() override;

    // Spoke i is turned to −90 + i × angleStep about the content's centre. Null
    // entries, repeats and items on another node are skipped (with a log line); the
    // items of an earlier call that are not given again leave the wheel. False
    // without any item.
    bool initWithItems(const std::vector<QZWheelItem*>& items, float angleStep, uint8_t effectOpacity,
                       const platform::Color3B& effectColor, float selectedOffset = kDefaultSelectedOffset);

    // The item click callback, called (clicked content node, the touch). A null
    // target keeps the current one. This hides QZBase::setOnClick: the wheel's own
    // touch events are its turning.
    void setOnClick(platform::Ref* target, platform::SEL_CallFuncND selector);

    void setSelectedItem(int index);  // out of range: only the previous one slides back
    int getSelectedItem() const { return selectedItem_; }
    int getPrevSelectedItem() const { return prevSelectedItem_; }

    const std::vector<QZWheelItem*>& getItems() const { return items_; }
    int getItemCount() const { return static_cast<int>(items_.size()); }
    QZWheelItem* getItem(int index) const;  // null out of range
    float getCurrentRotate() const { return currentRotate_; }
    float getAngleStep() const { return angleStep_; }
    float getTotalAngle() const { return totalAngle_; }
    float getSelectedOffset() const { return selectedOffset_; }

    void rotateTo(float angle, bool animate, float duration);
    static float normalRotate(float angle);  // modulo 360, keeping the sign
    // 360 minus the angle (degrees, counter-clockwise from the right) of the point,
    // in the wheel's parent space, seen from the wheel's position: clockwise degrees.
    float getWheelLayerPointDegree(const platform::Point& point) const;
    // Shows the items whose spoke lies between −r − 270 and −r + 90 (inclusive).
    void resetItemsVisible(float rotate);

    bool touchBegan(platform::Touch* touch) override;
    void touchMoved(platform::Touch* touch) override;
    void touchEnded(platform::Touch* touch) override;

    std::string describe() const override;

protected:
    QZWheelLayer() = default;
    ~QZWheelLayer() override;

    void onItemClick(platform::Node* node, void* data);

private:
    void turnTo(float target, float duration);

    float touchStartRotate_ = 0;
    float touchStartDegree_ = 0;
    float lastTouchDegree_ = 0;        // the touch angle at the previous move
    float touchTravel_ = 0;            // how far the touch has turned since it began, across 0° too
    std::vector<QZWheelItem*> items_;  // retained
    float selectedOffset_ = kDefaultSelectedOffset;
    float angleStep_ = 0;
    float totalAngle_ = 0;
    float currentRotate_ = 0;
    int selectedItem_ = -1;
    int prevSelectedItem_ = -1;
    platform::Ref* clickTarget_ = nullptr;  // not retained
    platform::SEL_CallFuncND clickSelector_ = nullptr;
};
