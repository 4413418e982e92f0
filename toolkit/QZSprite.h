// The interactive sprite: a sprite node carrying the toolkit's touch behaviour,
// with lazy picture loading (a placeholder until the real picture is asked for),
// pictures named by file or by sprite frame, tint and opacity that survive every
// reload, picture swaps by file-name suffix (pressed and disabled looks),
// asynchronous loading through the texture cache, canned fades and cloning.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/TouchDispatcher.h"
#include "toolkit/QZBase.h"

namespace platform {
class SpriteFrame;
class Texture2D;
}  // namespace platform

class QZSprite : public platform::Sprite, public platform::TouchDelegate, public QZBase {
public:
    // The picture a lazy sprite shows until its own is loaded.
    static const char* const kPlaceholderFile;  // "base/none.png"

    // Every create function answers an autoreleased node, or null (with a log line).
    static QZSprite* create();  // empty
    static QZSprite* create(const char* fileName);
    static QZSprite* create(const std::string& fileName) { return create(fileName.c_str()); }
    static QZSprite* spriteWithFile(const char* fileName) { return create(fileName); }
    static QZSprite* createWithSpriteFrame(platform::SpriteFrame* frame);
    static QZSprite* createWithSpriteFrameName(const char* name);  // null when the cache has no such frame
    static QZSprite* createWithSpriteFrame();                      // empty, marked as frame-named
    // Shows the placeholder and remembers the name for a later loadSpriteTexture.
    static QZSprite* spriteWithoutLoad(const char* fileName);
    static QZSprite* spriteWithoutLoad(const std::string& fileName) {
        return spriteWithoutLoad(fileName.c_str());
    }

    // ---- initialisers (the engine sprite's, with the name and load state kept)
    bool initWithFile(const std::string& file) override;
    bool initWithFile(const std::string& file, const platform::Rect& rect) override;
    bool initWithSpriteFrameName(const std::string& name) override;
    bool initWithSpriteFrame(platform::SpriteFrame* frame) override;

    // ---- picture loading
    virtual void loadLazySpriteTexture();  // the placeholder; loaded becomes false
    void loadSpriteTexture(bool async) override;
    virtual void loadSpriteTexture(const std::string& fileName, bool async);  // lazy first, then load
    void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
    void unloadSpriteTexture() override;  // back to the placeholder; the name stays
    bool isSpriteLoaded() const { return loaded_; }
    bool isSpriteFrameNamed() const { return isSpriteFrame_; }
    const std::string& getSpriteFileName() const { return spriteFileName_; }
    void setSpriteFileName(const std::string& name) { spriteFileName_ = name; }

    // ---- tint and opacity applied at every (re)load; the placeholder is never tinted
    void setOpacity2(uint8_t opacity) override;
    void setColor2(const platform::Color3B& color) override;
    platform::Color3B getColor2() override { return color2_; }
    uint8_t getOpacity2() const { return opacity2_; }

    // ---- rectangles
    platform::Size getContentScaleSize() override;
    platform::Rect getContentRectInWorld() override;
    platform::Rect getContentRectNotTransform() override;

    // ---- fades; `stop` first stops the sprite's actions and scheduled work; depth is unused here
    void runActionFadeIn(float duration, float delay, bool show, int depth, bool stop) override;
    void runActionFadeOut(float duration, float delay, bool hide, int depth, bool stop) override;
    void runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) override;

    // Stores `enabled` and shows the disabled picture when a disabled suffix is set.
    void setEnabled(bool enabled, bool recursive) override;
    // An autoreleased copy (null when its picture cannot be made); cloneSprites is unused here.
    QZBase* clone(bool withEvents, bool cloneSprites) override;

    // ---- touch registration: on entering the scene, by the flags of that moment
    void addTouchDelegate() override;
    bool isTouchDelegateRegistered() const { return touchDelegateRegistered_; }
    platform::Node* nodeInstance() override { return this; }
    void onEnter() override;
    void onExit() override;

    // ---- the dispatcher's notifications, handed to the touch behaviour
    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;
    void onTouchCancelled(platform::Touch* touch) override;
    void onTouchesBegan(const platform::TouchSet& touches) override;
    void onTouchesMoved(const platform::TouchSet& touches) override;
    void onTouchesEnded(const platform::TouchSet& touches) override;
    void onTouchesCancelled(const platform::TouchSet& touches) override;

    std::string describe() const override;

protected:
    QZSprite() = default;
    ~QZSprite() override = default;

    // Shows the whole texture, keeping the anchor and applying opacity2 / color2.
    // Nothing for a null texture (a missing picture leaves the sprite as it was).
    void applyLoadedTexture(platform::Texture2D* texture);
    // Shows the picture named by spriteFileName now (file or frame), as a reload does.
    void reloadNamedPicture();

    bool touchDelegateRegistered_ = false;
    std::string spriteFileName_;
    bool loaded_ = true;
    bool isSpriteFrame_ = false;
    uint8_t opacity2_ = 255;
    platform::Color3B color2_ = platform::Color3B::white();

private:
    void onAsyncTextureLoaded(platform::Ref* texture);
    void applyOpacityAndColor2();
};
