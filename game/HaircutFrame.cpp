// The salon's frame after the glue step, its entrance and the tilt of the background.
#include <algorithm>

#include "game/Haircut.h"
#include "game/HaircutTools.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "platform/render/TextureCache.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Point;

namespace {
constexpr int64_t kCutLinePauseMs = 20;  // the scissors line goes once the finger rests this long
}

// A null skeleton counts as complete, so a caller waiting for an animation to end is not held up
// when there is none.
bool Common::animationState_isComplete(const QZSkeletonAnimation* skeleton, int track) {
    return !skeleton || skeleton->isSkeletonAniCompleted(track);
}

void Haircut::updateToolsFrame(float /*dt*/) {
    showOnlyVisibleToolbarPages();
    // Only a reaction that has finished on track 0 goes back to idle; other animation states are
    // left alone here.
    if (animationState == kAnimReaction && Common::animationState_isComplete(skeleton, 0))
        playAnimationIdle(false, false);
    // The comparison is strict: after a last trail at 1000 ms the line still stands at 1020 and
    // goes on the first update from 1021.
    if (cutLineShown && QZUtils::millisecond() - lastTrailTime > kCutLinePauseMs) clearCutLine();
}

void Haircut::onEnterTransitionDidFinish() {
    platform::Layer::onEnterTransitionDidFinish();
    QZUtils::stopAllEffect();
    platform::TextureCache::getInstance()->removeUnusedTextures();
    // Cleared before anything else, so every later entrance takes the path below. Without a
    // toolbar no tool is picked, but the idle animation still starts.
    if (firstEnter) {
        firstEnter = false;
        QZLayerPList* page = toolbar ? getToolbarPage(static_cast<int>(toolbar->getCurrentPage())) : nullptr;
        if (page) toolClicked(page->getSubSpriteByKey("tool_003"));  // the scissors
        playAnimationIdle(false, true);
        return;
    }
    // Back from the show scene: the tools chosen on each page lift again.
    for (QZLayerPList* page : toolbarPages)
        if (QZSprite* selected = getPageSelectedTool(page)) playToolSelectedAni(selected);
    waitPlayModelAnimation();
}

// Each reading is clamped, then added to the stored rest position rather than the current one, so
// repeated readings never accumulate and zero tilt brings both nodes back to rest.
void Haircut::didAccelerate(const platform::Acceleration& acceleration) {
    if (!bgLayer) return;
    const float x =
        std::clamp(static_cast<float>(acceleration.x), -haircuttools::kTiltLimit, haircuttools::kTiltLimit);
    const float y =
        std::clamp(static_cast<float>(acceleration.y), -haircuttools::kTiltLimit, haircuttools::kTiltLimit);
    // The background shifts sideways only, while the window follows both axes with its own reach.
    if (platform::Node* bg = bgLayer->getSubNodeByKey("bg"))
        bg->setPosition(Point(bgRestPosition.x + haircuttools::kBgTiltReach * x, bgRestPosition.y));
    if (platform::Node* window = bgLayer->getSubNodeByKey("window"))
        window->setPosition(Point(windowRestPosition.x + haircuttools::kWindowTiltReach * x,
                                  windowRestPosition.y + haircuttools::kWindowTiltReach * y));
}
