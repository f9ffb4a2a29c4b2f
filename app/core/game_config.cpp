#include "app/core/game_config.h"

#include "app/core/user_data.h"
#include "games/g2048/app/data_2048_utils.h"
#include "games/merge7/data_merged_utils.h"
#include "games/watersort/app/data_water_utils.h"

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
  DataMergedUtils::InitUserData();
  DataDrop2048Utils::InitUserData();
  DataWaterUtils::InitUserData();
}
