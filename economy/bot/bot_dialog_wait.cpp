#include "economy/bot/bot_dialog_wait.h"

bool BotDialogWait::Ready(px::Node& top) {
  if (dialog_.Get() != &top) {
    dialog_ = &top;
    frames_ = 0;
  }
  if (++frames_ < SETTLE_FRAMES || top.IsDestroying()) return false;
  frames_ = SETTLE_FRAMES / 2;  // answer again a little later if nothing changed
  return true;
}
