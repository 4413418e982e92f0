// The page's own dialogs in place of the desktop's message boxes: one button is an
// alert, two are a confirm (the first button is OK). They block the page as a
// native box blocks a window, which is what the host's question expects.
#include <emscripten.h>

#include <string>
#include <vector>

#include "host/desktop/DesktopHost.h"

// clang-format off
EM_JS(int, velmora_web_ask, (const char* title, const char* text, int buttons), {
    var message = UTF8ToString(title);
    var body = UTF8ToString(text);
    message = message ? message + '\n\n' + body : body;
    if (buttons <= 1) { window.alert(message); return 0; }
    return window.confirm(message) ? 0 : 1;
});
// clang-format on

namespace desktop {

int showSdlMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons) {
    if (buttons.empty()) return -1;
    return velmora_web_ask(title.c_str(), text.c_str(), int(buttons.size()));
}

}  // namespace desktop
