#include "app/core/game_config.h"

#include "app/core/game_table.h"
#include "app/core/user_data.h"

namespace {
constexpr int kAdRewardBase = 100;
constexpr int kAdRewardStep = 5;
constexpr int kAdRewardSteps = 10;
constexpr int kAdRewardMax = 150;
}  // namespace

int GameConfig::GetCoinRewardAd(int watchedTime) {
  if (watchedTime <= kAdRewardSteps) return kAdRewardBase + kAdRewardStep * watchedTime;
  return kAdRewardMax;
}

void GameConfig::InitAllUserData() {
  UserData::InitUserData();
  for (const GameEntry& game : GameTable::Entries())
    if (game.initStore) game.initStore();
}
