#include "ui/ZRModalDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/action/ActionColor.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

// Deep enough for any layout the content may be built from.
constexpr int kFadeDepth = 64;

}  // namespace

ZRModalDialog* ZRModalDialog::create(QZBase* content) {
    ZRModalDialog* dialog = new ZRModalDialog();
    if (!dialog->init(content)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

ZRModalDialog::~ZRModalDialog() {
    if (content_) content_->nodeInstance()->release();
}

bool ZRModalDialog::init(QZBase* content) {
    if (!content || !content->nodeInstance()) {
        qzLog(__func__, "a dialog needs a content node");
        return false;
    }
    if (content->nodeInstance()->getParent()) {
        qzLog(__func__, "the content already has a parent");
        return false;
    }
    if (!QZLayer::init()) return false;
    setVisible(false);
    clickAble = true;
    noClickMoveEffect();
    swallowsTouches = true;
    touchPriority = kTouchPriority;

    maskLayer_ = LayerColor::create(Color4B(0, 0, 0, 0));
    if (!maskLayer_) return false;
    addChild(maskLayer_);

    content_ = content;
    Node* node = content->nodeInstance();
    node->retain();
    content->saveCurrentScale();
    content->clickAble = true;
    content->noClickMoveEffect();
    content->swallowsTouches = true;
    content->setNewTouchPriority(kContentTouchPriority);
    content->setEnabled(false, true);
    addChild(node);
    coverWindow();
    return true;
}

void ZRModalDialog::coverWindow() {
    const Size win = Director::getInstance()->getWinSize();
    // The window's corners in the dialog's own space, wherever the dialog sits.
    const Point a = convertToNodeSpace(Point(0, 0));
    const Point b = convertToNodeSpace(Point(win.width, win.height));
    maskLayer_->ignoreAnchorPointForPosition(true);
    maskLayer_->setPosition(Point(std::min(a.x, b.x), std::min(a.y, b.y)));
    maskLayer_->changeWidthAndHeight(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    // Touches are taken anywhere in the window; the content's own area is declined.
    setCustomizeTouchRect(Rect(0, 0, win.width, win.height), false);
}

void ZRModalDialog::show(ZRModalDialogAnimationType type) {
    show(static_cast<int>(type));
}

void ZRModalDialog::show(int type) {
    if (isVisible()) return;
    animationType_ = type;
    Node* node = content_->nodeInstance();
    node->setVisible(false);
    content_->setEnabled(true, true);
    setVisible(true);
    coverWindow();
    startMaskFade(true);
    doShowAnimation(type);
}

void ZRModalDialog::doShowAnimation(int type) {
    Node* node = content_->nodeInstance();
    const float s = content_->getSavedScale();
    node->stopAllActions();
    // A zoom-out close left the content faded out; the next show starts at full opacity.
    if (contentFaded_) {
        content_->setOpacity2(255);
        contentFaded_ = false;
    }
    switch (type) {
        case ZRModalDialogAnimationPop:
            node->setScale(s * 0.5f);
            node->setVisible(true);
            node->runAction(Sequence::create({ScaleTo::create(0.2f, s * 1.2f),
                                              ScaleTo::create(0.1f, s * 0.8f), ScaleTo::create(0.1f, s)}));
            break;
        case ZRModalDialogAnimationZoom:
            node->setScale(s * 0.5f);
            node->setVisible(true);
            node->runAction(EaseBackOut::create(ScaleTo::create(0.5f, s)));
            break;
        default:
            // No animation: the content simply appears.
            node->setScale(s);
            node->setVisible(true);
            break;
    }
}

void ZRModalDialog::close(bool remove) {
    if (!content_->isEnabled()) return;
    content_->setEnabled(false, true);
    stopAllActions();
    runAction(Sequence::create({DelayTime::create(kHideDelay), Hide::create()}));
    if (remove) runAction(Sequence::create({DelayTime::create(kRemoveDelay), QZActionRemove::create()}));
    startMaskFade(false);
    doCloseAnimation(animationType_);
}

void ZRModalDialog::doCloseAnimation(int type) {
    Node* node = content_->nodeInstance();
    const float s = content_->getSavedScale();
    switch (type) {
        case ZRModalDialogAnimationPop:
            node->stopAllActions();
            node->runAction(Sequence::create(
                {ScaleTo::create(0.2f, s * 1.3f), ScaleTo::create(0.2f, s * 0.1f), Hide::create()}));
            break;
        case ZRModalDialogAnimationZoom:
            node->stopAllActions();
            content_->runActionFadeOut(0.5f, 0, false, kFadeDepth, false);
            contentFaded_ = true;
            node->runAction(
                Sequence::create({EaseBackIn::create(ScaleTo::create(0.5f, 0.5f)), Hide::create()}));
            break;
        default:
            break;
    }
}

bool ZRModalDialog::isShowing() {
    return content_->isEnabled();
}

void ZRModalDialog::setOnClickOutside(Ref* target, SEL_CallFuncND selector) {
    setOnClick(target, selector);
}

bool ZRModalDialog::touchBegan(Touch* touch) {
    if (!touch || !isVisible() || !enabled) return false;
    // The content's own touches are left to it (it sits behind the dialog in
    // priority) while it can take them; a closing content is disabled, and its
    // touches are swallowed here so they cannot reach the scene behind.
    if (content_->isEnabled() && content_->containsTouchLocation(touch)) return false;
    return QZLayer::touchBegan(touch);
}

void ZRModalDialog::doEventClick(Touch* touch) {
    // A dialog on its way out reports no more taps.
    if (!isShowing()) return;
    QZLayer::doEventClick(touch);
}

void ZRModalDialog::stopMaskFades() {
    unschedule(schedule_selector(ZRModalDialog::onMaskFadeIn));
    unschedule(schedule_selector(ZRModalDialog::onMaskFadeOut));
}

void ZRModalDialog::startMaskFade(bool in) {
    stopMaskFades();
    fadeStartMs_ = QZUtils::millisecond();
    fadeStartOpacity_ = maskLayer_->getOpacity();
    if (in)
        schedule(schedule_selector(ZRModalDialog::onMaskFadeIn), kMaskFadeInterval);
    else
        schedule(schedule_selector(ZRModalDialog::onMaskFadeOut), kMaskFadeInterval);
}

// The fades go by the clock rather than by the sum of the ticks' intervals, so the
// mask takes the same half second whatever the frame rate.
float ZRModalDialog::maskFadeAmount() const {
    const int64_t passed = QZUtils::millisecond() - fadeStartMs_;
    return kMaskFadeRate * static_cast<float>(std::max<int64_t>(0, passed)) / 1000.0f;
}

void ZRModalDialog::onMaskFadeIn(float) {
    const float opacity = std::min<float>(kMaskOpacity, fadeStartOpacity_ + maskFadeAmount());
    maskLayer_->setOpacity(static_cast<uint8_t>(opacity));
    if (opacity >= kMaskOpacity) unschedule(schedule_selector(ZRModalDialog::onMaskFadeIn));
}

void ZRModalDialog::onMaskFadeOut(float) {
    const float opacity = std::max(0.0f, fadeStartOpacity_ - maskFadeAmount());
    maskLayer_->setOpacity(static_cast<uint8_t>(opacity));
    if (opacity <= 0) unschedule(schedule_selector(ZRModalDialog::onMaskFadeOut));
}
