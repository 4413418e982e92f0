// The tools with particles of their own: the hair drier (blowing every 0.02 s while
// held, its jet aimed at the hair), the dye (a paint spray tinted with the chosen
// colour) and the shower (a strip of water to the left of the finger).
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

using platform::Point;
using platform::Rect;

namespace {

constexpr float kDrierInterval = 0.02f;
constexpr float kPaintLinger = 0.5f;  // the spray's last drops fall before it goes
const Point kShowerNozzle(-23, 80);   // from the finger to where the water leaves the head
constexpr float kShowerStripWidth = 100;
constexpr float kShowerStripHeight = 500;
constexpr int kReactSurprise = 2;

// The colour's red, green and blue, keeping the particle colour's own alpha.
platform::Color4F tinted(platform::Color4F colour, const platform::Color3B& dye) {
    colour.r = dye.r / 255.0f;
    colour.g = dye.g / 255.0f;
    colour.b = dye.b / 255.0f;
    return colour;
}

}  // namespace

void Haircut::startHairDrier(platform::Touch* touch) {
    if (drierOn) stopHairDrier();  // one drier, one sound
    playAnimationDrier();
    if (drierParticles) drierParticles->resetSystem();
    setParticleDrierPosition(touch);
    if (frontHairLayer) drierPoint = frontHairLayer->convertTouchToNodeSpace(touch);
    schedule(schedule_selector(Haircut::onHairDrierTimer), kDrierInterval);
    effectSoundId = QZUtils::playEffect("dryer", true);
    drierOn = true;
}

void Haircut::setParticleDrierPosition(platform::Touch* touch) {
    if (!drierParticles || !modelLayer) return;
    const Point p = modelLayer->convertTouchToNodeSpace(touch);
    drierParticles->setPosition(p);
    if (!hairInfo || !hairInfo->hairRect || !frontHairLayer) return;
    const Rect hair = frontHairLayer->nodeToParentTransform().applyToRect(*hairInfo->hairRect);
    if (hair.containsPoint(p)) {
        drierParticles->setAngleVar(360);  // inside the hair it blows every way
        return;
    }
    const Point centre(hair.getMidX(), hair.getMidY());
    float angle = QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&p, &centre)) + 180;
    if (angle > 360) angle -= 360;
    drierParticles->setAngleVar(30);
    drierParticles->setAngle(angle);
}

void Haircut::onHairDrierTimer(float /*dt*/) {
    hairDrier(drierPoint);
}

void Haircut::hairDrier(const Point& point) {
    for (Hair* hair : hairs)
        hair->hairDrier(point);
}

void Haircut::stopHairDrier() {
    if (drierParticles) drierParticles->stopSystem();
    unschedule(schedule_selector(Haircut::onHairDrierTimer));
    playAnimationIdle(true, false);
    drierOn = false;
    QZUtils::stopEffect(effectSoundId);
}

void Haircut::beginDyeHair(platform::Touch* touch) {
    if (paintParticles) endDyeHair();  // a stroke that never ended gives way
    effectSoundId = QZUtils::playEffect("hair_dye", true);
    paintParticles = platform::ParticleSystem::create("particles/paint.plist");
    if (paintParticles && modelLayer) {
        if (dyeColorNo >= 1 && dyeColorNo <= static_cast<int>(dyeColors.size())) {
            const platform::Color3B dye = QZUtils::parseColorString(&dyeColors[dyeColorNo - 1]);
            paintParticles->setStartColor(tinted(paintParticles->getStartColor(), dye));
            paintParticles->setEndColor(tinted(paintParticles->getEndColor(), dye));
        }
        modelLayer->addChild(paintParticles, kParticlesZOrder);
    } else {
        paintParticles = nullptr;
    }
    changeAnimation(kReactSurprise, true);
    dyeHair(touch);
}

void Haircut::dyeHair(platform::Touch* touch) {
    if (paintParticles && modelLayer) paintParticles->setPosition(modelLayer->convertTouchToNodeSpace(touch));
    for (Hair* hair : hairs)
        hair->dyeHair(touch, dyeColorNo);
}

void Haircut::endDyeHair() {
    if (paintParticles) {
        paintParticles->stopSystem();
        paintParticles->runAction(platform::Sequence::create(
            {platform::DelayTime::create(kPaintLinger), platform::RemoveSelf::create()}));
        paintParticles = nullptr;
    }
    QZUtils::stopEffect(effectSoundId);
    for (Hair* hair : hairs)
        hair->endDyeHair();
}

void Haircut::showerMoving(platform::Touch* touch) {
    if (showerParticles && showerParticles->getParent()) {
        const Point p = showerParticles->getParent()->convertTouchToNodeSpace(touch);
        showerParticles->setPosition(Point(p.x + kShowerNozzle.x, p.y + kShowerNozzle.y));
    }
    if (!frontRiderLayer) return;
    const Point p = frontRiderLayer->convertTouchToNodeSpace(touch);
    const Rect strip(p.x - kShowerStripWidth, p.y - kShowerStripHeight / 2, kShowerStripWidth,
                     kShowerStripHeight);
    for (Hair* hair : hairs)
        hair->showerMoving(strip);
}
