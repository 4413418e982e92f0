// The water drops of a wet tuft: a particle emitter, a child of the tuft, that
// bursts now and then (first within 2 s, then every 3 to 8 s), always drips straight
// down on the screen whatever the tuft's direction or flip, and keeps its drops
// unstretched however long the tuft is.
#pragma once

#include <cstdint>

#include "platform/scene/Node.h"

namespace platform {
class ParticleSystem;
}

class HairWaterParticle : public platform::Node {
public:
    static constexpr const char* kEmitterFile = "particles/water.plist";

    // Autoreleased; null (with a log line) when the emitter cannot be made.
    static HairWaterParticle* create();

    // The emitter, stopped, at (0, 0); the first burst is due within 2 s.
    bool init() override;
    // Bursts when due, then keeps the emitter's rotation, place and x scale on the tuft.
    void update(float dt) override;

    // The next burst comes 3 to 8 s from now.
    void resetWaitTime();

    platform::ParticleSystem* getEmitter() const { return emitter_; }
    int64_t getLastBurstTime() const { return lastBurstTime_; }
    int getWaitTime() const { return waitTime_; }

    // The rotation that makes drops fall straight down from a tuft so turned and flipped.
    static float dropRotationFor(float tuftRotation, float tuftScaleY);

protected:
    HairWaterParticle() = default;
    ~HairWaterParticle() override = default;

    platform::ParticleSystem* emitter_ = nullptr;  // a child, kept by the node tree
    int64_t lastBurstTime_ = 0;
    int waitTime_ = 0;
};
