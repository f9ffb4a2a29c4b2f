// The fixed numbers of the two 2048 games' rules: Drop 2048 (5 x 6, blocks fall) and Shoot 2048
// (5 x 7, blocks are shot upwards), prices and rewards. Pure data and arithmetic; how the boards
// look is the scenes' (app/geometry_2048.h).
#pragma once

#include <optional>

namespace px::g2048 {

struct Drop2048Config {
  static constexpr int ROW_COUNT = 6;
  static constexpr int COL_COUNT = 5;
  static constexpr int REVIVE_TIME = 4;
  static constexpr int PRICE_SHOW_NEXT = 75;
  static constexpr int PRICE_REVIVE_BASE = 50;
  static constexpr int SCORE_REWARD_POWER = 9;
  static constexpr int SCORE_REWARD_BASE = 80;
  static constexpr int SCORE_REWARD_STEP = 40;
};

struct Shoot2048Config {
  static constexpr int ROW_COUNT = 7;
  static constexpr int COL_COUNT = 5;
  static constexpr int REVIVE_TIME = 4;
  static constexpr int PRICE_SHOW_NEXT = 75;
  static constexpr int PRICE_REVIVE_BASE = 50;
  static constexpr int SCORE_REWARD_POWER = 9;
  static constexpr int SCORE_REWARD_BASE = 80;
  static constexpr int SCORE_REWARD_STEP = 40;
};

// Coins of the score-bonus dialog for a new board maximum `power`: 80 at 512 and below, +40 per power.
int ScoreRewardCoins(int power);

// The praise after a settle with `mergeCombo` >= 5: level 1 to 4 ("Good!", "Nice!", "WOW!",
// "Incredible!"), which is also the combo sound played with it.
struct MergeComboMessage {
  int level = 0;
};
std::optional<MergeComboMessage> GetMergeComboMessage(int mergeCombo);

}  // namespace px::g2048
