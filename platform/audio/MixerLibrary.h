// SDL2_mixer, and the few SDL calls the audio engine makes, opened at run time:
// the mixer pulls some twenty decoder and sound-server libraries in with it, and
// a program that links it pays for loading them all before main, sound or not.
// Opened on first use (the audio worker, at start-up) and kept for the process.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

// clang-format off
#define VELMORA_MIXER_FUNCTIONS(X) \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_SetHintWithPriority)        \
    X(SDL_ResetHint) X(SDL_GetCurrentAudioDriver) X(Mix_OpenAudio) X(Mix_CloseAudio)            \
    X(SDL_GetNumAudioDrivers) X(SDL_GetAudioDriver) X(SDL_TLSCleanup)                           \
    X(Mix_Init) X(Mix_Quit) X(Mix_AllocateChannels) X(Mix_Volume)                               \
    X(Mix_VolumeMusic) X(Mix_HaltChannel) X(Mix_HaltMusic) X(Mix_FreeChunk)                     \
    X(Mix_FreeMusic) X(Mix_LoadWAV) X(Mix_LoadMUS) X(Mix_Playing)                               \
    X(Mix_PlayChannel) X(Mix_GetChunk) X(Mix_Pause) X(Mix_Resume)                               \
    X(Mix_Paused) X(Mix_PlayMusic) X(Mix_PauseMusic) X(Mix_ResumeMusic)                         \
    X(Mix_SetMusicPosition) X(Mix_PausedMusic) X(Mix_PlayingMusic)
// clang-format on

struct MixerLibrary {
#define VELMORA_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_MIXER_FUNCTIONS(VELMORA_MIXER_POINTER)
#undef VELMORA_MIXER_POINTER

    // The library, opened on the first call (from any thread); null, logged once,
    // when it or one of its functions is missing.
    static const MixerLibrary* load();
    static bool isLoaded();  // load() was called and succeeded; loads nothing
    // The library once load() has succeeded; only called where that is known.
    static const MixerLibrary& loaded();

    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";
};

}  // namespace platform
