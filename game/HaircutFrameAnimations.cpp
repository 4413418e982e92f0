// The pet's moods: idling, a spontaneous reaction every 10 to 20 s, the reactions the
// tools provoke (at most one per 5 s, on an even chance), the drier's grimace, and
// the pet's voice for each.
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZUtils.h"

#include <string>

namespace {

// Switches the pet between idling, reactions and drying, using two parallel tables in which one
// index picks both a skeleton animation and its sound suffix. Going idle starts a timed action on
// modelLayer, and when it runs out onChangeAnimation picks a reaction. Starting a reaction or the
// drier's grimace first stops that action, so it can't cut in. animationState gates the random
// reactions, which start only from idle.
constexpr int kReactionCount = 6;
// The order is part of the contract: callers pick moods by number range, and kSoundSuffixes must
// keep the same order.
const char* const kAnimationNames[kReactionCount] = {"Idle",       "Hair drier", "Surprise",
                                                     "Very Happy", "Well",       "Smill"};
const char* const kSoundSuffixes[kReactionCount] = {"_idle",  "_malaise", "_surprise",
                                                    "_happy", "_well",    "_smile"};
constexpr int64_t kReactionRestMs = 5000;
constexpr int64_t kExpressionGapMs = 1000;

}  // namespace

const char* Haircut::reactionAnimationName(int index) {
    return index >= 0 && index < kReactionCount ? kAnimationNames[index] : nullptr;
}

const char* Haircut::reactionSoundSuffix(int index) {
    return index >= 0 && index < kReactionCount ? kSoundSuffixes[index] : nullptr;
}

void Haircut::playAnimationIdle(bool /*first*/, bool forceSound) {
    if (skeleton) skeleton->playAnimation("Idle", true, 0);
    animationState = kAnimIdle;
    // Rolls 66 to 99 pass, so an unforced return to idle asks for the sound about one time in
    // three.
    if (forceSound || QZUtils::randomInt(100) > 65) playExpressionEffect("_idle", forceSound);
    waitPlayModelAnimation();
}

void Haircut::waitPlayModelAnimation() {
    if (!modelLayer) return;
    // Clears an earlier wait, so two timers can't run side by side.
    modelLayer->stopAllActions();
    const float wait = 10.0f + QZUtils::randomInt(11);
    modelLayer->runAction(platform::Sequence::create(
        {platform::DelayTime::create(wait),
         platform::CallFunc::create(this, callfunc_selector(Haircut::onChangeAnimation))}));
}

void Haircut::onChangeAnimation() {
    // Gives 2 to 5, leaving out idling (0) and the drier's grimace (1).
    changeAnimation(2 + QZUtils::randomInt(4), false);
}

void Haircut::stopChangeAnimation() {
    if (modelLayer) modelLayer->stopAllActions();
}

void Haircut::changeAnimation(int index, bool chance) {
    stopChangeAnimation();
    // A roll of 49 refuses and 50 passes; then 4999 ms since the last stamped reaction refuses and
    // 5000 passes.
    if (chance &&
        (QZUtils::randomInt(100) <= 49 || QZUtils::millisecond() - lastReactionTime < kReactionRestMs))
        return;
    const char* name = reactionAnimationName(index);
    if (!name) return;
    if (skeleton) skeleton->playAnimation(name, false, 0);
    playExpressionEffect(reactionSoundSuffix(index), true);
    animationState = kAnimReaction;
    lastReactionTime = QZUtils::millisecond();
}

void Haircut::playRandomAnimation() {
    if (animationState != kAnimIdle) return;
    stopChangeAnimation();
    const int index = 1 + QZUtils::randomInt(5);
    if (skeleton) skeleton->playAnimation(reactionAnimationName(index), false, 0);
    playExpressionEffect(reactionSoundSuffix(index), true);
    animationState = kAnimReaction;
}

void Haircut::playRandomAnimationGood() {
    if (animationState != kAnimIdle || QZUtils::randomInt(100) > 49) return;
    stopChangeAnimation();
    // Gives 3 to 5, the happy end of the tables.
    const int index = 3 + QZUtils::randomInt(3);
    if (skeleton) skeleton->playAnimation(reactionAnimationName(index), false, 0);
    playExpressionEffect(reactionSoundSuffix(index), true);
    animationState = kAnimReaction;
}

void Haircut::playAnimationDrier() {
    stopChangeAnimation();
    if (skeleton) skeleton->playAnimation("Hair drier", true, 0);
    if (QZUtils::randomInt(100) > 50) playExpressionEffect("_malaise", false);
    animationState = kAnimDrying;
}

void Haircut::playExpressionEffect(const char* suffix, bool force) {
    if (!suffix) return;
    const int64_t now = QZUtils::millisecond();
    // Forced sounds skip this gap but still stamp the time, so they can silence an unforced one up
    // to and including 1000 ms later.
    if (!force && now - lastExpressionTime <= kExpressionGapMs) return;
    // Model 3 reads name 2; a number outside 1 to 4 falls back to the first name.
    const int pet = g_modelNo >= 1 && g_modelNo <= 4 ? g_modelNo - 1 : 0;
    QZUtils::playEffect((std::string(g_modelNames[pet]) + suffix).c_str(), false);
    lastExpressionTime = now;
}
