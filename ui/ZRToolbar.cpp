/*
 * Builds the buttons of a toolbar and funnels their presses, whichever kind of button they come
 * from, through onMenuClick into handleClick, which deals with the mute switches and then calls
 * the one stored callback. Image items live inside menu_, while sprite buttons are direct children
 * of the layer, so lookups by tag search both places. The music picture is never tracked here: it
 * is worked out again from the stored mute switch on entering the stage, on a music press and when
 * the file names change. init must succeed before anything else is called, because the other
 * methods use menu_ unchecked.
 */
#include "ui/ZRToolbar.h"

#include <cassert>

#include "platform/render/nodes/Menu.h"
#include "platform/render/nodes/MenuItemImage.h"
#include "platform/render/nodes/Sprite.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

int64_t ZRToolbar::s_keyMenuClickedTime = 0;

namespace {

const char* const kMusicOnDefault = "button/music_def_on.png";
const char* const kMusicOffDefault = "button/music_def_off.png";
constexpr int kMenuKeyAction = 16;

bool hasText(const char* text) {
    return text && text[0] != '\0';
}

}  // namespace

ZRToolbar* ZRToolbar::create(Ref* target, SEL_MenuHandler selector) {
    ZRToolbar* toolbar = new ZRToolbar();
    if (!toolbar->init(target, selector)) {
        // Drops the reference held since new, which destroys the half-built toolbar; autorelease
        // is reached only on success.
        toolbar->release();
        return nullptr;
    }
    toolbar->autorelease();
    return toolbar;
}

bool ZRToolbar::init(Ref* target, SEL_MenuHandler selector) {
    if (!QZLayer::init()) return false;
    menu_ = Menu::create();
    if (!menu_) {
        qzLog(__func__, "the toolbar's menu could not be made");
        return false;
    }
    // With the menu at the origin, item positions read as the toolbar's own coordinates, the same
    // as for sprite buttons.
    menu_->setPosition(Point(0, 0));
    addChild(menu_, 1, kMenuTag);
    callbackTarget_ = target;
    callbackSelector_ = selector;
    // Needed for keyBackClicked and keyMenuClicked to be delivered to this layer.
    setKeypadEnabled(true);
    return true;
}

QZSprite* ZRToolbar::addSpriteMenuItem(const char* file, float x, float y, int tag, float scale,
                                       const char* selectedSuffix, const char* selectedFileName, int z,
                                       int priority) {
    if (!hasText(file)) {
        qzLog(__func__, "no picture for the button");
        return nullptr;
    }
    QZSprite* item = QZSprite::create(file);
    if (!item) {
        qzLog(__func__, file);
        return nullptr;
    }
    item->setPosition(Point(x, y));
    item->setScale(scale);
    item->setTag(tag);
    if (hasText(selectedSuffix)) item->setSelectedSpriteSuffix(selectedSuffix, selectedFileName, false);
    item->clickAble = true;
    item->swallowsTouches = true;
    item->setNewTouchPriority(priority);
    // Sprite clicks carry a node and a data pointer, so they enter through onSpriteMenuClick
    // rather than onMenuClick.
    item->setOnClick(this, callfuncND_selector(ZRToolbar::onSpriteMenuClick));
    addChild(item, z);
    return item;
}

MenuItemImage* ZRToolbar::createMenuItem(const char* normal, const char* selected, float x, float y, int tag,
                                         float scale, const char* disabled, Ref* target,
                                         SEL_MenuHandler selector) {
    if (!hasText(normal)) {
        qzLog(__func__, "no picture for the menu item");
        return nullptr;
    }
    MenuItemImage* item =
        MenuItemImage::create(normal, selected ? selected : "", disabled ? disabled : "", target, selector);
    if (!item) {
        qzLog(__func__, normal);
        return nullptr;
    }
    item->setScale(scale);
    item->setTag(tag);
    item->setPosition(Point(x, y));
    return item;
}

MenuItemImage* ZRToolbar::addMenuItem(const char* normal, const char* selected, float x, float y, int tag,
                                      float scale, const char* disabled, int z) {
    MenuItemImage* item = createMenuItem(normal, selected, x, y, tag, scale, disabled, this,
                                         menu_selector(ZRToolbar::onMenuClick));
    if (item) menu_->addChild(item, z);
    return item;
}

