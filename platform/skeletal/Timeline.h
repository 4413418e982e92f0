// Keyed timelines of an animation: bone rotate/translate/scale, slot colour and
// attachment, drawing order and events. Values are relative to the setup pose
// (rotation and translation added to it, scale multiplying it), so one animation
// fits every skeleton of the same data.
#pragma once

#include <string>
#include <vector>

#include "platform/skeletal/Curve.h"
#include "platform/skeletal/Event.h"

namespace platform {

class Skeleton;

// How a timeline's value meets the pose it is applied to. FromSetup: the pose was
// just reset to the setup pose and the timeline adds alpha times its offset from
// setup, so several animations applied this way cross-fade linearly. FromCurrent:
// the pose moves alpha of the way from what it is now towards the timeline's value.
enum class MixBlend { FromSetup, FromCurrent };

class Timeline {
public:
    virtual ~Timeline() = default;
    virtual void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const = 0;
    float getDuration() const { return times.empty() ? 0 : times.back(); }
    // True for timelines that switch things rather than blend values.
    virtual bool isDiscrete() const { return false; }

    std::vector<float> times;  // ascending key times, seconds

protected:
    // The key at or before `time` (-1 before the first) and the eased fraction towards
    // the next key (0 on the last).
    int locate(float time, const std::vector<Curve>& curves, float* percent) const;
};

class RotateTimeline : public Timeline {
public:
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    int boneIndex = 0;
    std::vector<float> angles;  // degrees added to the setup rotation
    std::vector<Curve> curves;  // one per key, easing towards the next
};

// A bone's x and y a key, eased towards the next: translation and scale.
class BoneXYTimeline : public Timeline {
public:
    int boneIndex = 0;
    std::vector<float> xs, ys;
    std::vector<Curve> curves;

protected:
    // The eased x and y at `time`; false before the first key.
    bool sample(float time, float* x, float* y) const;
};

class TranslateTimeline : public BoneXYTimeline {  // x, y added to the setup position
public:
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
};

class ScaleTimeline : public BoneXYTimeline {  // x, y multiply the setup scale
public:
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
};

class ColorTimeline : public Timeline {
public:
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    int slotIndex = 0;
    std::vector<float> rgba;  // four values per key
    std::vector<Curve> curves;
};

class AttachmentTimeline : public Timeline {
public:
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    bool isDiscrete() const override { return true; }
    int slotIndex = 0;
    std::vector<std::string> names;  // empty: the slot shows nothing
};

class DrawOrderTimeline : public Timeline {
public:
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    bool isDiscrete() const override { return true; }
    std::vector<std::vector<int>> orders;  // slot indices in drawing order; empty: setup order
};

class EventTimeline {
public:
    // Appends the events keyed after `lastTime` up to and including `time`.
    void collect(float lastTime, float time, std::vector<Event>& out) const;
    float getDuration() const { return times.empty() ? 0 : times.back(); }

    std::vector<float> times;
    std::vector<Event> events;
};

}  // namespace platform
