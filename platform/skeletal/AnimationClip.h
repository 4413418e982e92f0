// A named animation: timelines over a duration (the last key of any of them).
// Applying poses a skeleton at a time; events are collected separately so the
// animation state can order them around loop boundaries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/Timeline.h"

namespace platform {

class Skeleton;

class AnimationClip {
public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }

    // Poses at `time` (wrapped into the duration when looping, held at the end otherwise).
    // `discrete` = whether attachment and drawing-order timelines take part.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend,
               bool discrete = true) const;
    // Events keyed in (lastTime, time], both already inside [0, duration].
    void collectEvents(float lastTime, float time, std::vector<Event>& out) const;

    void addTimeline(std::unique_ptr<Timeline> timeline);
    void setEventTimeline(std::unique_ptr<EventTimeline> timeline);
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return timelines_; }
    const EventTimeline* getEventTimeline() const { return events_.get(); }

private:
    std::string name_;
    float duration_ = 0;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::unique_ptr<EventTimeline> events_;
};

}  // namespace platform
