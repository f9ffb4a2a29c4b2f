#include "app/scene_registry.h"

#include "app/core/scene_controller.h"
#include "app/gallery/gallery_scene.h"
#include "app/loading/loading_scene.h"
#include "app/menu/game_index.h"
#include "app/menu/menu_bot.h"
#include "engine/runtime/bot.h"
#include "app/services_setup.h"
#include "app/ui/widgets.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"
#include "games/g2048/app/register.h"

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

void RegisterPending(px::App& app, std::string_view name) {
  if (app.scenes().Has(name)) return;
  std::string scene(name);
  app.scenes().Register(scene, [scene](px::App& a) {
    CreateAppServices(a);
    px::Node& canvas = ui::MakeCanvas(a, scene);
    canvas.AddComponent<PendingScene>().sceneName = scene;
  });
}

}  // namespace

void RegisterAllScenes(px::App& app) {
  px::SceneManager& scenes = app.scenes();
  scenes.Register(std::string(SceneController::LOADING_SCENE), BuildLoadingScene);
  scenes.Register(std::string(SceneController::INDEX_SCENE), BuildGameIndexScene);
  RegisterG2048Scenes(app);
  for (std::string_view name : {SceneController::GAME_MERGED, SceneController::GAME_DROP2048_SCENE,
                                SceneController::GAME_SHOOT_2048, SceneController::GAME_1010,
                                SceneController::GAME_WATER_SORT})
    RegisterPending(app, name);
  RegisterGalleryScene(app);
}

void RegisterAllBots(px::App& app) {
  app.State<px::BotRegistry>().byScene[std::string(SceneController::INDEX_SCENE)] = MakeMenuBot;
  RegisterG2048Bots(app);
}
