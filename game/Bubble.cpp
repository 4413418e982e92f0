// The bubble's growing in and popping.
#include "game/Bubble.h"

#include <cmath>

#include "platform/action/ActionColor.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Log.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZUtils.h"

using namespace platform;

Bubble* Bubble::create(Hair* hair) {
    Bubble* bubble = new Bubble(hair);
    if (!bubble->init()) {
        // Still a working node: an empty sprite that follows its tuft and can pop.
        PLATFORM_LOG_WARN("Bubble: no picture '%s', the bubble is empty", kPicture);
        // The qualified call bypasses Bubble::init, which would only try the same picture again.
        bubble->Sprite::init();
        bubble->scheduleUpdate();
    }
    bubble->autorelease();
    return bubble;
}

bool Bubble::init() {
    if (!TopperBase::initWithFile(kPicture)) return false;
    // The small scale must be set before the action runs, since ScaleTo starts from the current
    // scale: 0.2 grows to 1 in 0.3 s, together with the fade.
    setScale(kStartScale);
    setRotationInHair(static_cast<float>(QZUtils::randomInt(360)));
    runAction(Spawn::create({FadeIn::create(kGrowDuration), ScaleTo::create(kGrowDuration, 1.0f)}));
    return true;
}

void Bubble::removeMe(bool stopFollowing, float duration, float delay) {
    willRemoveMe(stopFollowing);
    // The exact −1 is tested before the clamp, which would otherwise turn it into 0. So −1 gives
    // 0.2 s, while −2 or NaN gives 0.
    if (duration == -1) duration = 0.2f;
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    // Removal comes last in the sequence, so the node lives until the fade ends: delay 0.5 with
    // duration −1 removes it after 0.7 s.
    runAction(
        Sequence::create({DelayTime::create(delay),
                          Spawn::create({FadeOut::create(duration), ScaleTo::create(duration, kStartScale)}),
                          QZActionRemove::create()}));
}
