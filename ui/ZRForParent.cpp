/*
 * Builds the gate, counts taps on the bird and reports a pass to the caller. Both show forms
 * create a gate and pass it to open(), which initialises it, adds it to the parent and shows its
 * dialog. From then on onButtonClick() drives it: each counted tap replaces the timer running on
 * the gate, and that timer ends in passedAndCloseMe() or closeMe(). Whichever of the two comes
 * first sets finished_, which turns the other into a no-op. s_isShowing and s_current are shared
 * by all gates and keep a second one from opening.
 */
#include "ui/ZRForParent.h"

#include <utility>

#include "layout/QZSpritePList.h"
#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZSpriteAni.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRFitToVisible.h"
#include "ui/ZRModalDialog.h"

using namespace platform;

int ZRForParent::s_isShowing = -1;

namespace {
ZRForParent* s_current = nullptr;  // the open gate; not retained (its parent holds it)
const char* const kLayoutFile = "forParent/dialog.plist";
}  // namespace

bool ZRForParent::show(Node* parent, int z, SEL_ForParentPassed selector, int tag, const char* text,
                       int touchPriority) {
    return open(parent ? new ZRForParent() : nullptr, parent, z, selector, tag, text, touchPriority);
}

bool ZRForParent::showWithHandler(Node* parent, int z, PassedHandler passed, int tag, const char* text,
                                  int touchPriority) {
    ZRForParent* gate = parent ? new ZRForParent() : nullptr;
    // Stored before open(), which carries only a selector; with that null, passedAndCloseMe()
    // falls back on this handler.
    if (gate) gate->passedHandler_ = std::move(passed);
    return open(gate, parent, z, nullptr, tag, text, touchPriority);
}

// Takes over the caller's reference to the gate: released on failure, autoreleased on success,
// when the parent's child list keeps it alive. The gate is null only when the parent is, so that
// check has to come first.
bool ZRForParent::open(ZRForParent* gate, Node* parent, int z, SEL_ForParentPassed selector, int tag,
                       const char* text, int touchPriority) {
    if (!parent) {
        qzLog("ZRForParent::show", "no parent to show the gate on");
        return false;
    }
    if (s_isShowing == 1) {  // one gate at a time
        gate->release();
        return false;
    }
    // The random numbers are seeded on the first attempt only: nothing here sets the state back to
    // −1, even if init() then fails.
    if (s_isShowing == -1) {
        QZUtils::randomize();
        s_isShowing = 0;
    }
    if (!gate->init(parent, selector, tag, text, touchPriority)) {
        gate->release();
        qzLog("ZRForParent::show", "the gate could not be built");
        return false;
    }
    gate->autorelease();
    parent->addChild(gate, z);
    s_current = gate;
    s_isShowing = 1;
    // Shown only after addChild(), because the dialog converts the window's corners into its own
    // space, which depends on the nodes above it.
    gate->show();
    return true;
}

ZRForParent* ZRForParent::current() {
    return s_isShowing == 1 ? s_current : nullptr;
}

ZRForParent::~ZRForParent() {
    // A gate taken away with its scene while open must not keep every later gate out.
    if (s_current == this) {
        s_current = nullptr;
        if (s_isShowing == 1) s_isShowing = 0;
    }
}

