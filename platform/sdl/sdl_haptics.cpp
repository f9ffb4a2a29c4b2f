#include "platform/sdl/sdl_haptics.h"

#include <SDL2/SDL.h>

#include <string>

namespace px {

ControllerHaptics::ControllerHaptics(Log& log) : log_(log) {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) log_.Debug(std::string("no game controller support: ") + SDL_GetError());
}

ControllerHaptics::~ControllerHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* ControllerHaptics::Controller() {
  if (!ready_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i) && (controller_ = SDL_GameControllerOpen(i))) break;
  }
  return controller_;
}

void ControllerHaptics::Pulse(int ms) {
  if (ms <= 0) return;
  SDL_GameController* c = Controller();
  if (c && SDL_GameControllerRumble(c, 0xFFFF, 0xFFFF, static_cast<Uint32>(ms)) == 0) {
    ++rumbled_;
    return;
  }
  log_.Debug("haptic pulse of " + std::to_string(ms) + " ms (no controller that rumbles)");
}

}  // namespace px
