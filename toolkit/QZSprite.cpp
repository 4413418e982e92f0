/*
 * Keeps three facts beside the engine sprite: the picture's name, whether that name is a file or a
 * sprite frame, and whether the picture or only the placeholder counts as shown. A load reads the
 * named picture at once or asks the texture cache and finishes in onAsyncTextureLoaded; either way
 * the anchor, opacity2_ and color2_ are put back once the picture is there. The suffix functions,
 * and setEnabled through them, work by changing the name and loading again. Entering the scene
 * registers the touch delegate and leaving removes it, while the dispatcher's calls go straight on
 * to the touch behaviour.
 */
#include "toolkit/QZSprite.h"

#include <cstdio>
#include <vector>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionColor.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"

using namespace platform;

const char* const QZSprite::kPlaceholderFile = "base/none.png";

namespace {

// Takes back a node whose initialiser failed; nothing else holds it yet.
template <typename T>
T* finish(T* node, bool ok) {
    if (ok) {
        // The pool takes over the creator's reference, so a caller who wants to keep the node must
        // retain it or add it to a parent.
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

void runSequence(Node* target, std::vector<FiniteTimeAction*>& steps) {
    if (steps.empty()) return;
    if (Sequence* sequence = Sequence::create(steps)) target->runAction(sequence);
}

}  // namespace

// ---- creation

QZSprite* QZSprite::create() {
    QZSprite* sprite = new QZSprite();
    return finish(sprite, sprite->init());
}

QZSprite* QZSprite::create(const char* fileName) {
    if (!fileName || !*fileName) {
        qzLog("QZSprite::create", "no file name");
        return nullptr;
    }
    QZSprite* sprite = new QZSprite();
    return finish(sprite, sprite->initWithFile(fileName));
}

QZSprite* QZSprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        qzLog("QZSprite::createWithSpriteFrame", "no frame");
        return nullptr;
    }
    QZSprite* sprite = new QZSprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame));
}

QZSprite* QZSprite::createWithSpriteFrameName(const char* name) {
    if (!name || !*name) {
        qzLog("QZSprite::createWithSpriteFrameName", "no frame name");
        return nullptr;
    }
    QZSprite* sprite = new QZSprite();
    return finish(sprite, sprite->initWithSpriteFrameName(name));
}

QZSprite* QZSprite::createWithSpriteFrame() {
    QZSprite* sprite = new QZSprite();
    bool ok = sprite->init();
    // The mark sends a later load by name to the sprite frame cache. loaded_ is still true from
    // its initial value, so that load has to come through the overload taking a name, which clears
    // it.
    sprite->isSpriteFrame_ = true;
    return finish(sprite, ok);
}

QZSprite* QZSprite::spriteWithoutLoad(const char* fileName) {
    QZSprite* sprite = new QZSprite();
    sprite->spriteFileName_ = fileName ? fileName : "";
    // The placeholder goes in through the base class, so it does not overwrite the name stored
    // just before.
    sprite->loadLazySpriteTexture();
    return finish(sprite, true);
}

// ---- initialisers

bool QZSprite::initWithFile(const std::string& file) {
    // The name and state change only when the picture is there, so a failed
    // re-initialisation leaves the sprite exactly as it was.
    if (!Sprite::initWithFile(file)) return false;
    loaded_ = true;
    spriteFileName_ = file;
    resetSelectedFramePos();
    return true;
}

bool QZSprite::initWithFile(const std::string& file, const Rect& rect) {
    if (!Sprite::initWithFile(file, rect)) return false;
    loaded_ = true;
    spriteFileName_ = file;
    resetSelectedFramePos();
    return true;
}

bool QZSprite::initWithSpriteFrameName(const std::string& name) {
    // The engine's version ends in initWithSpriteFrame, which marks the state.
    if (!Sprite::initWithSpriteFrameName(name)) return false;
    spriteFileName_ = name;
    return true;
}

// Only the frame is known here, so spriteFileName_ stays as it was; initWithSpriteFrameName fills
// it in afterwards.
bool QZSprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Sprite::initWithSpriteFrame(frame)) return false;
    loaded_ = true;
    isSpriteFrame_ = true;
    return true;
}

