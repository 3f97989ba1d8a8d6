/*
 * Loads SDL at run time and fills a table of its function pointers; any failure gives null, with
 * the reason in why.
 */
#include "platform/window_sdl.h"

#include <dlfcn.h>

namespace korvanda::platform {

std::unique_ptr<SdlApi> LoadSdl(std::string& why, const char* library) {
  // Never unloaded: SDL's threads and atexit work may outlive its users.
  void* lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    // dlerror may return null, and a std::string must not be assigned from that.
    const char* e = dlerror();
    why = e != nullptr ? e : std::string(library) + " cannot be loaded";
    return nullptr;
  }
  auto api = std::make_unique<SdlApi>();
// One missing symbol rejects the whole table, so a non-null result has every listed pointer set.
#define KORVANDA_SDL_RESOLVE(name)                                             \
  api->name = reinterpret_cast<decltype(api->name)>(dlsym(lib, "SDL_" #name)); \
  if (api->name == nullptr) {                                                  \
    why = std::string(library) + " lacks SDL_" #name;                          \
    return nullptr;                                                            \
  }
  KORVANDA_SDL_FUNCTIONS(KORVANDA_SDL_RESOLVE)
#undef KORVANDA_SDL_RESOLVE
  return api;
}

}  // namespace korvanda::platform
