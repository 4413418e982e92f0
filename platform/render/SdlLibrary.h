// SDL2 for the desktop window and its message boxes, opened at run time: linked,
// it loads its sound-server, X11 and Wayland libraries into every run before main,
// the headless ones too, which never open a window.
// Opened on the first window and kept for the process.
#pragma once

#include <SDL.h>

namespace platform {

// clang-format off
#define VELMORA_SDL_FUNCTIONS(X) \
    X(SDL_WasInit) X(SDL_InitSubSystem) X(SDL_GetError) X(SDL_SetHint) X(SDL_GL_SetAttribute)      \
    X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowID) X(SDL_GetWindowSize)               \
    X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_MakeCurrent) X(SDL_GL_SwapWindow)     \
    X(SDL_GL_SetSwapInterval) X(SDL_GL_GetDrawableSize) X(SDL_GL_GetCurrentWindow)                 \
    X(SDL_PollEvent) X(SDL_GetTicks) X(SDL_GetModState) X(SDL_ShowMessageBox)
// clang-format on

struct SdlLibrary {
#define VELMORA_SDL_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_SDL_FUNCTIONS(VELMORA_SDL_POINTER)
#undef VELMORA_SDL_POINTER

    // The library, opened on the first call; null, logged once, when it or one of
    // its functions is missing.
    static const SdlLibrary* load();

    static constexpr const char* kFileName = "libSDL2-2.0.so.0";
};

}  // namespace platform
