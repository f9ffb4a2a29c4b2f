#include "app/core/scene_controller.h"

#include "app/core/game_config.h"
#include "app/core/game_table.h"
#include "engine/anim/tween.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"

namespace {
struct State {
  std::string targetScene;
};
State& S() { return px::App::Current().State<State>(); }

void Route(std::string_view scene) {
  S().targetScene = std::string(scene);
  px::App::Current().scenes().LoadScene(SceneController::LOADING_SCENE);
}
}  // namespace

std::string& SceneController::TARGET_SCENE() { return S().targetScene; }

void SceneController::GotoIndexScene() { Route(INDEX_SCENE); }

void SceneController::GotoGame(std::string_view gameName, const GameRoute& route) {
  const GameEntry* game = GameTable::ByName(gameName);
  if (!game) {
    px::App::Current().log().Error("no game named '" + std::string(gameName) + "' in the game table; opening the menu");
    GotoIndexScene();
    return;
  }
  if (game->route) game->route(route);
  px::App::Current().tweens().Clear();
  Route(game->sceneName);
}

void SceneController::GotoGameMerged(bool restore) { GotoGame(GameConfig::GAME_MERGED, {.restore = restore}); }
void SceneController::GotoGameDrop2048(bool restore) { GotoGame(GameConfig::GAME_DROP_2048, {.restore = restore}); }
void SceneController::GotoGameShoot2048(bool restore) { GotoGame(GameConfig::GAME_SHOOT_2048, {.restore = restore}); }
void SceneController::GotoGame1010(bool restore) { GotoGame(GameConfig::GAME_1010, {.restore = restore}); }
void SceneController::GotoGameWaterSort(int level) { GotoGame(GameConfig::GAME_WATER_SORT, {.level = level}); }
