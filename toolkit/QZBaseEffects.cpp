// The pressed and selected look (picture swap, corner frame, tint, opacity), its
// presets and picture settings, the program-wide toggle selection, and the
// custom hit rectangle.
#include "platform/base/Log.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Color3B;
using platform::Node;
using platform::Point;

namespace {

// Switches a node's highlighted look on and off and tracks the node that last took the
// program-wide toggle selection. setIsSelected stores the flag, lets setEffect run the picture,
// frame, tint and opacity steps, then reports to the listener. The corner sprites are built when
// the frame is first shown and reused afterwards. The presets and suffix setters only store
// values, so a look already on screen changes at the next setEffect call.
const char* kFramePicture = "base/frameleft.png";

}  // namespace

void QZBase::setIsSelected(bool selected) {
    isSelected = selected;
    setEffect(selected);
    // The recursion stops after one level, because the previous holder gets false and skips this
    // block. With A selected, selecting B makes A drop its look and report first, then B reports.
    if (selected && toggleSelect && singleToggleSelection) {
        QZBase* previous = toggleSelectedObj;
        if (previous && previous != this) previous->setIsSelected(false);
        toggleSelectedObj = this;
    }
    doEventSelected();
}

void QZBase::setEffect(bool on) {
    if (hasSelectedSuffix()) {
        if (on)
            loadSpriteTextureAddSuffix(selectedSpriteSuffix, selectedFileName.c_str(), selectedSpriteAsync);
        else
            loadSpriteTextureRemoveSuffix(selectedSpriteSuffix, selectedSpriteAsync);
    }
    if (selectedFrameEffect) showSelectedFrame(on);
    // Switching off sets white and 255, not the values from before, so a node with its own tint or
    // opacity keeps it only while the matching flag is off.
    if (effectColorEnabled) setColor2(on ? effectColor : Color3B(255, 255, 255));
    if (effectOpacityEnabled) setOpacity2(on ? effectOpacity : 255);
}

void QZBase::showSelectedFrame(bool show) {
    Node* node = nodeInstance();
    if (!node) return;
    if (!selectedFrameSprites[0]) {
        if (!show) return;  // nothing to hide yet
        platform::Sprite* made[4] = {};
        // All four sprites exist before any is stored, so slot 0 speaks for the whole set and a
        // failed load is tried again at the next show.
        for (platform::Sprite*& sprite : made) {
            sprite = platform::Sprite::create(kFramePicture);
            if (!sprite) {
                qzLog("showSelectedFrame", "missing corner picture");
                return;
            }
        }
        // One picture serves four corners: index 0 stays unflipped at the top left, and the others
        // follow clockwise, in the order resetSelectedFramePos uses.
        made[1]->setFlipX(true);
        made[2]->setFlipX(true);
        made[2]->setFlipY(true);
        made[3]->setFlipY(true);
        for (int i = 0; i < 4; ++i) {
            made[i]->retain();
            made[i]->setAnchorPoint(Point(0.5f, 0.5f));
            selectedFrameSprites[i] = made[i];
        }
    }
    for (platform::Sprite* sprite : selectedFrameSprites) {
        // A removeAllChildren may have taken the frame off; put it back.
        if (sprite->getParent() != node) {
            if (sprite->getParent()) sprite->removeFromParentAndCleanup(true);
            node->addChild(sprite);
        }
        sprite->setVisible(show);
    }
    // Has to follow setVisible, since resetSelectedFramePos returns early while the frame is
    // hidden.
    resetSelectedFramePos();
}

void QZBase::resetSelectedFramePos() {
    if (!selectedFrameSprites[0] || !selectedFrameSprites[0]->isVisible()) return;
    const platform::Rect r = getContentRectNotTransform();
    // Corners are in the node's own space, as the sprites are its children: origin (0, 0) and size
    // 100 by 40 give (0, 40), (100, 40), (100, 0), (0, 0).
    const Point corners[4] = {
        Point(r.origin.x, r.origin.y + r.size.height),
        Point(r.origin.x + r.size.width, r.origin.y + r.size.height),
        Point(r.origin.x + r.size.width, r.origin.y),
        Point(r.origin.x, r.origin.y),
    };
    for (int i = 0; i < 4; ++i)
        if (selectedFrameSprites[i]) selectedFrameSprites[i]->setPosition(corners[i]);
}

void QZBase::noClickMoveEffect() {
    moveEffect = false;
    clickEffect = false;
    // With neutral values stored too, turning a flag back on alone still shows no tint or fade.
    effectColor = Color3B(255, 255, 255);
    effectOpacity = 255;
    effectColorEnabled = false;
    effectOpacityEnabled = false;
}

void QZBase::defaultClickMoveEffect() {
    moveEffect = true;
    clickEffect = true;
    effectColor = Color3B(166, 166, 166);
    effectOpacity = 180;
    effectColorEnabled = true;
    effectOpacityEnabled = true;
}

// The suffix texts are kept in the node's own strings: callers pass text read
// from layout files, which does not outlive the loading.
void QZBase::setSelectedSpriteSuffix(const char* suffix, const char* fileName, bool async) {
    if (suffix) {
        selectedSuffixText_ = suffix;
        // Taken again after each assignment, because the string may have moved its buffer.
        selectedSpriteSuffix = selectedSuffixText_.c_str();
    } else {
        selectedSuffixText_.clear();
        selectedSpriteSuffix = nullptr;
    }
    // Null keeps the earlier name, whereas setNormalFileName turns null into an empty one.
    if (fileName) selectedFileName = fileName;
    selectedSpriteAsync = async;
}

void QZBase::setSelectedFileName(const char* name) {
    setSelectedSpriteSuffix("|", name, false);
}

void QZBase::setNormalFileName(const char* name) {
    normalFileName = name ? name : "";
}

void QZBase::setDisabledSpriteSuffix(const char* suffix, const char* fileName) {
    if (suffix) {
        disabledSuffixText_ = suffix;
        disabledSpriteSuffix = disabledSuffixText_.c_str();
    } else {
        disabledSuffixText_.clear();
        disabledSpriteSuffix = nullptr;
    }
    if (fileName) disabledFileName = fileName;
}

void QZBase::setDisabledFileName(const char* name) {
    setDisabledSpriteSuffix("|", name);
}

void QZBase::setCustomizeTouchRect(const platform::Rect& rect, bool inNodeSpace) {
    customizeTouchRect = rect;
    customizeTouchRectInNodeSpace = inNodeSpace;
    customizeTouchRectEnabled = true;
}

void QZBase::cancelCustomizeTouchRect() {
    customizeTouchRectEnabled = false;
}
