/*
 * Looks up how long a change from one clip to another fades, falling back to the default for pairs
 * that were not set.
 */
#include "platform/skeletal/AnimationStateData.h"

#include "platform/base/Log.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

bool AnimationStateData::setMix(const std::string& fromName, const std::string& toName, float duration) {
    const AnimationClip* from = data_.findAnimation(fromName);
    const AnimationClip* to = data_.findAnimation(toName);
    if (!from || !to) {
        PLATFORM_LOG_ERROR("AnimationStateData: no animation \"%s\" to mix",
                           (from ? toName : fromName).c_str());
        return false;
    }
    setMix(from, to, duration);
    return true;
}

void AnimationStateData::setMix(const AnimationClip* from, const AnimationClip* to, float duration) {
    // The pair is ordered: a mix from A to B says nothing about B to A. A stored 0 still overrides
    // the default.
    mixes_[{from, to}] = duration > 0 ? duration : 0;
}

float AnimationStateData::getMix(const AnimationClip* from, const AnimationClip* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

}  // namespace platform
