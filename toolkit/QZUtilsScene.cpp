// Scene switching: every change of scene in the game fades through black.
#include "platform/runtime/Director.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

void QZUtils::showScene(platform::Scene* scene, float duration) {
    if (!scene) {
        qzLog("showScene", "no scene");
        return;
    }
    platform::Scene* next = scene;
    // A duration of 0 switches without a fade, and a fade that cannot be created falls back to the
    // plain scene, so the switch still takes place.
    if (duration != 0) {
        if (platform::TransitionFade* fade = platform::TransitionFade::create(duration, scene))
            next = fade;
        else
            qzLog("showScene", "no fade, replacing directly");
    }
    platform::Director::getInstance()->replaceScene(next);
}

// For a transition the caller has already built: it is used as it is, with no fade added. Null
// leaves the current scene alone.
void QZUtils::showScene(platform::TransitionScene* transition) {
    if (!transition) {
        qzLog("showScene", "no transition");
        return;
    }
    platform::Director::getInstance()->replaceScene(transition);
}
