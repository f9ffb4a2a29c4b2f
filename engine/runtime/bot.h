// Bot: plays a scene through the real input path for --autoplay and soak runs. Bots register by
// scene name; the runtime asks the active scene's bot to act before every frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace px {

class App;

class Bot {
 public:
  virtual ~Bot() = default;
  // Queues this frame's input (presses, drags, releases) on app.input().
  virtual void Tick(App& app) = 0;
  // "key=value ..." for the summary line (without the scene).
  virtual std::string Summary(App& app) = 0;
};

using BotFactory = std::function<std::unique_ptr<Bot>(App&)>;

// Per-App registry, kept in the App's state.
struct BotRegistry {
  std::map<std::string, BotFactory> byScene;
  // When set, plays every scene that has no bot of its own (it may choose to do nothing).
  BotFactory fallback;
};

}  // namespace px
