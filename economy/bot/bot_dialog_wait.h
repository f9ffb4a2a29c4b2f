// BotDialogWait: how long an autoplay bot lets the dialog on top settle before it answers it, the
// same for every bot: SETTLE_FRAMES after it came on top (it has slid in by then), then again
// every half of that while it stays (an answer that changed nothing is tried again), never while
// it is being destroyed.
#pragma once

#include "engine/scene/node.h"

class BotDialogWait {
 public:
  static constexpr int SETTLE_FRAMES = 40;

  // Counts a frame of `top` on top; true when the bot may answer it in this one.
  bool Ready(px::Node& top);
  // No dialog is on top: the next one waits from the start.
  void Clear() { dialog_.Reset(); }
  // The dialog being waited on (null when none, or it is gone).
  px::Node* Current() const { return dialog_.Get(); }

 private:
  px::Ref<px::Node> dialog_;
  int frames_ = 0;
};
