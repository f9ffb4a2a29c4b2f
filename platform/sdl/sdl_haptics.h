// Haptic pulses on the desktop: a connected game controller's rumble, else a debug log line.
// The controller is looked for at each pulse, so one plugged in later is used.
#pragma once

#include "base/log.h"

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace px {

class ControllerHaptics {
 public:
  explicit ControllerHaptics(Log& log);
  ~ControllerHaptics();
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  // Rumbles for `milliseconds` (<= 0: nothing).
  void Pulse(int milliseconds);
  // Pulses that reached a controller.
  int Rumbled() const { return rumbled_; }

 private:
  SDL_GameController* Controller();

  Log& log_;
  bool ready_ = false;
  SDL_GameController* controller_ = nullptr;
  int rumbled_ = 0;
};

}  // namespace px
