// Menu items: a node a menu can select and activate. The base item carries the
// click (a selector on a target, or a function), the enabled flag and the
// selected state; the sprite item shows a normal, a selected and a disabled
// picture; the image item makes those pictures from files.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Selectors.h"
#include "platform/scene/Node.h"

namespace platform {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    // The target is not retained (it usually owns the menu); it must outlive the item.
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(Callback callback);

    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(Callback callback);

    // Calls the click when enabled: the function first, then the target's selector.
    virtual void activate();
    virtual void selected();    // the finger is on the item
    virtual void unselected();  // the finger left, or was lifted
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The touch area in the parent's space: the content rectangle, anchor honoured.
    Rect rect() const;

    std::string describe() const override;

protected:
    MenuItem() = default;

    Ref* target_ = nullptr;  // not retained
    SEL_MenuHandler selector_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace platform
