// A scene's corner toolbar: a layer of buttons (interactive sprites, or image
// items in an engine menu) that sends every press to one callback, keeps the
// music on/off button in step with the stored mute switch, and turns the device
// back key into a press of its back button and the menu key into a host request.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Selectors.h"
#include "toolkit/QZLayer.h"

namespace platform {
class Menu;
class MenuItemImage;
}  // namespace platform

class QZSprite;

class ZRToolbar : public QZLayer {
public:
    // Reserved tags.
    static constexpr int kMenuTag = 3100;
    static constexpr int kMainItemTag = 3101;
    static constexpr int kMusicItemTag = 3102;
    static constexpr int kBackItemTag = 3103;
    // The menu key asks the host (action 16) at most once in this many ms.
    static constexpr int64_t kMenuKeyInterval = 1000;

    // The callback is called with the pressed node. Autoreleased, or null.
    static ZRToolbar* create(platform::Ref* target, platform::SEL_MenuHandler selector);
    static ZRToolbar* toolbar(platform::Ref* target, platform::SEL_MenuHandler selector) {
        return create(target, selector);
    }
    using QZLayer::init;
    virtual bool init(platform::Ref* target, platform::SEL_MenuHandler selector);

    // An interactive sprite button, swallowing touches at `touchPriority`, added at z.
    // Null (with a log line) when the picture cannot be made.
    QZSprite* addSpriteMenuItem(const char* file, float x, float y, int tag, float scale,
                                const char* selectedSuffix, const char* selectedFileName, int z,
                                int touchPriority);
    // An image item in the toolbar's menu; null when the normal picture cannot be made.
    platform::MenuItemImage* addMenuItem(const char* normal, const char* selected, float x, float y, int tag,
                                         float scale, const char* disabled, int z);
    static platform::MenuItemImage* createMenuItem(const char* normal, const char* selected, float x, float y,
                                                   int tag, float scale, const char* disabled,
                                                   platform::Ref* target, platform::SEL_MenuHandler selector);

    // The menu's child with that tag, else the toolbar's own, else null.
    platform::Node* getItemByTag(int tag) const;
    platform::Menu* getMenu() const { return menu_; }

    // Custom music pictures; empty names fall back to "button/music_def_on.png" / "_off.png".
    // A toolbar on the stage shows the matching one at once.
    void setMusicButtonFile(const char* onFile, const char* offFile);
    void musicButtonStatus();  // shows the picture matching the stored mute switch
    void resetMusicButtonStatus() { musicButtonStatus(); }

    // A press: the music button flips both mute switches; then the callback.
    virtual void onMenuClick(platform::Ref* sender);
    void onSpriteMenuClick(platform::Node* node, void* data);

    // Recursively, the image items of the menu follow too (the menu takes no touch while disabled).
    void setEnabled(bool enabled, bool recursive) override;

    void keyBackClicked() override;
    void keyMenuClicked() override;
    void onEnter() override;

    // When the menu key last reached the host, shared by every toolbar (ms; 0 never).
    static int64_t s_keyMenuClickedTime;

protected:
    ZRToolbar() = default;
    ~ZRToolbar() override = default;
    // Step 1 of every press, without the popup's own handling.
    void handleClick(platform::Ref* sender);

    platform::Menu* menu_ = nullptr;           // a child (tag 3100)
    platform::Ref* callbackTarget_ = nullptr;  // not retained: it usually owns the toolbar
    platform::SEL_MenuHandler callbackSelector_ = nullptr;
    std::string musicOnFile_;
    std::string musicOffFile_;
};
