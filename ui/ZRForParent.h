// The parental gate: a dialog shows a number from 2 to 4 and a bird, and only a
// grown-up who taps the bird exactly that many times, each tap within 2 s of the
// last, gets through to the caller's callback. A wrong count, a pause or the close
// button just closes it. One gate at a time; showing and passing go to analytics.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Layer.h"

class QZSpriteAni;
class QZSpritePList;
class ZRModalDialog;

namespace platform {
class Node;
}

// The caller's success callback: (tag, text) as handed to show().
using SEL_ForParentPassed = void (platform::Ref::*)(int tag, const char* text);
#define forparent_selector(SELECTOR) static_cast<SEL_ForParentPassed>(&SELECTOR)

class ZRForParent : public platform::Layer {
public:
    static constexpr int kCloseTag = 1;  // the close button's index in the layout
    static constexpr int kBirdTag = 2;   // the bird's index in the layout
    static constexpr int kDefaultTouchPriority = -200000;
    static constexpr float kPassDelay = 1.5f;    // s after the last right tap
    static constexpr float kPauseLimit = 2.0f;   // s allowed between taps
    static constexpr float kRemoveDelay = 1.0f;  // s after a close

    // −1 before the first gate, 1 while one is open, 0 otherwise.
    static int s_isShowing;

    // Opens a gate on parent at z, unless one is already open; the parent receives
    // the callback. A touch priority of 0 means the default. False when nothing opened.
    static bool show(platform::Node* parent, int z, SEL_ForParentPassed selector, int tag, const char* text,
                     int touchPriority);
    // The same with a plain function as the success callback (tag, text).
    using PassedHandler = std::function<void(int tag, const char* text)>;
    static bool showWithHandler(platform::Node* parent, int z, PassedHandler passed, int tag,
                                const char* text, int touchPriority);
    // The gate currently open, or null.
    static ZRForParent* current();

    using platform::Layer::init;
    // False (with a log line) when the layout cannot be built.
    virtual bool init(platform::Node* parent, SEL_ForParentPassed selector, int tag, const char* text,
                      int touchPriority);
    void show();  // the dialog pops in; reports "parentControl,show"
    void closeMe();
    void passedAndCloseMe();
    void onButtonClick(platform::Node* node, void* data);

    int getRequiredTaps() const { return requiredTaps_; }
    int getTapCount() const { return tapCount_; }
    ZRModalDialog* getDialog() const { return dialog_; }
    QZSpritePList* getLayout() const { return layout_; }
    QZSpriteAni* getBird() const { return bird_; }

protected:
    ZRForParent() = default;
    ~ZRForParent() override;

    void setNumber(int number);
    static bool open(ZRForParent* gate, platform::Node* parent, int z, SEL_ForParentPassed selector, int tag,
                     const char* text, int touchPriority);

    ZRModalDialog* dialog_ = nullptr;  // a child
    platform::Node* callbackTarget_ = nullptr;
    SEL_ForParentPassed callbackSelector_ = nullptr;
    PassedHandler passedHandler_;  // used when there is no selector
    int callbackTag_ = 0;
    std::string userText_;
    int requiredTaps_ = 2;
    int tapCount_ = 0;
    unsigned birdSoundId_ = 0;
    QZSpritePList* layout_ = nullptr;  // the dialog's content
    QZSpriteAni* bird_ = nullptr;      // a child of the layout
    bool finished_ = false;            // closed or passed: later taps and timers change nothing
};
