/*
 * Forwards registration to a DelegateList and turns a device key into the matching callback on its
 * delegates.
 */
#include "platform/runtime/KeypadDispatcher.h"

#include <cassert>

namespace platform {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    assert(delegate && "KeypadDispatcher::addDelegate: null delegate");
    delegates_.add(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    delegates_.remove(delegate);
}

void KeypadDispatcher::removeAllDelegates() {
    delegates_.removeAll();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return delegates_.contains(delegate);
}

bool KeypadDispatcher::dispatchKey(KeypadKey key) {
    // Delegates added during the delivery wait for the next key.
    size_t delivered = delegates_.forEach([key](KeypadDelegate* d) {
        // Any key other than Back takes the menu branch, so a value added to KeypadKey needs its
        // own case here or delegates will hear it as a menu press.
        if (key == KeypadKey::Back)
            d->keyBackClicked();
        else
            d->keyMenuClicked();
    });
    return delivered > 0;
}

}  // namespace platform
