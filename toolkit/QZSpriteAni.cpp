/*
 * Builds an animation from numbered pictures and runs it on the sprite under one fixed tag.
 * initAni must have produced an animation before the looping or reversible playAni can play; the
 * one taking an action does not need it. Both stop the tagged run first, so a new run replaces the
 * old.
 */
#include "toolkit/QZSpriteAni.h"

#include <vector>

#include "platform/action/Animation.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "toolkit/QZUtils.h"

using namespace platform;

QZSpriteAni::~QZSpriteAni() {
    if (animation_) animation_->release();
}

QZSpriteAni* QZSpriteAni::create(const char* fileName) {
    if (!fileName || !*fileName) {
        qzLog("QZSpriteAni::create", "no file name");
        return nullptr;
    }
    QZSpriteAni* sprite = new QZSpriteAni();
    if (!sprite->initWithFile(fileName)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void QZSpriteAni::initAni(const char* prefix, int count, float delayPerUnit, unsigned loops,
                          bool restoreOriginalFrame, int startIndex, int digits) {
    stopAllActions();
    // The old animation goes before the new one is built, so if no picture loads the sprite has
    // none.
    if (animation_) {
        animation_->release();
        animation_ = nullptr;
    }
    std::vector<Ref*> frames;
    for (int i = 0; i < count; ++i) {
        // With startIndex 3, count 2 and digits 2, the numbers are 03 and 04.
        std::string name = QZUtils::createFileName(prefix ? prefix : "", startIndex + i, digits);
        Texture2D* texture = TextureCache::getInstance()->addImage(name);  // logs a missing picture
        // A gap shortens the animation: five pictures with one missing play as four frames.
        if (!texture) continue;
        Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, whole)) frames.push_back(frame);
    }
    if (frames.empty()) {
        qzLog("QZSpriteAni::initAni", "no frames", count);
        return;
    }
    animation_ = Animation::create(frames, delayPerUnit, loops);
    if (!animation_) return;
    animation_->setRestoreOriginalFrame(restoreOriginalFrame);
    animation_->retain();
}

void QZSpriteAni::restoreToOriginalFrame() {
    if (spriteFileName_.empty()) return;
    reloadNamedPicture();
}

void QZSpriteAni::stopAni(bool restore) {
    // Stopping by tag leaves the sprite's other actions running, unlike initAni.
    stopActionByTag(kAnimationActionTag);
    if (restore) restoreToOriginalFrame();
}

void QZSpriteAni::playAni(Action* action, bool restore) {
    stopAni(restore);
    if (!action) return;
    action->setTag(kAnimationActionTag);
    runAction(action);
}

void QZSpriteAni::playAni(bool loop, bool restore, bool reverse) {
    stopAni(restore);
    if (!animation_) {
        qzLog("QZSpriteAni::playAni", "no animation");
        return;
    }
    ActionInterval* animate = Animate::create(animation_);
    if (animate && reverse) animate = static_cast<Animate*>(animate)->reverse();
    if (!animate) return;
    Action* action = loop ? static_cast<Action*>(RepeatForever::create(animate)) : animate;
    if (!action) return;
    // The tag goes on the outermost action, the one actually run, so stopAni can find it.
    action->setTag(kAnimationActionTag);
    runAction(action);
}
