/*
 * Builds a sprite item from picture names. The creators lead to initWithFiles, which makes a
 * Sprite for each name given and hands them to initWithNormalSprite in the base class, where they
 * become children of the item. A failed init deletes the half-made item and yields null.
 */
#include "platform/render/nodes/MenuItemImage.h"

#include "platform/base/Log.h"
#include "platform/render/nodes/Sprite.h"

namespace platform {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    MenuItemImage* item = new MenuItemImage();
    if (!item->initWithFiles(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    MenuItemImage* item = create(normal, selected, disabled, nullptr, nullptr);
    // The item is built without a target first and gets its function afterwards; on failure there
    // is no item to give it to, and null is passed on.
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    if (normal.empty()) {
        PLATFORM_LOG_ERROR("MenuItemImage: no normal picture named");
        return false;
    }
    Sprite* normalSprite = Sprite::create(normal);
    if (!normalSprite) return false;  // Sprite has said which file is missing
    // An empty name and a picture that fails to load both end as null here. The base class accepts
    // null for these two and shows the normal picture instead.
    Sprite* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    Sprite* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
}

}  // namespace platform
