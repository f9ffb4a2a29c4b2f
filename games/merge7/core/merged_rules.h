// The numbers of the Merge 7 rules: the board size, the offer, the boosters' limits and the
// timings of a move. The timings are part of the rules: the scene replays a move's events at the
// times the rule core gives them, and the chain of a move lasts exactly that long.
#pragma once

namespace px::merge7 {

inline constexpr int ROWS = 5;
inline constexpr int COLS = 5;
inline constexpr int SHAPE_COUNT = 1;        // pieces offered at once
inline constexpr int REFRESH_TIME = 3;       // piece refreshes allowed in one game
inline constexpr int REVIVE_TIME = 2;        // revives allowed in one game
inline constexpr int PRICE_REVIVE_STEP = 50; // coins of the first revive
inline constexpr int MAX_NUMBER = 7;         // the highest number a die shows; three 7s explode
inline constexpr int EXPLODING_NUMBER = MAX_NUMBER + 1;
inline constexpr int SEVEN_MERGE_SCORE = 50; // score of a 7-merge, times the combo
inline constexpr int PLACED_PRIORITY_BASE = 100;  // a placed die is examined with priority 100 - its number
inline constexpr int SEVEN_CHANCE = 19;      // with a 7 on the board, one piece in 19 may show a 7

// Seconds of a move, from the drop.
struct MergedTiming {
  static constexpr float EXAMINE_AFTER_DROP = 0.15f;    // the first examination
  static constexpr float TRAIL_STEP = 0.3f;             // each earlier stretch of a path delays a trail by this
  static constexpr float TRAIL_DURATION = 0.3f;         // a trail runs from its start to its arrival
  static constexpr float EXAMINE_AFTER_UPGRADE = 0.2f;  // the upgraded die may merge again after this
  static constexpr float EXAMINE_AFTER_EXPLOSION = 0.9f;
  static constexpr float MOVE_END_DELAY = 0.05f;        // from the empty check list to the end of the move
  static constexpr float GUIDE_STEP_DELAY = 1.0f;       // the guide's step completes this long after its move
};

}  // namespace px::merge7
