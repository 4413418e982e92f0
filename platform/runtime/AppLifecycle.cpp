/*
 * Keeps one away flag that turns repeated background and foreground signals into a single handler
 * call per change.
 */
#include "platform/runtime/AppLifecycle.h"

#include "platform/base/Log.h"

namespace platform {

namespace {
AppLifecycle::Handler s_background = nullptr;
AppLifecycle::Handler s_foreground = nullptr;
bool s_away = false;
}  // namespace

void AppLifecycle::setHandlers(Handler enterBackground, Handler enterForeground) {
    s_background = enterBackground;
    s_foreground = enterForeground;
}

void AppLifecycle::enterBackground() {
    if (s_away) return;
    // Set before the handler runs, so a handler that asks isInBackground() sees the new state and
    // one that signals again does not recurse.
    s_away = true;
    PLATFORM_LOG_DEBUG("AppLifecycle: to the background");
    if (s_background) s_background();
}

void AppLifecycle::enterForeground() {
    if (!s_away) return;
    s_away = false;
    PLATFORM_LOG_DEBUG("AppLifecycle: back in the foreground");
    if (s_foreground) s_foreground();
}

bool AppLifecycle::isInBackground() { return s_away; }

void AppLifecycle::resetForTests() {
    s_background = s_foreground = nullptr;
    s_away = false;
}

}  // namespace platform
