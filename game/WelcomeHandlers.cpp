// What the title scene does with its buttons, the play button, the pet greetings
// and the tap on a cabin.
#include "app/ServiceSettings.h"
#include "game/Common.h"
#include "game/HairModel.h"
#include "game/Welcome.h"
#include "game/WelcomeSettings.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/data/UserDefault.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRExitGate.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRToolbar.h"

using platform::Point;

namespace {
// Shared by all welcome layers, so one installed factory serves each later title scene as well.
Welcome::SceneFactory s_salonScene = nullptr;
constexpr float kSlideDuration = 2.0f;  // s the view and the sun slide after play
}  // namespace

void Welcome::setSalonSceneFactory(SceneFactory factory) {
    s_salonScene = factory;
}

std::string Welcome::greetingSoundName(int pet, bool hello) {
    // Guards the name table: an index outside 0 … 3 gives an empty name. Note that cabins count
    // from 1 and pets here from 0.
    if (pet < 0 || pet > 3) return std::string();
    return std::string(g_modelNames[pet]) + (hello ? "_hello" : "_hi");
}

std::string Welcome::feedbackMailArgument(const std::string& version) {
    // Nothing is put between subject and version, so any space between them has to be part of the
    // subject constant.
    return std::string(WelcomeSettings::kSupportMailAddress) + "|" + WelcomeSettings::kFeedbackSubject +
           version;
}

void Welcome::onEnterTransitionDidFinish() {
    platform::Layer::onEnterTransitionDidFinish();
    Common::playBgMusic(1);
    // The ids of the loops are kept because a looping sound plays on until it is stopped by its
    // id.
    childrenSoundId_ = QZUtils::playEffect("children1", true);
    birdsSoundId_ = QZUtils::playEffect("birds", true);
    if (playButton_) {
        // Entering again must not leave an earlier entry animation running beside the new one.
        playButton_->stopAllActions();
        // The button is shrunk to 0.3 while still hidden, so it never flashes at full size. It
        // then swings through 1.2 and 0.8 to 1.0, and after 0.55 s in all the top starts to pulse.
        playButton_->runAction(platform::Sequence::create(
            {platform::ScaleTo::create(0, 0.3f), platform::Show::create(),
             platform::ScaleTo::create(0.3f, 1.2f), platform::ScaleTo::create(0.15f, 0.8f),
             platform::ScaleTo::create(0.1f, 1.0f),
             platform::CallFunc::create(this, callfunc_selector(Welcome::onPlayButtonAniEnded))}));
    }
    showMoreGameButton();
    qzLog("Welcome::onEnterTransitionDidFinish", "removeUnusedTextures...");
    // Drops the textures that only the cache still holds; those used by this scene's sprites stay.
    platform::TextureCache::getInstance()->removeUnusedTextures();
}

void Welcome::onExit() {
    // The fairground's loops belong to this scene: they must not play on in the next one.
    stopLoopingSounds();
    platform::Layer::onExit();
}

void Welcome::stopLoopingSounds() {
    // 0 stands for no sound. Each id is cleared after stopping, so a second call finds nothing to
    // stop. The one-shot sounds are not in this list.
    for (unsigned* id : {&childrenSoundId_, &birdsSoundId_, &wheelSoundId_}) {
        if (*id) QZUtils::stopEffect(*id);
        *id = 0;
    }
}

void Welcome::showMoreGameButton() {
    // The lambda captures nothing, so it does not depend on this layer still being there when it
    // runs.
    ZRExitGate::request(ZRExit::MoreGamesButton, [] {
        QZUtils::showMoreGameButton(-1, -1, 74, 74, ServiceSettings::kMoreGamesAccount,
                                    WelcomeSettings::kAppListAddress, QZAlignmentCenter, '1');
    });
}

void Welcome::onPlayButtonAniEnded() {
    if (!playTop_) return;
    // Only the top pulses, between 0.8 and 1.0 once a second; the button beneath keeps its size.
    playTop_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {platform::ScaleTo::create(0.5f, 0.8f), platform::ScaleTo::create(0.5f, 1.0f)})));
}

