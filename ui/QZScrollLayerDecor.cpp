// What the strip shows around its items: the previous-page and next-page
// buttons, the page dots, a background node or colour, and fades that take the
// buttons along.
#include "platform/action/ActionInterval.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace {
constexpr int kScrollButtonZ = 9999;
constexpr int kBackgroundZ = -1000;
constexpr int kBackgroundColorZ = -999999;
}  // namespace

// ---- scroll buttons

void QZScrollLayer::showScrollButton(const char* leftFile, const char* rightFile, float scale,
                                     const char* soundFile, Node* parent, float leftX, float leftY,
                                     float rightX, float rightY, Ref* target, SEL_CallFuncND selector) {
    // The target is shared with the strip's other callbacks, so null keeps the one set earlier,
    // while the selector is replaced even by null. All three are stored even when no parent is
    // found below.
    if (target) callbackTarget_ = target;
    scrollButtonSelector_ = selector;
    scrollButtonSound_ = soundFile ? soundFile : "";
    // The buttons hang on the strip's parent, or on the node given, so they stay put while the
    // strip scrolls.
    if (!parent) parent = getParent();
    if (!parent) {
        qzLog("QZScrollLayer::showScrollButton", "no parent for the buttons");
        return;
    }
    removeScrollButton();

    const bool clickable = pageMode_ || (callbackTarget_ && scrollButtonSelector_);
    auto make = [&](const char* file, float x, float y, int tag, bool left) -> QZSprite* {
        QZSprite* button = file ? QZSprite::create(file) : nullptr;
        if (!button) {
            qzLog("QZScrollLayer::showScrollButton", "no button picture, tag", tag);
            return nullptr;
        }
        button->setScale(scale);
        // Both coordinates zero ask for automatic placement, half a button inside the edge of
        // scrollRect_. With a rectangle from x 0 to 600 and a button 40 wide, the left one lands
        // at 20 and the right one at 580. In a vertical strip the left one goes to the top, the
        // right one to the bottom.
        if (x == 0 && y == 0) {
            const Size size = button->getContentScaleSize();
            const Rect& r = scrollRect_;
            if (horizontal_) {
                x = left ? r.getMinX() + size.width / 2 : r.getMaxX() - size.width / 2;
                y = r.getMidY();
            } else {
                x = r.getMidX();
                y = left ? r.getMaxY() - size.height / 2 : r.getMinY() + size.height / 2;
            }
        }
        button->setPosition(x, y);
        if (clickable) button->setOnClick(this, callfuncND_selector(QZScrollLayer::onScrollButtonClick));
        // Starts hidden; updateScrollButtons shows what the position allows once both are built,
        // or setVisible(true) does so later for a hidden strip.
        button->setVisible(false);
        button->touchPriority = touchPriority - 2;
        button->swallowsTouches = true;
        parent->addChild(button, kScrollButtonZ, tag);
        // A retain beside the parent's own keeps the member pointer valid if the parent drops its
        // children; removeScrollButton gives it back.
        button->retain();
        return button;
    };
    scrollButtonLeft_ = make(leftFile, leftX, leftY, kScrollButtonLeftTag, true);
    scrollButtonRight_ = make(rightFile, rightX, rightY, kScrollButtonRightTag, false);
    if (isVisible()) updateScrollButtons(axisPosition());
}

void QZScrollLayer::onScrollButtonClick(Node* node, void* touch) {
    if (!node) return;
    ScopedRetain alive(this);  // the button's listener may remove the strip
    if (pageMode_) {
        if (node->getTag() == kScrollButtonLeftTag)
            showPrevPage();
        else if (node->getTag() == kScrollButtonRightTag)
            showNextPage();
    }
    if (!scrollButtonSound_.empty()) QZUtils::playEffect(scrollButtonSound_.c_str());
    if (callbackTarget_ && scrollButtonSelector_) (callbackTarget_->*scrollButtonSelector_)(node, touch);
}

// Takes the position as an argument because a release passes the place where the glide will end,
// before the strip gets there. Horizontally, with limits -900 and 0, position 0 hides the left
// button and -900 the right one; vertically the limits swap roles. Without isPageScrollAni_ both
// show.
void QZScrollLayer::updateScrollButtons(float p) {
    bool left = true, right = true;
    if (isPageScrollAni_) {
        const float lo = getMinPosition();
        const float hi = getMaxPosition();
        left = horizontal_ ? p < hi : p > lo;
        right = horizontal_ ? p > lo : p < hi;
    }
    if (scrollButtonLeft_) scrollButtonLeft_->setVisible(left);
    if (scrollButtonRight_) scrollButtonRight_->setVisible(right);
}

void QZScrollLayer::setScrollButtonVisible(bool visible) {
    if (visible) {
        updateScrollButtons(axisPosition());
        return;
    }
    if (scrollButtonLeft_) scrollButtonLeft_->setVisible(false);
    if (scrollButtonRight_) scrollButtonRight_->setVisible(false);
}

void QZScrollLayer::removeScrollButton() {
    for (QZSprite** button : {&scrollButtonLeft_, &scrollButtonRight_}) {
        if (!*button) continue;
        (*button)->removeFromParentAndCleanup(true);
        (*button)->release();
        *button = nullptr;
    }
}

