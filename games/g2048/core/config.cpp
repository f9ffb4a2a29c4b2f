#include "games/g2048/core/config.h"

#include <algorithm>

namespace px::g2048 {

int ScoreRewardCoins(int power) {
  return Drop2048Config::SCORE_REWARD_BASE +
         std::max(power - Drop2048Config::SCORE_REWARD_POWER, 0) * Drop2048Config::SCORE_REWARD_STEP;
}

std::optional<MergeComboMessage> GetMergeComboMessage(int mergeCombo) {
  if (mergeCombo < 5) return std::nullopt;
  return MergeComboMessage{std::min(mergeCombo - 4, 4)};
}

}  // namespace px::g2048
