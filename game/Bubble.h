// A shampoo bubble: a rider that grows in at a random angle where the tuft was
// washed, turns and moves with its tuft, and pops (shrinks and fades) when the
// shower, the drier, the towel or a cut takes it away.
#pragma once

#include "game/TopperBase.h"

class Bubble : public TopperBase {
public:
    static constexpr const char* kPicture = "haircut/bubble.png";
    static constexpr float kStartScale = 0.2f;
    static constexpr float kGrowDuration = 0.3f;

    // Autoreleased and bound to `hair`. A missing picture leaves an empty bubble that
    // still follows and pops (with a log line), so the washing goes on.
    static Bubble* create(Hair* hair);

    // The picture at scale 0.2 and a random angle on the tuft, then it fades and grows in.
    bool init() override;
    // Waits `delay`, then shrinks to 0.2 while fading over `duration` (−1: 0.2 s), then leaves.
    void removeMe(bool stopFollowing, float duration, float delay) override;
    bool isBubble() const override { return true; }

protected:
    explicit Bubble(Hair* hair) : TopperBase(hair) {}
    ~Bubble() override = default;
};