void Welcome::onToolbarClick(platform::Ref* item) {
    QZUtils::playEffect("button");
    auto* node = dynamic_cast<platform::Node*>(item);
    if (!node) return;
    // The music button has no case of its own: here it gets the click sound and ends in the
    // default.
    switch (node->getTag()) {
        case kAwardTag:
            ZRExitGate::request(ZRExit::AwardPage,
                                [] { QZUtils::callaction_void(29, WelcomeSettings::kAwardPageAddress); });
            break;
        case kInfoTag:
            if (infoDialog_) infoDialog_->show(ZRModalDialogAnimationPop);
            break;
        case kBackTag:
            QZUtils::callaction_void(16, "");
            break;
        default:
            break;
    }
}

void Welcome::onInfoDialogClick(platform::Node* button, void*) {
    if (!button) return;
    // The sound is chosen in each case, so the close button can have its own and an unknown tag
    // stays silent.
    switch (button->getTag()) {
        case kDialogCloseTag:
            QZUtils::playEffect("close");
            if (infoDialog_) infoDialog_->close(false);
            break;
        case kDialogLikeUsTag:
            QZUtils::playEffect("button");
            ZRExitGate::request(ZRExit::SocialPage,
                                [] { QZUtils::openURL(WelcomeSettings::kSocialPageAddress); });
            break;
        case kDialogContactUsTag: {
            QZUtils::playEffect("button");
            // The version is asked for inside the lambda, so only when the request is carried out.
            // The mail argument comes from a static method and needs no layer.
            ZRExitGate::request(ZRExit::FeedbackMail, [] {
                std::string version = QZUtils::callaction_retstr(18, "");
                QZUtils::callaction_void(2, feedbackMailArgument(version).c_str());
            });
            break;
        }
        case kDialogRateTag:
            QZUtils::playEffect("button");
            ZRExitGate::request(ZRExit::RatingPrompt, [] {
                QZUtils::promptForRating(nullptr, ServiceSettings::kRatingMessage,
                                         ServiceSettings::kStorePageAddress, false);
            });
            break;
        default:
            break;
    }
}

void Welcome::onButtonClick(platform::Node* button, void*) {
    // The handler serves the play button and its top, which share one tag; a node with another tag
    // gets only the click sound.
    if (!button || button->getTag() != kPlayTag) {
        QZUtils::playEffect("button");
        return;
    }
    // The button and its top both answer: only the first press counts.
    if (playPressed_) return;
    playPressed_ = true;
    if (childrenSoundId_) QZUtils::stopEffect(childrenSoundId_);
    // Cleared so that stopLoopingSounds() does not stop the same id again on exit.
    childrenSoundId_ = 0;
    playSoundId_ = QZUtils::playEffect("children2");
    if (house_) house_->playAnimation("click", false, 0);
    // This hides the top as well, since it is the button's child.
    if (playButton_) playButton_->setVisible(false);
    if (skywheel_) skywheel_->addAnimation("click", false, 1, 0);
    if (skeletonLayer_) {
        // Ends at 0, which takes back the shift to the left made in initSkeleton().
        skeletonLayer_->runAction(
            platform::EaseSineOut::create(platform::MoveTo::create(kSlideDuration, Point(0, 0))));
    }
    float originX = platform::Director::getInstance()->getVisibleOrigin().x;
    if (sun_) {
        // The sun is a child of the sliding layer. It moves left by the origin while the layer
        // moves right by as much, with the same easing and duration, so on screen it stands still.
        // A change to one of the two slides has to be made in the other.
        sun_->runAction(platform::Sequence::create(
            {platform::EaseSineOut::create(platform::MoveTo::create(
                 kSlideDuration, Point(sun_->getPositionX() - originX, sun_->getPositionY()))),
             platform::CallFunc::create(this, callfunc_selector(Welcome::onSkywheelZoomIn))}));
    } else {
        // Without the sun the wheel still starts when the slide ends.
        runAction(platform::Sequence::create(
            {platform::DelayTime::create(kSlideDuration),
             platform::CallFunc::create(this, callfunc_selector(Welcome::onSkywheelZoomIn))}));
    }
    // Touches are on from the start of the slide, so a cabin may be chosen before the wheel's
    // sound begins.
    if (skeletonLayer_) skeletonLayer_->setEnabled(true, true);
}

