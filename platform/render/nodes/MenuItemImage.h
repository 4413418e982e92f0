// A sprite menu item made from picture files: normal, selected and disabled
// (selected and disabled may be empty names). A missing normal picture makes no
// item; a missing optional picture is reported and left out.
#pragma once

#include <string>

#include "platform/render/nodes/MenuItemSprite.h"

namespace platform {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "");
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);

    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Ref* target, SEL_MenuHandler selector);

protected:
    MenuItemImage() = default;
};

}  // namespace platform
