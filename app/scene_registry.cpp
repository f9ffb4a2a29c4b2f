#include "app/scene_registry.h"

#include "app/core/game_table.h"
#include "app/core/scene_controller.h"
#include "app/gallery/gallery_scene.h"
#include "app/game_list.h"
#include "app/loading/loading_scene.h"
#include "app/menu/game_index.h"
#include "app/menu/menu_bot.h"
#include "economy/services_setup.h"
#include "app/ui/widgets.h"
#include "economy/daily/daily_task_utils.h"
#include "engine/runtime/bot.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"

namespace {

// A game whose scene is not part of this build yet: the route is reported and the player lands
// on the menu, never on a blank window.
class PendingScene : public px::Component {
 public:
  std::string sceneName;

 protected:
  void Start() override {
    app().log().Warn("scene '" + sceneName + "' is not built yet; going to the menu");
    SceneController::GotoIndexScene();
  }
};

void BuildPendingScene(px::App& app, const std::string& scene) {
  CreateAppServices(app);
  px::Node& canvas = ui::MakeCanvas(app, scene);
  canvas.AddComponent<PendingScene>().sceneName = scene;
}

}  // namespace

void InstallGame(px::App& app, std::vector<GameEntry> games) {
  GameTable::Install(std::move(games));
  DailyTaskUtils::SubscribeToNewDay();

  px::SceneManager& scenes = app.scenes();
  scenes.Register(std::string(SceneController::LOADING_SCENE), BuildLoadingScene);
  scenes.Register(std::string(SceneController::INDEX_SCENE), BuildGameIndexScene);
  auto& bots = app.State<px::BotRegistry>();
  bots.byScene[std::string(SceneController::INDEX_SCENE)] = MakeMenuBot;
  for (const GameEntry& game : GameTable::Entries()) {
    std::string scene(game.sceneName);
    if (game.buildScene) {
      scenes.Register(scene, game.buildScene);
    } else {
      scenes.Register(scene, [scene](px::App& a) { BuildPendingScene(a, scene); });
    }
    if (game.bot) bots.byScene[scene] = game.bot;
  }
  RegisterGalleryScene(app);
}
