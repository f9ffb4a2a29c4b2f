#include "app/core/scene_controller.h"

#include "app/core/user_data.h"
#include "engine/anim/tween.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"
#include "games/g2048/app/data_2048_utils.h"
#include "games/merge7/data_merged_utils.h"

namespace {
struct State {
  std::string targetScene;
  int waterPlayingLevel = 0;
};
State& S() { return px::App::Current().State<State>(); }

void Route(std::string_view scene) {
  S().targetScene = std::string(scene);
  px::App::Current().scenes().LoadScene(SceneController::LOADING_SCENE);
}

void RouteToGame(std::string_view scene) {
  px::App::Current().tweens().Clear();
  Route(scene);
}
}  // namespace

std::string& SceneController::TARGET_SCENE() { return S().targetScene; }
int& UtilsWaterRouting::playingLevel() { return S().waterPlayingLevel; }

void SceneController::GotoIndexScene() { Route(INDEX_SCENE); }

void SceneController::GotoGameMerged(bool restore) {
  UtilsMerged::restoreGame() = restore;
  RouteToGame(GAME_MERGED);
}

void SceneController::GotoGameDrop2048(bool restore) {
  Drop2048Restore::restoreGame() = restore;
  RouteToGame(GAME_DROP2048_SCENE);
}

void SceneController::GotoGameShoot2048(bool restore) {
  Shoot2048Restore::restoreGame() = restore;
  RouteToGame(GAME_SHOOT_2048);
}

void SceneController::GotoGame1010(bool restore) {
  UserData::restoreGame() = restore;
  RouteToGame(GAME_1010);
}

void SceneController::GotoGameWaterSort(int level) {
  UtilsWaterRouting::playingLevel() = level;
  RouteToGame(GAME_WATER_SORT);
}
