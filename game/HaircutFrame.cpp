// Frame loop and pet animations concern: placeholders the tools helper fills.
#include "game/Haircut.h"

void Haircut::updateToolsFrame(float dt) { (void)dt; }

void Haircut::waitPlayModelAnimation() {}

void Haircut::stopChangeAnimation() {}

void Haircut::playRandomAnimation() {}

void Haircut::playRandomAnimationGood() {}

void Haircut::playAnimationIdle(bool first, bool forceSound) {
    (void)first;
    (void)forceSound;
}

void Haircut::onEnterTransitionDidFinish() { platform::Layer::onEnterTransitionDidFinish(); }

void Haircut::didAccelerate(const platform::Acceleration& acceleration) { (void)acceleration; }
