#include "app/loading/loading_scene.h"

#include "app/core/game_config.h"
#include "app/core/game_table.h"
#include "app/core/layout_utils.h"
#include "app/core/scene_controller.h"
#include "app/core/user_data.h"
#include "economy/services_setup.h"
#include "engine/scene/app.h"
#include "engine/ui/canvas.h"

std::string LoadingScene::ChooseTarget() {
  const std::string& target = SceneController::TARGET_SCENE();
  if (!target.empty()) return target;
  // A cold start: the default game until its first play (the guide) is done, then the menu.
  const GameEntry* game = GameTable::DefaultGame();
  if (!game || game->firstRunDone()) return std::string(SceneController::INDEX_SCENE);
  return std::string(game->sceneName);
}

void LoadingScene::Awake() {
  GameConfig::InitAllUserData();
  UserData::firstLoginToday() = UserData::LoginToday();
  LayoutUtils::FitSceneToScreen();
}

void LoadingScene::Start() { StartCoroutine(LoadTarget()); }

px::Co LoadingScene::LoadTarget() {
  std::string target = ChooseTarget();
  if (!app().scenes().Has(target)) {
    app().log().Error("scene '" + target + "' is not in this game; opening the menu instead");
    target = std::string(SceneController::INDEX_SCENE);
  }
  async = app().scenes().LoadSceneAsync(target);
  co_await px::NextFrame();
}

void BuildLoadingScene(px::App& app) {
  px::Node& canvas = app.CreateNode("Canvas");
  canvas.AddComponent<px::Canvas>();
  canvas.AddComponent<px::CanvasScaler>();
  canvas.AddComponent<LoadingScene>();
  CreateAppServices(app);
}