Node* ZRToolbar::getItemByTag(int tag) const {
    // On a duplicate tag the menu's item wins over a sprite button.
    if (Node* item = menu_->getChildByTag(tag)) return item;
    return getChildByTag(tag);
}

void ZRToolbar::setMusicButtonFile(const char* onFile, const char* offFile) {
    musicOnFile_ = onFile ? onFile : "";
    musicOffFile_ = offFile ? offFile : "";
    // Off the stage the names are only stored; onEnter applies them later.
    if (isRunning()) musicButtonStatus();
}

void ZRToolbar::setEnabled(bool value, bool recursive) {
    QZLayer::setEnabled(value, recursive);
    if (recursive) menu_->setEnabled(value);
}

void ZRToolbar::musicButtonStatus() {
    Node* item = getItemByTag(kMusicItemTag);
    if (!item) return;
    const bool muted = QZUtils::getIsBGMusicMute();
    std::string file;
    if (muted)
        file = musicOffFile_.empty() ? kMusicOffDefault : musicOffFile_;
    else
        file = musicOnFile_.empty() ? kMusicOnDefault : musicOnFile_;

    // Sprite buttons swap their texture in place, and only when the file differs, so repeated
    // calls cost no reload.
    if (QZBase::nodeQZInstanceType(item) == 1) {
        QZSprite* sprite = static_cast<QZSprite*>(QZBase::convertToQZBase(item));
        if (sprite->getSpriteFileName() != file) sprite->loadSpriteTexture(file, false);
        return;
    }
    if (MenuItemSprite* menuItem = dynamic_cast<MenuItemSprite*>(item)) {
        // If the picture can't be made, the item keeps the one it has.
        if (Sprite* picture = Sprite::create(file))
            menuItem->setNormalImage(picture);
        else
            qzLog(__func__, file.c_str());
    }
}

void ZRToolbar::handleClick(Ref* sender) {
    Node* node = dynamic_cast<Node*>(sender);
    if (node && node->getTag() == kMusicItemTag) {
        // One button silences music and effects together.
        const bool mute = !QZUtils::getIsBGMusicMute();
        // The new state comes from the music switch alone: with music on and effects already
        // muted, a press mutes both, and the next press turns both on.
        QZUtils::setIsBGMusicMute(mute);
        QZUtils::setIsEffectMute(mute);
        musicButtonStatus();
    }
    // Runs last, so the callback already reads the flipped switches and sees the new picture.
    if (callbackTarget_ && callbackSelector_) (callbackTarget_->*callbackSelector_)(sender);
}

void ZRToolbar::onMenuClick(Ref* sender) {
    // The callback may remove the toolbar from its scene.
    retain();
    handleClick(sender);
    // Balances the retain above and may destroy the toolbar, so no member may be touched after it.
    release();
}

void ZRToolbar::onSpriteMenuClick(Node* node, void*) {
    // Goes through the virtual method, so a subclass overriding onMenuClick sees sprite presses
    // too.
    onMenuClick(node);
}

void ZRToolbar::keyBackClicked() {
    // The callback receives the back button as sender, just as for a touch; without such a button
    // the key does nothing.
    if (Node* back = getItemByTag(kBackItemTag)) onMenuClick(back);
}

void ZRToolbar::keyMenuClicked() {
    qzLog(__func__, "android on menu button click.");
    const int64_t now = QZUtils::millisecond();
    // With a last accepted press at 5000, one at 5600 gives 600 and is dropped, one at 6000 gives
    // 1000 and passes, and one at 3000 gives -2000 and passes too.
    const int64_t since = now - s_keyMenuClickedTime;
    // A clock set back (the device's time changed) must not silence the key until it catches up.
    if (since >= 0 && since < kMenuKeyInterval) return;
    // Dropped presses don't move the stamp, so rapid tapping can't postpone the next request.
    s_keyMenuClickedTime = now;
    QZUtils::callaction_void(kMenuKeyAction, "");
}

void ZRToolbar::onEnter() {
    QZLayer::onEnter();
    // The switch may have changed while the toolbar was off the stage.
    musicButtonStatus();
}
