// Plays animations on a skeleton on numbered tracks. A track has a current entry and
// a queue; an entry that replaces another cross-fades from it over the mix duration
// of the pair. Lower tracks are applied first, higher ones over them. Each track
// reports start (0), end (1), complete (2, at each loop) and user events (3) to one
// listener; a listener may set or clear animations while it is being called.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/Event.h"

namespace platform {

class AnimationClip;
class AnimationStateData;
class Skeleton;

enum class AnimationEventType { Start = 0, End = 1, Complete = 2, Event = 3 };

class TrackEntry {
public:
    AnimationClip* getAnimation() const { return animation_; }
    const std::string& getAnimationName() const;
    float getDuration() const;  // the animation's duration
    int getTrackIndex() const { return trackIndex_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float getTime() const { return time_; }  // seconds played, not wrapped into the duration
    float getDelay() const { return delay_; }
    float getMixTime() const { return mixTime_; }
    float getMixDuration() const { return mixDuration_; }
    // The weight of this entry against the one it cross-fades from: 0 → 1 over the mix.
    float getMixAlpha() const;
    const TrackEntry* getMixingFrom() const { return mixingFrom_.get(); }
    const TrackEntry* getNext() const { return next_.get(); }

    float timeScale = 1;

private:
    friend class AnimationState;
    AnimationClip* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    float delay_ = 0;  // queued: start when the previous entry has played this long; current: wait first
    float time_ = 0;
    float lastTime_ = -1;  // time at the last apply; -1 before the first, so keys at 0 fire
    float mixTime_ = 0;
    float mixDuration_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::shared_ptr<TrackEntry> next_;
    // The animation this entry replaced, until the first apply has put back the setup
    // attachments and drawing order that only the replaced one keyed.
    const AnimationClip* replaced_ = nullptr;
};

class AnimationState {
public:
    using Listener = std::function<void(int trackIndex, AnimationEventType type, const TrackEntry& entry,
                                        const Event* event, int loopCount)>;
    static constexpr int kMaxTracks = 256;

    explicit AnimationState(const AnimationStateData& data);  // the data must outlive the state
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& getData() const { return data_; }
    void setListener(Listener listener) { listener_ = std::move(listener); }

    void update(float dt);  // advances times, starts queued entries, ends finished mixes
    // Poses the skeleton from every track (bones and slot colours start from the setup
    // pose); reports the events keyed since the last apply. False when nothing plays.
    bool apply(Skeleton& skeleton);

    // Null with a log line for an unknown animation or a track out of range.
    TrackEntry* setAnimation(int trackIndex, const std::string& animationName, bool loop);
    TrackEntry* setAnimation(int trackIndex, AnimationClip* animation, bool loop);
    // Queued after the track's last entry, starting `delay` seconds after that one
    // starts; a delay of 0 or less counts from its end less the mix duration.
    TrackEntry* addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, AnimationClip* animation, bool loop, float delay);
    void clearTrack(int trackIndex);
    void clearTracks();

    TrackEntry* getCurrent(int trackIndex) const;                           // null when empty or out of range
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }  // highest used track + 1

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct Pending {
        int trackIndex;
        AnimationEventType type;
        std::shared_ptr<TrackEntry> entry;
        bool hasEvent;
        Event event;
        int loopCount;
    };

    bool validTrack(int trackIndex, const char* who) const;
    std::shared_ptr<TrackEntry> newEntry(int trackIndex, AnimationClip* animation, bool loop);
    void setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry);
    void queueEvents(const std::shared_ptr<TrackEntry>& entry);
    void report(const std::shared_ptr<TrackEntry>& entry, AnimationEventType type, const Event* event,
                int loopCount);
    void drain();

    const AnimationStateData& data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Pending> pending_;
    bool draining_ = false;
    Listener listener_;
    float timeScale_ = 1;
};

}  // namespace platform
