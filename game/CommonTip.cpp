// The tip banner of the game's scenes: a picture that slides in from the left
// edge, bouncing slightly as it arrives, and slides out to the right.
#include <string>

#include "app/ScreenScale.h"
#include "game/Common.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace Common {

std::string s_lastShowTipFileName;

namespace {

constexpr int kTipTag = 3456;
constexpr int kTipZOrder = 10001;
constexpr float kSlideSeconds = 0.3f;
constexpr float kOffScreen = 300;  // how far beyond the window edges the tip waits

}  // namespace

void showTip(Node* parent, const char* file, float y, float x, float /*scale*/) {
    if (!parent || !file || !*file) {
        qzLog("Common::showTip", "no parent or no picture");
        return;
    }
    Sprite* tip = dynamic_cast<Sprite*>(parent->getChildByTag(kTipTag));
    if (tip) {
        // A picture that cannot be loaded leaves the tip as it was, and unrecorded.
        if (!tip->initWithFile(file)) return;
    } else {
        tip = QZSprite::create(file);
        if (!tip) return;
        parent->addChild(tip, kTipZOrder, kTipTag);
    }
    s_lastShowTipFileName = file;

    tip->stopAllActions();
    tip->setScale(TO_SCALE_WIDTH);
    Director* director = Director::getInstance();
    Point target(x == 0 ? director->getWinSize().width / 2 : x, y + director->getVisibleOrigin().y);
    tip->setPosition(-kOffScreen, target.y);
    MoveTo* slide = MoveTo::create(kSlideSeconds, target);
    if (!slide) return;
    if (Sequence* in = Sequence::create({Show::create(), EaseBackOut::create(slide)})) tip->runAction(in);
}

void hideTip(Node* parent, bool animated) {
    Node* tip = parent ? parent->getChildByTag(kTipTag) : nullptr;
    if (!tip || !tip->isVisible()) return;
    if (!animated) {
        tip->setVisible(false);
        return;
    }
    tip->stopAllActions();
    Point away(Director::getInstance()->getWinSize().width + kOffScreen, tip->getPositionY());
    MoveTo* slide = MoveTo::create(kSlideSeconds, away);
    Sequence* out = slide ? Sequence::create({slide, Hide::create()}) : nullptr;
    if (out)
        tip->runAction(out);
    else
        tip->setVisible(false);
}

bool isTipShowing(Node* parent, const char* file) {
    Node* tip = parent ? parent->getChildByTag(kTipTag) : nullptr;
    if (!tip || !tip->isVisible()) return false;
    if (!file) return true;
    return s_lastShowTipFileName == file;
}

}  // namespace Common
