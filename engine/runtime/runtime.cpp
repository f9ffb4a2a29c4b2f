#include "engine/runtime/runtime.h"

#include <cstdio>
#include <map>
#include <memory>

#include "engine/runtime/bot.h"
#include "engine/runtime/front_end.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"

namespace px {

int RunFrameLoop(App& app, FrontEnd& fe, const CommandLine& options) {
  auto& bots = app.State<BotRegistry>();
  // One bot per scene for the whole run, so its counts survive the scene's reloads.
  std::map<std::string, std::unique_ptr<Bot>> botsByScene;
  Bot* bot = nullptr;      // the last bot that played: it gives the summary
  Bot* current = nullptr;  // the bot of the active scene
  std::string botScene;
  double played = 0.0;
  bool screenshotDone = false;
  for (;;) {
    if (!fe.PumpEvents(app) || app.QuitRequested()) break;
    if (options.autoplaySeconds) {
      const std::string& scene = app.scenes().ActiveScene();
      if (scene != botScene) {
        botScene = scene;
        auto& slot = botsByScene[scene];
        if (!slot) {
          auto it = bots.byScene.find(scene);
          if (it != bots.byScene.end()) slot = it->second(app);
          else if (bots.fallback) slot = bots.fallback(app);
        }
        if (slot) bot = slot.get();  // a scene without a bot keeps the last one's summary
        current = slot.get();
      }
      if (current) current->Tick(app);
    }
    float dt = fe.FrameSeconds();
    app.Frame(dt);
    played += dt;
    fe.Present(app);
    if (options.screenshotAt && !screenshotDone && played + 1e-9 >= *options.screenshotAt) {
      screenshotDone = true;
      return fe.SaveScreenshot(app, options.screenshotFile) ? 0 : 1;
    }
    if (options.autoplaySeconds && played + 1e-9 >= *options.autoplaySeconds) {
      std::string line = "scene=" + app.scenes().ActiveScene();
      std::string rest = bot ? bot->Summary(app) : "frames=" + std::to_string(app.time().FrameCount());
      if (!rest.empty()) line += " " + rest;
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      return 0;
    }
  }
  return 0;
}

}  // namespace px
