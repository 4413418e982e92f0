// Questions as SDL message boxes over the game window.
#include "host/desktop/DesktopHost.h"
#include "platform/render/SdlLibrary.h"

namespace desktop {

int showSdlMessageBox(const std::string& title, const std::string& text,
                      const std::vector<std::string>& buttons) {
    const platform::SdlLibrary* sdl = platform::SdlLibrary::load();
    if (!sdl) return -1;  // as a box that could not be shown
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Return presses the first button and Escape the last: Yes and No for a yes-or-no
        // question. A single button gets both flags, so either key closes an OK box.
        Uint32 flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the button's index, which is what the caller looks up. Only a pointer to the
        // label is stored, so the buttons must outlive the box.
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                              sdl->SDL_GL_GetCurrentWindow(),
                              title.c_str(),
                              text.c_str(),
                              static_cast<int>(data.size()),
                              data.data(),
                              nullptr};
    // Stays -1 if no button is reported, which callers treat as no answer.
    int pressed = -1;
    if (sdl->SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    return pressed;
}

}  // namespace desktop
