// Frame time of the desktop game: the real time since the last frame, capped so that a stall
// (a dragged window, a slow frame, a breakpoint) becomes one slow frame, not a jump in the game.
#pragma once

namespace px {

class FramePacer {
 public:
  static constexpr float kMaxFrameSeconds = 1.0f / 15.0f;
  static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

  // Seconds of game time for a frame that starts at `nowSeconds` (a monotonic clock).
  float Next(double nowSeconds);

 private:
  double last_ = 0.0;
  bool started_ = false;
};

}  // namespace px
