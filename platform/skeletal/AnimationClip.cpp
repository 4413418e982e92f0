/*
 * Samples a clip by mapping the play time to a local one and passing that to the timelines in
 * turn, while event keys are gathered by a separate call.
 */
#include "platform/skeletal/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

void AnimationClip::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend,
                      bool discrete) const {
    // With a duration of 2, a time of 5 gives 1 when looping and 2 when not; a zero duration skips
    // fmod, which would return NaN.
    if (loop && duration_ > 0) {
        time = std::fmod(time, duration_);
    } else if (time > duration_) {
        time = duration_;
    }
    for (const auto& timeline : timelines_) {
        if (!discrete && timeline->isDiscrete()) continue;
        timeline->apply(skeleton, time, alpha, blend);
    }
}

void AnimationClip::collectEvents(float lastTime, float time, std::vector<Event>& out) const {
    if (events_) events_->collect(lastTime, time, out);
}

void AnimationClip::addTimeline(std::unique_ptr<Timeline> timeline) {
    duration_ = std::max(duration_, timeline->getDuration());
    timelines_.push_back(std::move(timeline));
}

void AnimationClip::setEventTimeline(std::unique_ptr<EventTimeline> timeline) {
    duration_ = std::max(duration_, timeline->getDuration());
    events_ = std::move(timeline);
}

}  // namespace platform
