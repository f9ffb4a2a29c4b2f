// Input: the pointer (mouse or finger) and keys as the front end reports them, turned into this
// frame's state. Events are queued by the front end (or a bot, or a test) between frames and
// applied in order at the start of the next frame, where the event system also dispatches them.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace px {

class Screen;

enum class PointerAction { Down, Move, Up };

struct PointerInput {
  PointerAction action;
  Vec2 screen;  // pixels, top-left origin
};

class Input {
 public:
  explicit Input(Screen& screen) : screen_(screen) {}

  // --- fed by the front end ---
  void QueuePointer(PointerAction action, Vec2 screenPixels);
  void QueueBackKey() { backQueued_ = true; }
  // Same, at a world position (tests and bots press where a player would).
  void QueuePointerWorld(PointerAction action, Vec2 world);

  // --- this frame ---
  bool PointerDownThisFrame() const { return downThisFrame_; }
  bool PointerUpThisFrame() const { return upThisFrame_; }
  bool PointerHeld() const { return held_; }
  Vec2 PointerScreen() const { return position_; }
  Vec2 PointerWorld() const;
  bool BackKeyDown() const { return backThisFrame_; }

  // Called by the App at the start of a frame: returns this frame's events in order.
  std::vector<PointerInput> BeginFrame();
  // Applies one event to the polled state (the App calls it for each event in order).
  void Apply(const PointerInput& e);

 private:
  Screen& screen_;
  std::vector<PointerInput> queue_;
  bool backQueued_ = false;
  bool backThisFrame_ = false;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
  bool held_ = false;
  Vec2 position_{};
};

}  // namespace px
