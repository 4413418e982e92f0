// Timing the bursts and keeping the drops upright on the tuft.
#include "game/HairWaterParticle.h"

#include "platform/base/Log.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "toolkit/QZUtils.h"

using namespace platform;

HairWaterParticle* HairWaterParticle::create() {
    HairWaterParticle* water = new HairWaterParticle();
    if (!water->init()) {
        delete water;
        return nullptr;
    }
    water->autorelease();
    return water;
}

bool HairWaterParticle::init() {
    if (!Node::init()) return false;
    ParticleSystem* emitter = ParticleSystem::create(kEmitterFile);
    if (!emitter) {
        PLATFORM_LOG_ERROR("HairWaterParticle: no emitter from '%s'", kEmitterFile);
        return false;
    }
    emitter_ = emitter;
    emitter_->setPosition(Point(0, 0));
    addChild(emitter_);
    emitter_->stopSystem();
    lastBurstTime_ = QZUtils::millisecond();
    waitTime_ = QZUtils::randomInt(2000);
    scheduleUpdate();
    return true;
}

void HairWaterParticle::resetWaitTime() {
    lastBurstTime_ = QZUtils::millisecond();
    waitTime_ = 3000 + QZUtils::randomInt(5000);
}

float HairWaterParticle::dropRotationFor(float tuftRotation, float tuftScaleY) {
    // A flipped tuft mirrors the turn, so the same angle is taken the other way round.
    return tuftScaleY < 0 ? (tuftRotation - 90) + 360 : -(tuftRotation - 90);
}

void HairWaterParticle::update(float /*dt*/) {
    if (!emitter_) return;
    const int64_t now = QZUtils::millisecond();
    if (!emitter_->isActive() && now - lastBurstTime_ > static_cast<int64_t>(waitTime_)) {
        emitter_->resetSystem();
        resetWaitTime();
    }
    Node* tuft = getParent();
    if (!tuft) return;

    const float rotation = dropRotationFor(tuft->getRotation(), tuft->getScaleY());
    if (emitter_->getRotation() != rotation) emitter_->setRotation(rotation);

    const Size& size = tuft->getContentSize();
    const Point place(size.width * 0.8f, size.height * 0.5f);
    if (!(emitter_->getPosition() == place)) emitter_->setPosition(place);

    // A tuft squeezed to nothing has no length to undo; the drops keep their last scale.
    const float tuftScaleX = tuft->getScaleX();
    if (tuftScaleX != 0) {
        const float scaleX = 1 / tuftScaleX;
        if (emitter_->getScaleX() != scaleX) emitter_->setScaleX(scaleX);
    }
}
