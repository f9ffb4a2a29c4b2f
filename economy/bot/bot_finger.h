// BotFinger: an autoplay bot's one finger on the real input path, the same for every bot. A
// press goes in at once; the rest of a gesture (moves, the release, frames of rest) is queued
// and played one step a frame, and the bot looks at the scene again only when it is done.
#pragma once

#include <deque>
#include <optional>

#include "engine/input/input.h"
#include "engine/scene/node.h"

namespace px {
class App;
}  // namespace px

// The centre of a node's rect, in world units: where a player's finger lands on it.
px::Vec2 CentreOf(const px::Node& n);

class BotFinger {
 public:
  // A tap takes `tapFrames` frames: the press, the release, and rest until the bot looks again
  // (a bot that must leave the scene time between taps asks for more than the two).
  explicit BotFinger(int tapFrames = 2) : tapFrames_(tapFrames) {}

  // Plays the next queued step; true when there was one (the bot does nothing else this frame).
  bool Step(px::App& app);
  // The finger goes down at `world` now.
  void Press(px::App& app, px::Vec2 world);
  // Queues a move or the release at `world`.
  void Then(px::PointerAction action, px::Vec2 world);
  // Queues `frames` frames in which the finger stays as it is.
  void Rest(int frames);
  // A tap: down now, up the next frame, then the rest of its frames.
  void TapAt(px::App& app, px::Vec2 world);
  // Taps the centre of `n` when a player could: it is shown and not scaled down to nothing.
  // False (and nothing queued) otherwise.
  bool TapNode(px::App& app, px::Node* n);

 private:
  struct Motion {
    std::optional<px::PointerAction> action;  // none: a frame of rest
    px::Vec2 world{};
  };
  std::deque<Motion> steps_;
  int tapFrames_;
};
