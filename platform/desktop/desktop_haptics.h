// DesktopHaptics: the vibration pulse on a desktop is a game controller's rumble, through a hook
// (SDL_GameControllerRumble in the game's window). With no hook, or when the hook finds no
// controller to rumble, the pulse is only logged at debug level.
#pragma once

#include <functional>

#include "platform/services/platform_services.h"

namespace px {

class Log;

class DesktopHaptics : public HapticsDevice {
 public:
  // Rumbles for `ms` milliseconds; false when nothing could rumble.
  using RumbleHook = std::function<bool(int ms)>;

  DesktopHaptics(Log& log, RumbleHook rumble) : log_(log), rumble_(std::move(rumble)) {}

  void Pulse(int milliseconds) override;

 private:
  Log& log_;
  RumbleHook rumble_;
};

}  // namespace px
