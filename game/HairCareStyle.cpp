// Styling a tuft: combing (and towelling, which also dries), the two curls,
// straightening and dyeing. Curling, straightening and dyeing shake the tuft a
// little while the finger is on it.
#include "game/Hair.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

constexpr float kCombStretch = 1.05f;
constexpr float kSpringBack = 0.1f;
constexpr float kShakePeriod = 0.1f;
// Only this band across the picture takes the dye, whatever the tuft's length.
const Rect kDyeArea(0, 22, 206, 22);

}  // namespace

// ---- combing and towelling

void Hair::beginCombHair(Touch* /*touch*/) {
    combStretched_ = false;
    combScaleX_ = getScaleX();
}

bool Hair::combHair(Touch* touch, float angle, int direction, int kind) {
    const bool on = isOnTuft(touchInTuft(touch));
    // The towel dries whatever is left of the tuft, even where there is nothing to comb.
    if (kind == kKindTowel && on) {
        removeAllBubble();
        changeHairToLightOneStep();
    }
    if (rootMode_ || noneMode_) return false;
    if (!on) {
        endCombHair();
        return false;
    }
    rotateOneStep(angle, direction);
    if (!combStretched_) {
        combStretched_ = true;
        setScaleX(combScaleX_ * kCombStretch);
    }
    return true;
}

void Hair::endCombHair() {
    if (!combStretched_) return;
    combStretched_ = false;
    runAction(ScaleTo::create(kSpringBack, combScaleX_, getScaleY()));
}

// ---- shaking

void Hair::startShakeHairTimer() {
    if (getActionByTag(kTagShaking)) return;
    shakeRotation_ = getRotation();
    Action* shake = RepeatForever::create(
        Sequence::create({DelayTime::create(kShakePeriod), CallFunc::create([this] { onShakeHairActionTimer(); })}));
    shake->setTag(kTagShaking);
    runAction(shake);
}

void Hair::onShakeHairActionTimer() {
    // +5 … −4 degrees around where the shaking began; the drawing order stays.
    Sprite::setRotation(shakeRotation_ + static_cast<float>(5 - QZUtils::randomInt(10)));
}

void Hair::stopShakeHair() {
    if (!getActionByTag(kTagShaking)) return;
    stopActionByTag(kTagShaking);
    Sprite::setRotation(shakeRotation_);
}

// ---- curls, straightening, dye

bool Hair::curlyHair(Touch* touch, int kind) {
    if (rootMode_ || noneMode_) return false;
    if (!isOnTuft(touchInTuft(touch))) {
        stopShakeHair();
        return false;
    }
    if ((kind == kKindCurly && !curly_) || (kind == kKindCurly2 && !curly2_)) {
        curly_ = kind == kKindCurly;
        curly2_ = kind == kKindCurly2;
        loadNewSpriteTexture(getCurrentStatusHairFileName(false));
    }
    startShakeHairTimer();
    return true;
}

void Hair::endCurlyHair() {
    stopShakeHair();
}

bool Hair::straightHair(Touch* touch) {
    if (rootMode_ || noneMode_) return false;
    if (!isOnTuft(touchInTuft(touch))) {
        stopShakeHair();
        return false;
    }
    if (curly_ || curly2_) {
        curly_ = curly2_ = false;
        loadNewSpriteTexture(getCurrentStatusHairFileName(false));
    }
    startShakeHairTimer();
    return true;
}

void Hair::endStraightHair() {
    stopShakeHair();
}

void Hair::dyeHair(Touch* touch, int colorNo) {
    if (!kDyeArea.containsPoint(touchInTuft(touch))) {
        stopShakeHair();
        return;
    }
    if (colorNo < 1) {
        qzLog("Hair::dyeHair", "colour number below 1", colorNo);
    } else if (colorNo != hairColorNo_) {
        hairColorNo_ = colorNo;
        loadNewSpriteTexture(getCurrentStatusHairFileName(false));
    }
    startShakeHairTimer();
}

void Hair::endDyeHair() {
    stopShakeHair();
}
