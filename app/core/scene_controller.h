// SceneController: every change of scene goes through "LoadingScene". A routing call records
// the target scene and hands the game its restore flag (or its level) through the game table,
// stops and discards every running animation (except the route to the menu), and loads the
// loading scene.
#pragma once

#include <string>
#include <string_view>

struct GameRoute;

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
  // The route to any game of the game table by its game name; a name the table does not know
  // is reported and leads to the menu.
  static void GotoGame(std::string_view gameName, const GameRoute& route);
};
