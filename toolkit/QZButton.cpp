/*
 * Builds buttons, keeps their title label and runs their click and idle effects. The title setters
 * share one label, made by the first of them and kept for the button's life. A click passes
 * through the effect stage before it reaches QZSprite, and a running bounce stops it there. Bounce
 * and idle effect carry separate tags, so each can be found and stopped without touching the
 * other.
 */
#include "toolkit/QZButton.h"

#include <vector>

#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/render/nodes/LabelTTF.h"
#include "toolkit/QZUtils.h"

using namespace platform;

QZClickEffectType QZButton::s_defaultClickEffect = QZClickEffectNone;
std::string QZButton::s_defaultClickSoundName = "button";

namespace {

// Makes a new sequence on each call, 0.6 seconds long in all. It ends at scale 1.0, whatever scale
// the button had before.
Sequence* bounceSteps() {
    const float scales[] = {1.2f, 1.0f, 1.15f, 1.0f, 1.1f, 1.0f};
    std::vector<FiniteTimeAction*> steps;
    for (float s : scales)
        steps.push_back(ScaleTo::create(0.1f, s));
    return Sequence::create(steps);
}

}  // namespace

QZButton::QZButton() : clickEffectType(s_defaultClickEffect), clickSoundName(s_defaultClickSoundName) {}

QZButton::~QZButton() {
    if (titleControl_) titleControl_->release();
}

QZButton* QZButton::create() {
    QZButton* button = new QZButton();
    // On failure release gives up the reference that new created; on success autorelease hands it
    // over, so a caller who keeps the button must retain it.
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

QZButton* QZButton::create(const char* fileName) {
    if (!fileName || !*fileName) {
        qzLog("QZButton::create", "no file name");
        return nullptr;
    }
    QZButton* button = new QZButton();
    if (!button->initWithFile(fileName)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

void QZButton::setClickEffectDefault(QZClickEffectType type) {
    s_defaultClickEffect = type;
}

void QZButton::setClickButtonSoundName(const char* name) {
    s_defaultClickSoundName = name ? name : "";
}

// ---- title

void QZButton::checkLabelControl() {
    if (titleControl_) return;
    // If this fails the pointer stays null and the next title setter tries again.
    titleControl_ = LabelTTF::create("", "Arial", 20);
    if (!titleControl_) return;
    titleControl_->retain();
    titleControl_->setAnchorPoint(Point(0.5f, 0.5f));
    // Centred on the size the button has now; later size changes are not followed here.
    const Size& size = getContentSize();
    titleControl_->setPosition(size.width / 2, size.height / 2);
    titleControl_->setVisible(false);
    addChild(titleControl_);
}

LabelTTF* QZButton::getTitleControl() {
    return titleControl_;
}

void QZButton::setTitle(const char* text) {
    checkLabelControl();
    if (!titleControl_) return;
    bool given = text && *text;
    titleControl_->setString(given ? text : "");
    titleControl_->setVisible(given);
}

// The label is made even when the name is null or empty; only the name is ignored.
void QZButton::setTitleFont(const char* name) {
    checkLabelControl();
    if (titleControl_ && name && *name) titleControl_->setFontName(name);
}

void QZButton::setTitleColor(const Color3B& color) {
    checkLabelControl();
    if (titleControl_) titleControl_->setColor(color);
}

void QZButton::setTitleFontSize(float size) {
    checkLabelControl();
    if (titleControl_) titleControl_->setFontSize(size);
}

// ---- click and idle effects

void QZButton::playEffectScale() {
    // A direct call during a bounce starts it afresh instead of running two at once.
    stopActionByTag(kBounceActionTag);
    Sequence* bounce = bounceSteps();
    if (!bounce) return;
    bounce->setTag(kBounceActionTag);
    runAction(bounce);
}

void QZButton::doEventClick(Touch* touch) {
    if (clickEffectType != QZClickEffectNone) {
        // A tap during the bounce would restart it mid-way and fire twice: drop it.
        if (getActionByTag(kBounceActionTag)) return;
        // The sound belongs to any effect other than none, the bounce to the scale effect alone.
        if (!clickSoundName.empty()) QZUtils::playEffect(clickSoundName.c_str());
        if (clickEffectType == QZClickEffectScale) playEffectScale();
    }
    QZSprite::doEventClick(touch);
}

void QZButton::onEnter() {
    QZSprite::onEnter();
    ActionInterval* idle = nullptr;
    if (idleEffect == 1) {
        // The wait is part of the loop, so bounces start 5.6 seconds apart.
        if (Sequence* bounce = bounceSteps()) idle = Sequence::create({DelayTime::create(5.0f), bounce});
    } else if (idleEffect == 2) {
        idle = Sequence::create({ScaleTo::create(1.0f, 0.8f), ScaleTo::create(1.0f, 1.0f)});
    }
    // A button that leaves without clean-up keeps its actions: entering again must
    // not add a second idle effect on top of the first.
    stopActionByTag(kIdleActionTag);
    RepeatForever* forever = idle ? RepeatForever::create(idle) : nullptr;
    // The old idle effect is already stopped here, so entering with idleEffect 0 leaves none
    // running.
    if (!forever) return;
    forever->setTag(kIdleActionTag);
    runAction(forever);
}
