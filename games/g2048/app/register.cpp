#include "games/g2048/app/register.h"

#include "app/core/scene_controller.h"
#include "engine/runtime/bot.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"
#include "games/g2048/app/bot_2048.h"
#include "games/g2048/app/drop2048_controller.h"
#include "games/g2048/app/shoot2048_controller.h"

void RegisterG2048Scenes(px::App& app) {
  app.scenes().Register(std::string(SceneController::GAME_DROP2048_SCENE), BuildDrop2048Scene);
  app.scenes().Register(std::string(SceneController::GAME_SHOOT_2048), BuildShoot2048Scene);
}

void RegisterG2048Bots(px::App& app) {
  auto& bots = app.State<px::BotRegistry>();
  bots.byScene[std::string(SceneController::GAME_DROP2048_SCENE)] = MakeDrop2048Bot;
  bots.byScene[std::string(SceneController::GAME_SHOOT_2048)] = MakeShoot2048Bot;
}
