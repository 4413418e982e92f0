// Frame animation: an Animation is a list of frames (retained Ref*, sprite frames
// in practice) shown one after another, `delayPerUnit` seconds each, `loops` times;
// Animate plays one on a target that implements FrameDisplay and, when asked,
// puts the target's earlier frame back at the end.
#pragma once

#include <vector>

#include "platform/action/ActionInterval.h"
#include "platform/base/Ref.h"

namespace platform {

class FrameDisplay;

class Animation : public Ref {
public:
    // Null (with a log line) for a null frame or a delay that is not a time.
    static Animation* create();
    static Animation* create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    Animation* clone() const;     // shares the frames (autoreleased)
    Animation* reversed() const;  // the frames in the opposite order (autoreleased)

    bool addFrame(Ref* frame);  // false for null
    const std::vector<Ref*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delay);  // ignored unless a finite time ≥ 0
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops < 1 ? 1 : loops; }  // at least once
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // One pass over the frames, in seconds.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    std::vector<Ref*> frames_;  // retained
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);  // null without an animation
    ~Animate() override;

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;  // logs when the target shows no frames
    void stop() override;
    void update(float progress) override;

    Animation* getAnimation() const { return animation_; }

private:
    explicit Animate(Animation* animation);
    Animation* animation_;             // retained
    FrameDisplay* display_ = nullptr;  // the target seen as a frame display, while running
    Ref* originalFrame_ = nullptr;     // retained while running, when restoring
    size_t shown_ = 0;                 // index of the frame shown + 1; 0 = none yet
};

}  // namespace platform
