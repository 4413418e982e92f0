// The modal container of every dialog: one content node (anything with the
// toolkit's touch behaviour) in front of a black mask that covers the window,
// darkens in and out, and takes every touch that misses the content, so nothing
// behind the dialog can be touched. Taps on the mask reach the click-outside
// handler; the content pops or zooms in and out; the dialog can remove itself.
#pragma once

#include <cstdint>

#include "platform/base/Selectors.h"
#include "toolkit/QZLayer.h"

namespace platform {
class LayerColor;
}

enum ZRModalDialogAnimationType {
    ZRModalDialogAnimationNone = 0,
    ZRModalDialogAnimationPop = 1,   // overshoot and settle
    ZRModalDialogAnimationZoom = 2,  // back easing; fades and shrinks on close
};

class ZRModalDialog : public QZLayer {
public:
    static constexpr int kTouchPriority = -99999;
    static constexpr int kContentTouchPriority = -127;
    static constexpr int kMaskOpacity = 150;     // fully faded in
    static constexpr float kMaskFadeRate = 300;  // opacity per second
    static constexpr float kMaskFadeInterval = 0.01f;
    static constexpr float kHideDelay = 0.6f;    // s after close
    static constexpr float kRemoveDelay = 0.7f;  // s after close(true)

    // A hidden dialog around the content; null (with a log line) without one.
    static ZRModalDialog* create(QZBase* content);
    using QZLayer::init;
    virtual bool init(QZBase* content);

    // Nothing while the dialog is visible.
    virtual void show(ZRModalDialogAnimationType type);
    virtual void show(int type);
    // Nothing once the content is disabled; with remove the dialog leaves its parent.
    virtual void close(bool remove);
    bool isShowing();

    // Called with the dialog when a tap lands outside the content.
    void setOnClickOutside(platform::Ref* target, platform::SEL_CallFuncND selector);

    QZBase* getContent() const { return content_; }
    platform::LayerColor* getMaskLayer() const { return maskLayer_; }
    int getAnimationType() const { return animationType_; }

    bool touchBegan(platform::Touch* touch) override;
    void doEventClick(platform::Touch* touch) override;

protected:
    ZRModalDialog() = default;
    ~ZRModalDialog() override;

    virtual void doShowAnimation(int type);
    virtual void doCloseAnimation(int type);
    void coverWindow();
    void startMaskFade(bool in);  // stops the other one first
    void onMaskFadeIn(float dt);
    void onMaskFadeOut(float dt);
    void stopMaskFades();
    float maskFadeAmount() const;

    QZBase* content_ = nullptr;                  // retained; its node is a child
    platform::LayerColor* maskLayer_ = nullptr;  // a child
    int animationType_ = ZRModalDialogAnimationNone;
    bool contentFaded_ = false;
    int64_t fadeStartMs_ = 0;
    float fadeStartOpacity_ = 0;
};
