#include "platform/desktop/desktop_haptics.h"

#include <string>

#include "base/log.h"

namespace px {

void DesktopHaptics::Pulse(int milliseconds) {
  if (milliseconds <= 0) return;
  if (rumble_ && rumble_(milliseconds)) return;
  log_.Debug("haptic pulse of " + std::to_string(milliseconds) + " ms (no controller to rumble)");
}

}  // namespace px
