/*
 * Creates skeleton nodes that play animations and advances them frame by frame. When a node's
 * skeleton is ready, onSkeletonReady() builds the mix data and the playback state on it and routes
 * the state's reports to the virtual onAnimationStateEvent(), which passes them to the track
 * listener. The track methods only forward to that state, so they may be called only after it
 * exists. update() advances the tracks, poses the skeleton and then places its bones.
 */
#include "platform/skeletal/SkeletonAnimation.h"

#include "platform/skeletal/AnimationStateData.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

// Supplies the whole rest of the function that uses it, returns included. A failed init gives up
// the node's reference and yields null; a good node comes back autoreleased, so a caller that
// wants to keep it must retain it.
#define SKELETON_ANIMATION_CREATE(initCall)            \
    SkeletonAnimation* node = new SkeletonAnimation(); \
    if (!node->initCall) {                             \
        node->release();                               \
        return nullptr;                                \
    }                                                  \
    node->autorelease();                               \
    return node

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
    SKELETON_ANIMATION_CREATE(initWithFile(jsonFile, atlasFile, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, Atlas* atlas, float scale) {
    SKELETON_ANIMATION_CREATE(initWithFile(jsonFile, atlas, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data) {
    SKELETON_ANIMATION_CREATE(initWithData(data));
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    // No reports into a half-destroyed node.
    if (state_) state_->setListener(nullptr);
    // The state was built on *stateData_, so it goes first.
    state_.reset();
    stateData_.reset();
}

void SkeletonAnimation::onSkeletonReady() {
    stateData_ = std::make_unique<AnimationStateData>(*getSkeletonData());
    state_ = std::make_unique<AnimationState>(*stateData_);
    // The lambda holds a bare `this`, which is why the destructor removes the listener before
    // anything else.
    state_->setListener(
        [this](int track, AnimationEventType type, const TrackEntry& entry, const Event* event,
               int loopCount) { onAnimationStateEvent(track, type, entry, event, loopCount); });
    scheduleUpdate();
}

bool SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation,
                               float duration) {
    return stateData_->setMix(fromAnimation, toAnimation, duration);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return state_->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(trackIndex, name, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    return state_->getCurrent(trackIndex);
}
int SkeletonAnimation::getTrackCount() const {
    return state_->getTrackCount();
}
void SkeletonAnimation::clearTrack(int trackIndex) {
    state_->clearTrack(trackIndex);
}
void SkeletonAnimation::clearTracks() {
    state_->clearTracks();
}

AnimationClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    return getSkeletonData()->findAnimation(name);
}

void SkeletonAnimation::update(float dt) {
    // The node may be released by a listener during the reports: keep it alive.
    retain();
    // The order matters: apply() poses the bones from the advanced tracks, and the world
    // transforms are derived from that pose. With a time scale of 0.5, a dt of 0.02 advances the
    // tracks by 0.01.
    state_->update(dt * timeScale_);
    state_->apply(*getSkeleton());
    getSkeleton()->updateWorldTransform();
    release();
}

void SkeletonAnimation::onAnimationStateEvent(int trackIndex, AnimationEventType type,
                                              const TrackEntry& entry, const Event* event, int loopCount) {
    if (trackListener_) trackListener_(this, trackIndex, type, entry, event, loopCount);
}

std::string SkeletonAnimation::describe() const {
    return "SkeletonAnimation(" + std::to_string(getTrackCount()) + " tracks)";
}

}  // namespace platform
