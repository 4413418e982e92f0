/*
 * Blends a node's opacity or colour between a start and an end value. startWithTarget reads the
 * start from the node, and update works each channel out from start, end and progress, not from
 * the node's present value, so rounding errors do not add up over the frames. clone copies the
 * settings but not the start value, which the copy reads when it is started itself.
 */
#include "platform/action/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "platform/action/ActionTiming.h"
#include "platform/scene/Node.h"

namespace platform {

using action_detail::autoreleased;
using action_detail::checkDuration;

namespace {

// A channel between two byte values, rounded, and exactly `to` at the end.
uint8_t mixChannel(int from, int to, float t) {
    // The end value skips the float arithmetic and is only clamped.
    if (t == 1.0f) return static_cast<uint8_t>(std::clamp(to, 0, 255));
    const float value = std::round(from + (to - from) * t);
    // Clamping comes before the cast because a float outside the byte range has no defined
    // conversion. From 0 to 255 at progress 1.2, as an overshooting ease can send, the value is
    // 306 and becomes 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace

// ---- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    if (!checkDuration(duration, "FadeTo::create")) return nullptr;
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const {
    return autoreleased(new FadeTo(duration_, end_));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a target the old start_ stays, and update does nothing.
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_) target_->setOpacity(mixChannel(start_, end_, progress));
}

FadeIn* FadeIn::create(float duration) {
    if (!checkDuration(duration, "FadeIn::create")) return nullptr;
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return autoreleased(new FadeIn(duration_));
}
FadeTo* FadeIn::reverse() const {
    // The FadeOut starts from whatever opacity the node has then, not necessarily from 255.
    return FadeOut::create(duration_);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base call, which has just stored the node's current opacity in start_. The
    // node itself changes only at the first update.
    start_ = 0;
}

FadeOut* FadeOut::create(float duration) {
    if (!checkDuration(duration, "FadeOut::create")) return nullptr;
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return autoreleased(new FadeOut(duration_));
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- tints

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!checkDuration(duration, "TintTo::create")) return nullptr;
    return autoreleased(new TintTo(duration, Color3B(red, green, blue)));
}

TintTo* TintTo::clone() const {
    return autoreleased(new TintTo(duration_, end_));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getColor();
}

void TintTo::update(float progress) {
    if (!target_) return;
    target_->setColor(Color3B(mixChannel(start_.r, end_.r, progress), mixChannel(start_.g, end_.g, progress),
                              mixChannel(start_.b, end_.b, progress)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!checkDuration(duration, "TintBy::create")) return nullptr;
    return autoreleased(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

TintBy* TintBy::clone() const {
    return autoreleased(new TintBy(duration_, dr_, dg_, db_));
}

TintBy* TintBy::reverse() const {
    // The negated deltas apply to the colour the node has when the reversed action starts.
    return autoreleased(new TintBy(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_),
                                   static_cast<int16_t>(-db_)));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getColor();
}

void TintBy::update(float progress) {
    if (!target_) return;
    // The sum is an int and may leave 0…255; mixChannel clamps it. A channel at 200 with delta 100
    // aims for 300: it is 250 halfway, and 275 at progress 0.75 becomes 255.
    target_->setColor(Color3B(mixChannel(start_.r, start_.r + dr_, progress),
                              mixChannel(start_.g, start_.g + dg_, progress),
                              mixChannel(start_.b, start_.b + db_, progress)));
}

}  // namespace platform
