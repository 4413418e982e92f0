// The device keys the game listens to: back and menu. Delegates are called in
// the order they registered; changes made while a key is delivered apply after it.
#pragma once

#include "platform/runtime/DelegateList.h"

namespace platform {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

enum class KeypadKey { Back, Menu };

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadDelegate* delegate);  // a Ref delegate is retained while registered
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    // Delivers a key; false when nobody listens.
    bool dispatchKey(KeypadKey key);

private:
    DelegateList<KeypadDelegate> delegates_;
};

}  // namespace platform
