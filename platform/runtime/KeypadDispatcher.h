// The device keys the game listens to: back and menu. Delegates are called in
// the order they registered; changes made while a key is delivered apply after it.
#pragma once

#include <vector>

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
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadDelegate* delegate);  // a Ref delegate is retained while registered
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    // Delivers a key; false when nobody listens.
    bool dispatchKey(KeypadKey key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    void sweep();

    std::vector<Entry> delegates_;
    int depth_ = 0;
};

}  // namespace platform
