// SDL2, opened when a window or the speaker first needs it, never linked: a
// run that shows no window and makes no sound does not pay for loading it.
// Only the functions in use are resolved, into one table; SDL's headers
// still give the types and constants.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace korvanda::host {

inline constexpr char kSdlLibrary[] = "libSDL2-2.0.so.0";

#define KORVANDA_SDL_FUNCTIONS(X) \
  X(SetHint)                      \
  X(GetError)                     \
  X(InitSubSystem)                \
  X(QuitSubSystem)                \
  X(GetTicks)                     \
  X(Delay)                        \
  X(GetCurrentVideoDriver)        \
  X(GetDisplayUsableBounds)       \
  X(CreateWindow)                 \
  X(DestroyWindow)                \
  X(SetWindowMinimumSize)         \
  X(FlashWindow)                  \
  X(CreateRenderer)               \
  X(DestroyRenderer)              \
  X(GetRendererOutputSize)        \
  X(SetRenderDrawColor)           \
  X(RenderClear)                  \
  X(RenderCopy)                   \
  X(RenderPresent)                \
  X(CreateTexture)                \
  X(DestroyTexture)               \
  X(UpdateTexture)                \
  X(StartTextInput)               \
  X(PollEvent)                    \
  X(WaitEventTimeout)             \
  X(OpenAudioDevice)              \
  X(CloseAudioDevice)             \
  X(PauseAudioDevice)             \
  X(QueueAudio)                   \
  X(GetQueuedAudioSize)

struct SdlApi {
#define KORVANDA_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  KORVANDA_SDL_FUNCTIONS(KORVANDA_SDL_MEMBER)
#undef KORVANDA_SDL_MEMBER
};

// The table from the library of that name; nullptr with the reason when it
// cannot be opened or lacks a function.
std::unique_ptr<SdlApi> LoadSdl(std::string& why, const char* library = kSdlLibrary);

}  // namespace korvanda::host
