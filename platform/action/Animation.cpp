/*
 * Holds lists of frames and plays them on a node that can display them. An Animation is the data,
 * and an Animate is the action that retains one and turns progress into a frame index. Starting
 * keeps the frame on show if the animation asks for that, updates switch frames, and stop puts the
 * kept frame back.
 */
#include "platform/action/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/action/ActionTiming.h"
#include "platform/action/FrameDisplay.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

using action_detail::autoreleased;

// ---- Animation

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    if (!action_detail::checkDuration(delayPerUnit, "Animation::create")) return nullptr;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) {
            PLATFORM_LOG_ERROR("Animation::create: frame %zu of %zu is null", i + 1, frames.size());
            return nullptr;
        }
    }
    auto* animation = new Animation();
    for (Ref* frame : frames)
        animation->addFrame(frame);
    animation->delayPerUnit_ = delayPerUnit;
    animation->setLoops(loops);
    return autoreleased(animation);
}

// Balances the retain in addFrame; a frame listed twice was retained twice and is released twice.
Animation::~Animation() {
    for (Ref* frame : frames_)
        frame->release();
}

// The list is copied but the frames are shared, each retained once more by the copy.
Animation* Animation::clone() const {
    auto* copy = new Animation();
    for (Ref* frame : frames_)
        copy->addFrame(frame);
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return autoreleased(copy);
}

Animation* Animation::reversed() const {
    Animation* copy = clone();
    std::reverse(copy->frames_.begin(), copy->frames_.end());
    return copy;
}

bool Animation::addFrame(Ref* frame) {
    if (!frame) {
        PLATFORM_LOG_ERROR("Animation::addFrame: null frame");
        return false;
    }
    frame->retain();
    frames_.push_back(frame);
    return true;
}

// A negative or non-finite delay is ignored without a log line and the old one stays.
void Animation::setDelayPerUnit(float delay) {
    if (std::isfinite(delay) && delay >= 0) delayPerUnit_ = delay;
}

// ---- Animate

Animate* Animate::create(Animation* animation) {
    if (!action_detail::checkPresent(animation, "Animate::create", "animation")) return nullptr;
    return autoreleased(new Animate(animation));
}

// The duration is read once, here: 0.5 s with 3 loops gives 1.5 s. The animation itself is shared
// with the caller, not copied.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * static_cast<float>(animation->getLoops())),
      animation_(animation) {
    animation_->retain();
}

Animate::~Animate() {
    releaseAndNull(originalFrame_);
    animation_->release();
}

Animate* Animate::clone() const {
    return autoreleased(new Animate(animation_->clone()));
}
Animate* Animate::reverse() const {
    return autoreleased(new Animate(animation_->reversed()));
}

void Animate::startWithTarget(Node* target) {
    // Started again without a stop (the next pass of a repeat-forever): the frame
    // to put back is still the one from before the first pass.
    const bool nextPass = target_ && target_ == target;
    ActionInterval::startWithTarget(target);
    // Keys in update start at 1, so 0 makes the first update set a frame.
    shown_ = 0;
    // Going on would store the last pass's frame as the one to put back.
    if (nextPass) return;
    releaseAndNull(originalFrame_);
    display_ = dynamic_cast<FrameDisplay*>(target);
    if (!display_) {
        PLATFORM_LOG_WARN("Animate::startWithTarget: %s shows no frames; the animation does nothing",
                          target ? target->describe().c_str() : "no target");
        return;
    }
    if (animation_->getRestoreOriginalFrame())
        assignRetained(originalFrame_, display_->getDisplayFrameObject());
}

// The frame is put back before its reference is released. Clearing display_ makes a later update
// or second stop leave the node's frame alone.
void Animate::stop() {
    if (display_ && originalFrame_ && animation_->getRestoreOriginalFrame())
        display_->setDisplayFrameObject(originalFrame_);
    releaseAndNull(originalFrame_);
    display_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float progress) {
    const std::vector<Ref*>& frames = animation_->getFrames();
    if (!display_ || frames.empty()) return;
    // Which pass and which frame of it: the last frame stays on at the very end.
    const double loops = animation_->getLoops();
    // With 4 frames, 2 loops and progress 0.625 the position is 1.25: pass 1, a quarter through,
    // index 1, key 6.
    const double position = std::clamp(static_cast<double>(progress), 0.0, 1.0) * loops;
    double pass = std::floor(position);
    double within = position - pass;
    // At progress 1 the floor gives a pass beyond the last; this and the index limit below select
    // the final frame.
    if (pass >= loops) within = 1.0;
    size_t index = static_cast<size_t>(within * static_cast<double>(frames.size()));
    if (index >= frames.size()) index = frames.size() - 1;
    // A new pass shows its first frame again even when the index equals the last one.
    const size_t key = index + 1 + static_cast<size_t>(std::min(pass, loops - 1)) * frames.size();
    if (key == shown_) return;
    shown_ = key;
    display_->setDisplayFrameObject(frames[index]);
}

}  // namespace platform