// ---- picture loading

void QZSprite::loadLazySpriteTexture() {
    // The placeholder is shown plain: opacity2 and color2 come back with the picture.
    if (!Sprite::initWithFile(kPlaceholderFile)) Sprite::initWithTexture(nullptr, Rect(), false);
    Sprite::setColor(Color3B::white());
    Sprite::setOpacity(255);
    loaded_ = false;
}

void QZSprite::applyOpacityAndColor2() {
    Sprite::setOpacity(opacity2_);
    Sprite::setColor(color2_);
}

void QZSprite::applyLoadedTexture(Texture2D* texture) {
    if (!texture) return;
    // Re-initialising may reset the anchor, so it is carried across by hand; otherwise a picture
    // swap could shift the sprite.
    Point anchor = getAnchorPoint();
    Sprite::initWithTexture(texture);
    setAnchorPoint(anchor);
    applyOpacityAndColor2();
    resetSelectedFramePos();
}

// Touches neither loaded_ nor the name, so QZSpriteAni can also use it to bring the sprite's own
// picture back after an animation. When the picture is missing, the one on show stays.
void QZSprite::reloadNamedPicture() {
    if (isSpriteFrame_) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(spriteFileName_);
        if (!frame) {
            qzLog("QZSprite::loadSpriteTexture", ("no sprite frame " + spriteFileName_).c_str());
            return;
        }
        Point anchor = getAnchorPoint();
        Sprite::initWithSpriteFrame(frame);
        setAnchorPoint(anchor);
        applyOpacityAndColor2();
        resetSelectedFramePos();
        return;
    }
    // The texture cache writes the one log line for a missing picture.
    applyLoadedTexture(TextureCache::getInstance()->addImage(spriteFileName_));
}

void QZSprite::loadSpriteTexture(bool async) {
    // Repeated calls cost nothing: the picture is not fetched again until unloadSpriteTexture or
    // the overload taking a name clears loaded_. This holds after a failed load too, since the
    // flag is set before the outcome is known.
    if (loaded_) return;
    loaded_ = true;  // at once, even while an asynchronous load is still on its way
    // Sprite frames are looked up directly in their cache, so async matters only for pictures
    // named by file.
    if (async && !isSpriteFrame_) {
        // The cache holds the sprite until the texture arrives on the rendering thread.
        TextureCache::getInstance()->addImageAsync(spriteFileName_, this,
                                                   callfuncO_selector(QZSprite::onAsyncTextureLoaded));
        return;
    }
    reloadNamedPicture();
}

void QZSprite::onAsyncTextureLoaded(Ref* object) {
    Texture2D* texture = static_cast<Texture2D*>(object);
    if (!texture) return;
    // A load that was overtaken — the sprite was unloaded, or now shows another
    // picture — must not bring back an old one.
    if (!loaded_ || isSpriteFrame_) return;
    // If a.png is requested and then b.png, the arrival of a.png finds spriteFileName_ already set
    // to b.png; the cache's entry for that name is not this texture, so it is dropped.
    if (TextureCache::getInstance()->textureForKey(spriteFileName_) != texture) return;
    applyLoadedTexture(texture);
}

void QZSprite::loadSpriteTexture(const std::string& fileName, bool async) {
    spriteFileName_ = fileName;
    // Without this the guard in the other overload would return at once. Only the flag changes,
    // not the picture: the old one stays on show until the new one is ready.
    loaded_ = false;
    loadSpriteTexture(async);
}

void QZSprite::loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) {
    if (!suffix) return;
    // A leading '|' is a switch, not text to add: fileName replaces the whole name.
    // loadSpriteTextureRemoveSuffix answers the same mark by loading normalFileName.
    if (suffix[0] == '|') {
        loadSpriteTexture(std::string(fileName ? fileName : ""), async);
        return;
    }
    if (spriteFileName_.empty()) return;
    std::string name = QZUtils::addFileSuffix(spriteFileName_.c_str(), suffix, fileName ? fileName : "");
    // An unchanged name needs no reload. A changed one is loaded even if the sprite was still
    // lazy, so a suffix swap ends the placeholder state.
    if (name != spriteFileName_) loadSpriteTexture(name, async);
}

