/*
 * Passes an address to SDL and turns its zero-on-success result into true, logging SDL's error
 * text when the call fails.
 */
#include "sdk/platform/sdl_url_opener.h"

#include <SDL.h>

#include "engine/core/log.h"

#if !SDL_VERSION_ATLEAST(2, 0, 14)
#error "SDL 2.0.14 or newer is needed for SDL_OpenURL"
#endif

namespace sdk {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::Log::Warn("could not open {}: {}", url, SDL_GetError());
    return false;
  }
  engine::Log::Info("opened {}", url);
  return true;
}

}  // namespace sdk