void Welcome::onSkywheelZoomIn() {
    // A pet chosen during the slide: the wheel's sound and the greetings stay off.
    if (chosenPet_) return;
    wheelSoundId_ = QZUtils::playEffect("ferrisWheel", true);
    // The delay comes first in the cycle, so the first greeting is heard 3.5 s after the slide
    // ends, or 5.5 s after play was pressed.
    runAction(platform::RepeatForever::create(platform::Sequence::create(
        {platform::DelayTime::create(kGreetingInterval),
         platform::CallFunc::create(this, callfunc_selector(Welcome::onPlayPetEffect))})));
}

void Welcome::onPlayPetEffect() {
    int pet = QZUtils::randomInt(4);
    // Draws again until the pet differs from the last one: after pet 2, another 2 is thrown away.
    // The same pet never greets twice running.
    while (pet == lastGreetedPet_)
        pet = QZUtils::randomInt(4);
    lastGreetedPet_ = pet;
    greetingSoundId_ = QZUtils::playEffect(greetingSoundName(pet, QZUtils::randomInt(100) > 49).c_str());
}

void Welcome::onSkeletonOwnerLayerClick(platform::Node*, void* data) {
    auto* touch = static_cast<platform::Touch*>(data);
    // chosenPet_ also blocks a second tap during the two seconds before the salon opens.
    if (!touch || !skeletonLayer_ || chosenPet_) return;
    // The cabin squares are in the layer's space, so the touch is converted on each tap; this
    // holds while the layer is still sliding too.
    Point point = skeletonLayer_->convertToNodeSpace(touch->getLocation());
    for (int cabin = 1; cabin <= 4; ++cabin) {
        platform::Rect area;
        // A cabin without its bone is passed over. Where two squares overlap, the lower number
        // wins.
        if (!getCabinRect(cabin, area) || !area.containsPoint(point)) continue;
        skeletonLayer_->setEnabled(false, true);
        chosenPet_ = cabin;
        g_modelNo = cabin;
        // Stops only this layer's own actions: the sun's slide runs on and still calls
        // onSkywheelZoomIn(), which then returns because chosenPet_ is set. It must stay ahead of
        // the delayed scene change below, which it would cancel as well.
        stopAllActions();  // the greetings
        if (playSoundId_) QZUtils::stopEffect(playSoundId_);
        if (greetingSoundId_) QZUtils::stopEffect(greetingSoundId_);
        // Names are indexed from 0: cabin 3 sets g_modelNo to 3 but plays the sound of
        // g_modelNames[2].
        QZUtils::playEffect((std::string(g_modelNames[cabin - 1]) + "_a").c_str());
        // No null test is needed, as getCabinRect() returns true only when the wheel exists.
        skywheel_->addAnimation("click" + std::to_string(cabin), false, 2, 0);
        runAction(platform::Sequence::create(
            {platform::DelayTime::create(kChosenDelay),
             platform::CallFunc::create(this, callfunc_selector(Welcome::gotoNextScene))}));
        return;
    }
}

void Welcome::gotoNextScene() {
    platform::Scene* salon = s_salonScene ? s_salonScene() : nullptr;
    if (!salon) {
        // Nowhere to go yet: the player may choose again.
        qzLog("Welcome::gotoNextScene",
              s_salonScene ? "the salon scene could not be built" : "no salon scene yet, staying");
        // Both steps are needed: while chosenPet_ is set the tap handler refuses every touch, even
        // with the layer enabled.
        chosenPet_ = 0;
        if (skeletonLayer_) skeletonLayer_->setEnabled(true, true);
        return;
    }
    // From here on the salon exists. Nothing is hidden or halted earlier, so a scene that has to
    // stay keeps its button and moving scenery.
    QZUtils::hideMoreGameButton();
    for (QZSkeletonAnimation* node : {skywheel_, house_, sun_, cloud_})
        if (node) node->unscheduleUpdate();
    QZUtils::showScene(salon, 0.5f);
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    // A missing key counts as the first play. The flag is cleared only when a salon really opens,
    // and flushed at once so that it is written without waiting for a later save.
    if (settings->getBoolForKey("isFirstPlay", true)) {
        settings->setBoolForKey("isFirstPlay", false);
        settings->flush();
    }
}