void QZSprite::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    if (!suffix) return;
    if (suffix[0] == '|') {
        loadSpriteTexture(normalFileName, async);
        return;
    }
    if (spriteFileName_.empty()) return;
    std::string name = QZUtils::removeFileSuffix(spriteFileName_.c_str(), suffix);
    if (name != spriteFileName_) loadSpriteTexture(name, async);
}

void QZSprite::unloadSpriteTexture() {
    if (!loaded_) return;
    Point anchor = getAnchorPoint();
    // Also clears loaded_, which makes onAsyncTextureLoaded ignore a texture that arrives while
    // the sprite is unloaded.
    loadLazySpriteTexture();
    setAnchorPoint(anchor);
}

// ---- tint and opacity

void QZSprite::setOpacity2(uint8_t opacity) {
    opacity2_ = opacity;
    // On a lazy sprite the value is only stored: after setOpacity2(128) the placeholder stays at
    // 255, and the next successful load applies 128.
    if (loaded_) Sprite::setOpacity(opacity);
}

void QZSprite::setColor2(const Color3B& color) {
    color2_ = color;
    if (loaded_) Sprite::setColor(color);
}

// ---- rectangles

Rect QZSprite::getContentRectNotTransform() {
    return Rect(Point(), getContentSize());
}

// Counts only the sprite's own scale, not its parents', and keeps the sign: 100 × 50 at scales 2
// and -1 gives 200 × -50.
Size QZSprite::getContentScaleSize() {
    const Size& size = getContentSize();
    return Size(size.width * getScaleX(), size.height * getScaleY());
}

Rect QZSprite::getContentRectInWorld() {
    return nodeToWorldTransform().applyToRect(getContentRectNotTransform());
}

// ---- fades

void QZSprite::runActionFadeOut(float duration, float delay, bool hide, int, bool stop) {
    // Runs before the checks below, so a call that then declines to fade has still cancelled the
    // earlier actions and timers.
    if (stop) {
        stopAllActions();
        unscheduleAllSelectors();
    }
    if (!isVisible() || !loaded_) return;
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(FadeOut::create(duration));
    // Hiding comes last so that the fade can be seen. opacity2_ is untouched by all this, which
    // lets a later runActionFadeIn return to the right opacity.
    if (hide) steps.push_back(Hide::create());
    runSequence(this, steps);
}

void QZSprite::runActionFadeIn(float duration, float delay, bool show, int, bool stop) {
    if (stop) {
        stopAllActions();
        unscheduleAllSelectors();
    }
    // A hidden sprite fades in only when show is set, and a placeholder does not fade in at all.
    if ((!isVisible() && !show) || !loaded_) return;
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) {
        Sprite::setOpacity(0);  // stays out of sight through the delay
        steps.push_back(DelayTime::create(delay));
    }
    steps.push_back(Show::create());
    steps.push_back(FadeIn::create(duration));
    // Whatever opacity FadeIn ends on, the sprite settles at opacity2_. The value is read when
    // this step runs, so a setOpacity2 during the fade still counts.
    steps.push_back(CallFunc::create([this] { Sprite::setOpacity(opacity2_); }));
    runSequence(this, steps);
}

void QZSprite::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) {
    if (stop) {
        stopAllActions();
        unscheduleAllSelectors();
    }
    // Unlike the other two fades, this one also runs on hidden or lazy sprites. The target is not
    // stored in opacity2_, so the next reload or fade-in goes back to the old value.
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), FadeTo::create(duration, opacity)};
    runSequence(this, steps);
}

// ---- enabled state and cloning

void QZSprite::setEnabled(bool value, bool recursive) {
    QZBase::setEnabled(value, recursive);
    // Both swaps load synchronously, so the new look is in place when this returns. With the
    // suffix "|", disabling shows disabledFileName and enabling shows normalFileName.
    if (disabledSpriteSuffix && *disabledSpriteSuffix) {
        if (value)
            loadSpriteTextureRemoveSuffix(disabledSpriteSuffix, false);
        else
            loadSpriteTextureAddSuffix(disabledSpriteSuffix, disabledFileName.c_str(), false);
    }
    if (!recursive) return;
    std::vector<Node*> children = getChildren();  // a swap may not change them, but stay safe
    // A child that is not a QZBase is skipped, and this loop does not look for interactive nodes
    // beneath it.
    for (Node* child : children)
        if (QZBase* base = QZBase::convertToQZBase(child)) base->setEnabled(value, true);
}

