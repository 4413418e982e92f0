// Mix durations between pairs of animations of one skeleton data: how long an
// animation that replaces another on a track cross-fades from it.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace platform {

class AnimationClip;
class SkeletonData;

class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : data_(data) {}

    const SkeletonData& getSkeletonData() const { return data_; }
    // False with a log line when either name is not an animation of the data.
    bool setMix(const std::string& fromName, const std::string& toName, float duration);
    void setMix(const AnimationClip* from, const AnimationClip* to, float duration);  // negative counts as 0
    float getMix(const AnimationClip* from, const AnimationClip* to) const;           // the default mix when unset
    void setDefaultMix(float duration) { defaultMix_ = duration > 0 ? duration : 0; }
    float getDefaultMix() const { return defaultMix_; }

private:
    const SkeletonData& data_;
    std::map<std::pair<const AnimationClip*, const AnimationClip*>, float> mixes_;
    float defaultMix_ = 0;
};

}  // namespace platform
