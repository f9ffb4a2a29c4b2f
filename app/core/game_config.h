// GameConfig: the game-wide constants and the start-up of every profile store.
#pragma once

#include <string_view>

struct GameConfig {
  static constexpr std::string_view GAME_DROP_2048 = "Drop_2048";
  static constexpr std::string_view GAME_WATER_SORT = "WaterSort";
  static constexpr std::string_view GAME_MERGED = "Merged";
  static constexpr std::string_view GAME_1010 = "Block_1010";
  static constexpr std::string_view GAME_SHOOT_2048 = "Shoot_2048";
  // The game name under which every game reports daily-task progress.
  static constexpr std::string_view GAME_DEFAULT = "GameDefault";
  static constexpr int DEFAULT_COIN_AMOUNT = 300;
  // Seconds of the revive countdown of the Drop 2048 and Merge 7 revive dialogs.
  static constexpr int REVIVE_COUNT_DOWN = 8;
  // true selects the ad network's published test units instead of the production ones.
  static constexpr bool TEST_AD = false;
  static constexpr std::string_view ANALYTICS_CHANNEL = "300USD_PD";

  // Coins for one rewarded video when `watchedTime` videos were watched today: 100 + 5 per
  // video up to 10, then 150.
  static int GetCoinRewardAd(int watchedTime);

  // Initialises the common profile, then every game's store in the order of the game table
  // (Merge 7, Drop 2048, Water Sort, then the others). Each guards itself, so later calls do
  // nothing.
  static void InitAllUserData();
};
