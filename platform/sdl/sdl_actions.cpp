#include <SDL2/SDL.h>

#include <memory>

#include "platform/sdl/sdl_front_end.h"
#include "platform/sdl/sdl_haptics.h"

namespace px {

bool SdlOpenUrl(const std::string& url) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

bool SdlSetClipboardText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::function<bool(int)> MakeSdlRumble(Log& log) {
  auto haptics = std::make_shared<ControllerHaptics>(log);
  return [haptics](int ms) {
    int before = haptics->Rumbled();
    haptics->Pulse(ms);
    return haptics->Rumbled() > before;
  };
}

}  // namespace px
