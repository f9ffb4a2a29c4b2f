// SceneController: every change of scene goes through "LoadingScene". A routing call records
// the target scene and the game's restore flag (or the Water Sort level), stops and discards
// every running animation (except the route to the menu), and loads the loading scene.
#pragma once

#include <string>
#include <string_view>

struct SceneController {
  static constexpr std::string_view LOADING_SCENE = "LoadingScene";
  static constexpr std::string_view INDEX_SCENE = "GameIndex";
  static constexpr std::string_view GAME_MERGED = "GameMerged";
  static constexpr std::string_view GAME_DROP2048_SCENE = "Drop2048";
  static constexpr std::string_view GAME_SHOOT_2048 = "Shoot2048";
  static constexpr std::string_view GAME_1010 = "Game1010";
  static constexpr std::string_view GAME_WATER_SORT = "GameWaterSort";

  // Empty until the first routing call; never cleared.
  static std::string& TARGET_SCENE();

  static void GotoIndexScene();
  static void GotoGameMerged(bool restore);
  static void GotoGameDrop2048(bool restore);
  static void GotoGameShoot2048(bool restore);
  static void GotoGame1010(bool restore);
  static void GotoGameWaterSort(int level);
};

// UtilsWater.playingLevel: the level the Water Sort scene is asked to play (0: the current one).
struct UtilsWaterRouting {
  static int& playingLevel();
};
