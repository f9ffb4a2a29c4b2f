// The timings of the 2048 rules, in seconds. The settle loop's waits are part of the rules: a
// merged block reaches its survivor and is destroyed when the survivor is upgraded, and the loop
// resumes only once the board is consistent again. A wait of 0 lasts until the next frame.
#pragma once

namespace px::g2048 {

struct Timing2048 {
  static constexpr float NEXT_FRAME = 0.0f;
  static constexpr float SPAWN_GROW = 0.2f;       // a spawned block grows from 0 to 1 (OutBack)
  static constexpr float DROP_TO_LANDING = 0.2f;  // a released Drop block or a shot to its cell
  static constexpr float COMBINE_MOVE = 0.15f;    // merged blocks slide into the survivor
  static constexpr float UPGRADE_DELAY = 0.15f;   // the survivor takes its new power
  static constexpr float COMBINE_STEP = 0.3f;     // the settle loop's wait after a combine
  static constexpr float FALL_MOVE = 0.1f;        // a block moved by gravity to its new cell
  static constexpr float FALL_STEP = 0.25f;       // the settle loop's wait after blocks moved
  static constexpr float NEXT_ROUND_DELAY = 0.05f;
  static constexpr float GUIDE_NEXT_ROUND_DELAY = 1.0f;
  static constexpr float CRUSH_FADE = 1.0f;  // a block cleared by a revive fades, then is destroyed
};

// The wait of the settle loop before the next spawn.
constexpr float NextRoundDelay(bool guideMode) {
  return guideMode ? Timing2048::GUIDE_NEXT_ROUND_DELAY : Timing2048::NEXT_ROUND_DELAY;
}

}  // namespace px::g2048
