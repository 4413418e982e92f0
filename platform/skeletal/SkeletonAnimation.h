// A skeleton node that plays animations: it owns an AnimationState (tracks, queue,
// mixes) on its skeleton data, advances it every frame from update(dt), poses the
// skeleton and reports track events through onAnimationStateEvent, which nodes built
// on this one extend (calling this class's version first).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/SkeletonNode.h"

namespace platform {

class AnimationStateData;

class SkeletonAnimation : public SkeletonNode {
public:
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, Atlas* atlas, float scale = 1);
    static SkeletonAnimation* createWithData(SkeletonData* data);  // not owned

    AnimationState* getState() const { return state_.get(); }
    AnimationStateData* getStateData() const { return stateData_.get(); }

    // False with a log line when either animation is unknown.
    bool setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    int getTrackCount() const;
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    AnimationClip* findAnimation(const std::string& name) const;  // null when the data has none of that name

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances the animation state by dt, applies it and updates world transforms.
    void update(float dt) override;

    // Every track event: start (0), end (1), complete (2, with the loop count) and user
    // events (3, with the event). `entry` is the entry the event is about, which is not
    // always the track's current one (an end is about the entry just replaced). The
    // base version calls the listener, if any.
    using TrackListener = std::function<void(SkeletonAnimation* node, int trackIndex, AnimationEventType type,
                                             const TrackEntry& entry, const Event* event, int loopCount)>;
    void setTrackListener(TrackListener listener) { trackListener_ = std::move(listener); }
    virtual void onAnimationStateEvent(int trackIndex, AnimationEventType type, const TrackEntry& entry,
                                       const Event* event, int loopCount);

    std::string describe() const override;

protected:
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    void onSkeletonReady() override;

private:
    std::unique_ptr<AnimationStateData> stateData_;
    std::unique_ptr<AnimationState> state_;
    TrackListener trackListener_;
    float timeScale_ = 1;
};

}  // namespace platform