QZBase* QZSprite::clone(bool withEvents, bool) {
    QZSprite* copy = nullptr;
    // Three cases: without a name there is nothing to look up and the copy starts empty; a loaded
    // sprite's picture is loaded again, which can fail; a lazy sprite's copy stays lazy and takes
    // just the name.
    if (spriteFileName_.empty()) {
        copy = isSpriteFrame_ ? createWithSpriteFrame() : create();
    } else if (loaded_) {
        copy = isSpriteFrame_ ? createWithSpriteFrameName(spriteFileName_.c_str()) : create(spriteFileName_);
    } else {
        copy = spriteWithoutLoad(spriteFileName_);
        if (copy) copy->isSpriteFrame_ = isSpriteFrame_;  // a lazy frame loads as a frame again
    }
    if (!copy) {
        qzLog("QZSprite::clone", ("cannot copy " + spriteFileName_).c_str());
        return nullptr;
    }
    QZBase::copyProperties(this, copy, withEvents);
    copy->opacity2_ = opacity2_;  // so the copy's next reload keeps the same opacity
    // The opacity on show can differ from opacity2_, for example halfway through a fade, so the
    // two are copied separately.
    copy->Sprite::setOpacity(getOpacity());
    copy->setColor2(color2_);
    copy->setBlendFunc(getBlendFunc());
    return copy;
}

// ---- touch registration

void QZSprite::addTouchDelegate() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // The two registrations are independent, and a sprite with flags from both groups gets both.
    // With no flag set, nothing is registered.
    if (clickAble || moveAble) {
        dispatcher->addTargetedDelegate(this, touchPriority, swallowsTouches);
        touchDelegateRegistered_ = true;
    }
    if (multiTouchScale || multiTouchRotate) {
        dispatcher->addStandardDelegate(this, touchPriority);
        touchDelegateRegistered_ = true;
    }
}

void QZSprite::onEnter() {
    // Runs before the touch flags are read, so changes it makes to them still count for this
    // registration.
    doOnEnter();
    if (autoRegisterTouchDelegate) addTouchDelegate();
    Sprite::onEnter();
}

void QZSprite::onExit() {
    doOnExit();
    // A delegate added by calling addTouchDelegate directly while autoRegisterTouchDelegate is off
    // is not removed here; that is left to whoever added it.
    if (autoRegisterTouchDelegate && touchDelegateRegistered_) {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        touchDelegateRegistered_ = false;
    }
    Sprite::onExit();
}

bool QZSprite::onTouchBegan(Touch* touch) {
    // The answer tells the dispatcher whether this sprite claims the touch and so receives its
    // later moves and its end.
    return touchBegan(touch);
}
void QZSprite::onTouchMoved(Touch* touch) {
    touchMoved(touch);
}
void QZSprite::onTouchEnded(Touch* touch) {
    touchEnded(touch);
}
void QZSprite::onTouchCancelled(Touch* touch) {
    touchCancelled(touch);
}
void QZSprite::onTouchesBegan(const TouchSet& touches) {
    touchesBegan(touches);
}
void QZSprite::onTouchesMoved(const TouchSet& touches) {
    touchesMoved(touches);
}
void QZSprite::onTouchesEnded(const TouchSet& touches) {
    touchesEnded(touches);
}
void QZSprite::onTouchesCancelled(const TouchSet& touches) {
    touchesCancelled(touches);
}

std::string QZSprite::describe() const {
    char head[64];
    // Only the tag and fixed words go through the buffer: with a 32-bit int at most 33 characters,
    // well within 64. The name can be of any length and is appended as a string.
    std::snprintf(head, sizeof head, "<QZSprite tag=%d %s ", getTag(), loaded_ ? "loaded" : "lazy");
    return head + spriteFileName_ + ">";
}
