// Going to the background and coming back, whoever notices it: a phone's activity
// pausing, a desktop window minimised or losing focus, a headless script. The
// application installs its two handlers; each absence reaches them once, however
// many of those signals arrive (minimised and unfocused is one absence).
// Rendering thread only.
#pragma once

namespace platform {

class AppLifecycle {
public:
    using Handler = void (*)();

    static void setHandlers(Handler enterBackground, Handler enterForeground);  // nulls remove them
    static void enterBackground();  // nothing when already away
    static void enterForeground();  // nothing unless away
    static bool isInBackground();
    static void resetForTests();  // in the foreground, no handlers
};

}  // namespace platform
