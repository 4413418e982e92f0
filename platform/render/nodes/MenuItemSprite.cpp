/*
 * Keeps up to three pictures as children of the item and shows the one that fits its state. The
 * image setters go through replaceImage, which swaps the child, and then through
 * updateImagesVisibility, which picks the picture from enabled_ and selected_. The state methods
 * let MenuItem record the new flag before refreshing, since the choice reads those flags.
 */
#include "platform/render/nodes/MenuItemSprite.h"

#include <cassert>

#include "platform/base/Log.h"

namespace platform {

namespace {
// Tags of the pictures among the item's children, so callers' own children keep theirs.
constexpr int kNormalTag = 0x4D490001;
constexpr int kSelectedTag = 0x4D490002;
constexpr int kDisabledTag = 0x4D490003;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemSprite* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    if (!normal) {
        PLATFORM_LOG_ERROR("MenuItemSprite: no normal picture");
        return false;
    }
    // This sets enabled_ and selected_, which the image setters below read when they choose the
    // visible picture.
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the same picture again must stop here: removing it first could free it before it is
    // added back.
    if (image == slot) return;
    // A picture owned by another node is refused and the slot keeps its old one. With asserts on,
    // the program stops here instead of logging.
    if (image && image->getParent() && image->getParent() != this) {
        assert(false && "MenuItemSprite: picture already has a parent");
        PLATFORM_LOG_ERROR("MenuItemSprite: picture already belongs to another node");
        return;
    }
    // The child list is what keeps a picture alive, so the slot is overwritten straight after the
    // old one goes.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, 0, tag);
        // With its corner at the item's corner, the normal picture covers exactly the content
        // rectangle that Menu tests touches against.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(0, 0);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image && normalImage_) return;  // an item always keeps a normal look
    replaceImage(normalImage_, image, kNormalTag);
    // The size follows the normal picture alone, so a larger selected picture does not widen the
    // touch area.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normalImage_;
    // Disabled is checked before selected: an item that is both shows its disabled picture or,
    // lacking one, the normal picture, never the selected one.
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_;
    } else if (enabled_ && selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace platform