// The buttons are not children of the strip, so its visibility has to be passed on to them.
// Showing the strip again still leaves a button hidden at its end.
void QZScrollLayer::setVisible(bool visible) {
    QZLayer::setVisible(visible);
    setScrollButtonVisible(visible);
}

// ---- page dots

void QZScrollLayer::setPageChangedTrackbar(QZTrackBar* trackBar) {
    // Retained before the old one is released, so giving the same bar again cannot free it.
    if (trackBar) trackBar->retain();
    if (pageChangedTrackbar_) pageChangedTrackbar_->release();
    pageChangedTrackbar_ = trackBar;
    if (!trackBar) return;
    // The count goes first: setCount rebuilds the dots and moves the selection, which the next
    // line puts on the real page. A count of 0 is ignored there, and the bar is just hidden.
    trackBar->setCount(static_cast<int>(pageCount_));
    trackBar->setSelectIndex(static_cast<int>(currentPage_));
    trackBar->setVisible(pageCount_ > 1);
}

// ---- background

void QZScrollLayer::setBackground(QZBase* node, float x, float y) {
    Node* added = node ? node->nodeInstance() : nullptr;
    if (added) added->retain();  // the same node may be given again
    dropBackground();
    if (!added) return;
    background_ = node;  // keeps the retain taken above
    added->setPosition(x, y);
    addChild(added, kBackgroundZ);
}

void QZScrollLayer::dropBackground() {
    if (!background_) return;
    Node* old = background_->nodeInstance();
    // Detached only while it still belongs to the strip; a node moved elsewhere stays there and
    // only loses the strip's retain.
    if (old->getParent() == this) old->removeFromParentAndCleanup(true);
    old->release();
    background_ = nullptr;
}

void QZScrollLayer::setBackgroundGradientColor(const Color4B& start, const Color4B& end,
                                               const Point& vector) {
    if (backgroundColorLayer_ && backgroundColorLayer_->getParent() != this) {
        backgroundColorLayer_->release();  // taken away by someone else: make a new one
        backgroundColorLayer_ = nullptr;
    }
    if (!backgroundColorLayer_) {
        backgroundColorLayer_ = LayerGradient::create(start, end, vector);
        if (!backgroundColorLayer_) {
            qzLog("QZScrollLayer::setBackgroundGradientColor", "no colour layer");
            return;
        }
        backgroundColorLayer_->retain();
        const Size win = Director::getInstance()->getWinSize();
        // The colour reaches one window beyond the content at both ends, so pulling the strip past
        // an end still shows colour. Horizontally, a window 800 wide and content of 2000 give a
        // layer 3600 wide that starts 800 left of the rectangle.
        if (horizontal_) {
            backgroundColorLayer_->setPosition(scrollRect_.origin.x - win.width, scrollRect_.origin.y);
            backgroundColorLayer_->setContentSize(Size(2 * win.width + contentWidth_, contentHeight_));
        } else {
            backgroundColorLayer_->setPosition(scrollRect_.origin.x,
                                               scrollRect_.origin.y - contentHeight_ - win.height);
            backgroundColorLayer_->setContentSize(Size(contentWidth_, 2 * win.height + contentHeight_));
        }
        addChild(backgroundColorLayer_, kBackgroundColorZ);
        return;
    }
    // An existing layer is only recoloured; place and size stay as set at creation. Color3B has no
    // alpha, so the opacity goes separately.
    backgroundColorLayer_->setStartColor(Color3B(start.r, start.g, start.b));
    backgroundColorLayer_->setStartOpacity(start.a);
    backgroundColorLayer_->setEndColor(Color3B(end.r, end.g, end.b));
    backgroundColorLayer_->setEndOpacity(end.a);
    backgroundColorLayer_->setVector(vector);
}

void QZScrollLayer::setBackgroundColor(const Color3B& color) {
    // A plain colour is an opaque gradient with equal ends, so it shares the one layer with
    // gradients and either can replace the other.
    const Color4B c(color.r, color.g, color.b, 255);
    setBackgroundGradientColor(c, c, Point(0, -1));
}

// ---- fades

void QZScrollLayer::runActionFadeIn(float duration, float delay, bool flag) {
    QZLayer::runActionFadeIn(duration, delay, flag, 1, false);
    if (!scrollButtonLeft_ && !scrollButtonRight_) return;
    // Settles which buttons the position allows; the loop then fades in just those, and one at its
    // end stays hidden.
    updateScrollButtons(axisPosition());
    for (QZSprite* button : {scrollButtonLeft_, scrollButtonRight_}) {
        if (!button || !button->isVisible()) continue;
        button->stopAllActions();
        button->setVisible(false);
        button->runActionFadeIn(duration, delay, true, 0, true);
    }
}

void QZScrollLayer::runActionFadeOut(float duration, float delay) {
    QZLayer::runActionFadeOut(duration, delay, false, 1, false);
    for (QZSprite* button : {scrollButtonLeft_, scrollButtonRight_}) {
        if (!button || !button->isVisible()) continue;
        button->stopAllActions();
        button->runActionFadeOut(duration, delay, true, 0, true);
    }
}