bool ZRForParent::init(Node* parent, SEL_ForParentPassed selector, int tag, const char* text,
                       int touchPriority) {
    if (!Layer::init()) return false;
    // The parent is not retained, and it is the object the selector is called on.
    callbackTarget_ = parent;
    callbackSelector_ = selector;
    callbackTag_ = tag;
    // A null text leaves userText_ empty, so the callback receives "" rather than null.
    if (text) userText_ = text;
    const int priority = touchPriority == 0 ? kDefaultTouchPriority : touchPriority;

    layout_ = QZSpritePList::create(kLayoutFile, false);
    if (!layout_) return false;
    const Size win = Director::getInstance()->getWinSize();
    layout_->setPosition(win.width / 2, win.height / 2);

    QZSprite* close = layout_->getSubSpriteByKey("btnClose");
    QZSprite* oldBird = layout_->getSubSpriteByKey("bird");
    if (!close || !oldBird || !layout_->getSubSpriteByKey("num")) {
        qzLog("ZRForParent::init", "the layout lacks btnClose, num or bird");
        layout_ = nullptr;
        return false;
    }
    close->setOnClick(this, callfuncND_selector(ZRForParent::onButtonClick));
    close->swallowsTouches = true;
    // The smaller number is asked first: by default the close button and the bird are at −200001,
    // the dialog at −200000.
    close->setNewTouchPriority(priority - 1);

    requiredTaps_ = QZUtils::randomInt(3) + 2;
    // The number is loaded as a picture, so a wider range would need a picture for each new value.
    setNumber(requiredTaps_);

    // The layout's still bird lends its picture and placement to an animated one, which then takes
    // over its index, the value onButtonClick() compares with kBirdTag.
    bird_ = QZSpriteAni::create(oldBird->getSpriteFileName());
    if (!bird_) {
        qzLog("ZRForParent::init", "the bird picture cannot be loaded");
        layout_ = nullptr;
        return false;
    }
    bird_->initAni("forParent/bird", 4, 0.2f, 1, true, 1, 1);
    bird_->setPosition(oldBird->getPosition());
    bird_->setScaleX(oldBird->getScaleX());
    bird_->setScaleY(oldBird->getScaleY());
    bird_->setRotation(oldBird->getRotation());
    bird_->swallowsTouches = true;
    bird_->setNewTouchPriority(priority - 1);
    bird_->noClickMoveEffect();
    bird_->setOnClick(this, callfuncND_selector(ZRForParent::onButtonClick));
    layout_->setSubNode(layout_->getSubNodeIndexByKey("bird"), bird_);  // same index, so the same tag

    // Before the dialog saves the card's scale for its animations.
    ZRFitToVisible::fitCentred(layout_, layout_->getScaleX());
    dialog_ = ZRModalDialog::create(layout_);
    if (!dialog_) {
        layout_ = nullptr;
        bird_ = nullptr;
        return false;
    }
    // Set after create(), whose init() gives the dialog its own default priority.
    dialog_->setNewTouchPriority(priority);
    addChild(dialog_);
    return true;
}

void ZRForParent::setNumber(int number) {
    QZSprite* num = layout_ ? layout_->getSubSpriteByKey("num") : nullptr;
    if (num) num->loadSpriteTexture(QZUtils::createFileName("forParent/", number, 3, nullptr), false);
}

void ZRForParent::show() {
    if (!dialog_) return;
    dialog_->show(ZRModalDialogAnimationPop);
    QZUtils::umengEvent1("parentControl", "show");
}

// With 3 taps required, taps 1 and 2 each start a 2 s limit and tap 3 starts the 1.5 s wait before
// the pass. A 4th tap within that wait cancels the pass and closes the gate. No limit runs before
// the first tap.
void ZRForParent::onButtonClick(Node* node, void*) {
    if (!node || finished_) return;
    if (node->getTag() == kCloseTag) {
        closeMe();
        return;
    }
    if (node->getTag() != kBirdTag) return;
    QZUtils::stopEffect(birdSoundId_);
    birdSoundId_ = QZUtils::playEffect("forParentBird");
    stopAllActions();  // a pending pass or close is replaced by this tap's verdict
    ++tapCount_;
    if (tapCount_ == requiredTaps_) {
        runAction(
            Sequence::create({DelayTime::create(kPassDelay),
                              CallFunc::create(this, callfunc_selector(ZRForParent::passedAndCloseMe))}));
    } else if (tapCount_ > requiredTaps_) {
        closeMe();
    } else {
        runAction(Sequence::create({DelayTime::create(kPauseLimit),
                                    CallFunc::create(this, callfunc_selector(ZRForParent::closeMe))}));
    }
    if (bird_) bird_->playAni(false, true, false);
}

// The state is freed at once, so another gate can open while this one still animates away. The
// dialog is told not to remove itself; it goes with the gate after kRemoveDelay, 1 s, which
// outlasts the 0.4 s pop-out of its content.
void ZRForParent::closeMe() {
    if (finished_) return;
    finished_ = true;
    // A pass still waiting must not call back once the gate has been closed.
    stopAllActions();
    QZUtils::playEffect("close");
    s_isShowing = 0;
    if (dialog_) dialog_->close(false);
    runAction(Sequence::create({DelayTime::create(kRemoveDelay), QZActionRemove::create()}));
}

void ZRForParent::passedAndCloseMe() {
    if (finished_) return;
    finished_ = true;
    // Freed before the callback, so that the callback can open a gate itself.
    s_isShowing = 0;
    retain();  // the callback may take the gate's parent away
    // The text points into the gate's own string: a receiver that needs it later must copy it.
    if (callbackTarget_ && callbackSelector_)
        (callbackTarget_->*callbackSelector_)(callbackTag_, userText_.c_str());
    else if (passedHandler_)
        passedHandler_(callbackTag_, userText_.c_str());
    removeFromParentAndCleanup(true);
    QZUtils::umengEvent1("parentControl", "passed");
    release();
}
