// BotAdWatcher: how an autoplay bot sits through an ad, the same in every game: it lets the ad
// run a little, then closes the desktop ad overlay through its close button, or ends the fake
// network's ad as watched to the end (a rewarded one earns its reward). The desktop's review
// dialog is put off the same way.
#pragma once

#include <functional>

namespace px {
class App;
class Node;
}  // namespace px

class BotAdWatcher {
 public:
  // Frames an ad stays on screen before the bot closes it.
  static constexpr int AD_WATCH_FRAMES = 30;

  // True while an ad is on screen: the bot does nothing else this frame. `tap` presses a node
  // through the bot's input path.
  bool Tick(px::App& app, const std::function<void(px::Node*)>& tap);

 private:
  int frames_ = 0;
};
