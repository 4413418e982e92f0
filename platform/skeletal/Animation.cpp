/*
 * Poses a skeleton by running the timelines in the order they were added, after fitting the time
 * to the duration; events stay in a separate timeline that is collected on request.
 */
#include "platform/skeletal/Animation.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend,
                      bool discrete) const {
    // A looping time of exactly the duration wraps to 0.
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

void Animation::collectEvents(float lastTime, float time, std::vector<Event>& out) const {
    if (events_) events_->collect(lastTime, time, out);
}

void Animation::addTimeline(std::unique_ptr<Timeline> timeline) {
    // Only ever grows, so it ends up as the longest timeline's duration.
    duration_ = std::max(duration_, timeline->getDuration());
    timelines_.push_back(std::move(timeline));
}

void Animation::setEventTimeline(std::unique_ptr<EventTimeline> timeline) {
    duration_ = std::max(duration_, timeline->getDuration());
    events_ = std::move(timeline);
}

}  // namespace platform
