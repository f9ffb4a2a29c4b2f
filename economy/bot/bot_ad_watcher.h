// BotAdWatcher: how an autoplay bot sits through an ad, the same in every game: it lets the ad
// run a little, then closes the desktop ad overlay through its close button, or ends the fake
// network's ad as watched to the end (a rewarded one earns its reward). The desktop's review
// dialog is put off the same way.
#pragma once

#include "economy/bot/bot_finger.h"

namespace px {
class App;
}  // namespace px

class BotAdWatcher {
 public:
  // Frames an ad stays on screen before the bot closes it.
  static constexpr int AD_WATCH_FRAMES = 30;

  // True while an ad is on screen: the bot does nothing else this frame. A close button is
  // tapped with the bot's `finger`.
  bool Tick(px::App& app, BotFinger& finger);

 private:
  int frames_ = 0;
};
