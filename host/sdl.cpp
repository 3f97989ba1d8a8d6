/*
 * Fills a table of SDL function pointers from a library opened at run time, or returns null with
 * the reason in why.
 */
#include "host/sdl.h"

#include "host/dynamic_library.h"

namespace korvanda::host {

std::unique_ptr<SdlApi> LoadSdl(std::string& why, const char* library) {
  DynamicLibrary lib(library);
  auto api = std::make_unique<SdlApi>();
// For SetHint this resolves "SDL_SetHint" into api->SetHint.
#define KORVANDA_SDL_RESOLVE(name) lib.Resolve(api->name, "SDL_" #name);
  KORVANDA_SDL_FUNCTIONS(KORVANDA_SDL_RESOLVE)
#undef KORVANDA_SDL_RESOLVE
  if (!lib.ok()) {
    why = lib.why();
    return nullptr;
  }
  return api;
}

}  // namespace korvanda::host
