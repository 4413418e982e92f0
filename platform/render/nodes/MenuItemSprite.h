// A menu item shown by pictures: the normal one, the selected one while a finger
// is on the item, and the disabled one while it is disabled (each optional but
// the normal one; a missing look falls back to the normal picture). The pictures
// are children of the item; its size is the normal picture's; colour and opacity
// cascade to them.
#pragma once

#include "platform/render/nodes/MenuItem.h"

namespace platform {

class MenuItemSprite : public MenuItem {
public:
    // Null with a log line when there is no normal picture.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    // Children of the item (the child list owns them).
    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace platform
