/*
 * Builds a row of dots from one picture and lays a second picture over the selected one, hiding
 * the dot beneath. A change of pictures, layout or count throws the sprites away and rebuilds them
 * in recreateSprites, so setSpriteFile and setCount may come in either order and nothing is drawn
 * until both have been given. A rebuild leaves the selected sprite hidden; setSelectIndex has to
 * follow to place it. Dots are tagged with their index, which is how the selection finds them.
 */
#include "ui/QZScrollTrackBar.h"

#include "platform/render/nodes/Sprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {
constexpr int kSelectedDotTag = -1;
}

QZTrackBar* QZTrackBar::create() {
    auto* bar = new QZTrackBar();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool QZTrackBar::init() {
    if (!QZLayer::init()) return false;
    // Placed by its centre, unlike a plain layer.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Size(0, 0));
    return true;
}

void QZTrackBar::setSpriteFile(const char* normalFile, const char* selectedFile, float scale, float spacing) {
    normalFile_ = normalFile ? normalFile : "";
    selectedFile_ = selectedFile ? selectedFile : "";
    scale_ = scale;
    spacing_ = spacing;
    recreateSprites();
}

void QZTrackBar::setCount(int count) {
    if (count <= 0) return;
    count_ = count;
    recreateSprites();
    setSelectIndex(1);
}

void QZTrackBar::setSelectIndex(int index) {
    if (index < 0 || index >= count_) return;
    // Before the first selection selectedIndex_ is -1, which is also the tag of the selected
    // sprite; the index test keeps that sprite from being shown here.
    if (Node* previous = getChildByTag(selectedIndex_); previous && selectedIndex_ >= 0)
        previous->setVisible(true);
    selectedIndex_ = index;
    Node* dot = getChildByTag(index);
    if (selectedSprite_ && dot) {
        selectedSprite_->setPosition(dot->getPosition());
        selectedSprite_->setVisible(true);
        dot->setVisible(false);
    }
}

void QZTrackBar::recreateSprites() {
    removeAllChildrenWithCleanup(true);
    selectedSprite_ = nullptr;
    if (count_ < 1 || normalFile_.empty()) return;
    Sprite* probe = Sprite::create(normalFile_);
    if (!probe) {
        qzLog("QZTrackBar::recreateSprites", "no dot picture");
        return;
    }
    if (!selectedFile_.empty()) {
        selectedSprite_ = Sprite::create(selectedFile_);
        if (!selectedSprite_) qzLog("QZTrackBar::recreateSprites", "no selected dot picture");
    }
    if (selectedSprite_) {
        selectedSprite_->setScale(scale_);
        selectedSprite_->setAnchorPoint(Point(0, 0));
        selectedSprite_->setVisible(false);
        addChild(selectedSprite_, 1, kSelectedDotTag);
    }
    // The selected dot is drawn over a normal one, so it sets the cell; without it the normal dot does.
    const Size cell = (selectedSprite_ ? selectedSprite_ : probe)->getContentSize();
    const float w = cell.width * scale_;
    const float h = cell.height * scale_;
    // Spacing is not scaled. Five dots 20 wide at scale 0.5 with spacing 6 give 5 × 10 + 4 × 6 =
    // 74, with dots at 0, 16, 32, 48 and 64.
    setContentSize(Size(count_ * w + (count_ - 1) * spacing_, h));
    for (int i = 0; i < count_; ++i) {
        Sprite* dot = i == 0 ? probe : Sprite::create(normalFile_);
        if (!dot) continue;
        dot->setScale(scale_);
        dot->setAnchorPoint(Point(0, 0));
        dot->setPosition(i * (w + spacing_), 0);
        addChild(dot, 0, i);
    }
}

QZTrackBar* QZTrackBar::cloneTrackBar() const {
    QZTrackBar* copy = QZTrackBar::create();
    if (!copy) return nullptr;
    copy->normalFile_ = normalFile_;
    copy->selectedFile_ = selectedFile_;
    copy->scale_ = scale_;
    copy->spacing_ = spacing_;
    // Set directly and not through setCount, so the row is built once and the selection goes
    // straight to the original's.
    copy->count_ = count_;
    copy->recreateSprites();
    copy->setSelectIndex(selectedIndex_);
    copy->setPosition(getPosition());
    copy->setVisible(isVisible());
    return copy;
}

QZBase* QZTrackBar::clone(bool, bool) {
    return cloneTrackBar();
}
