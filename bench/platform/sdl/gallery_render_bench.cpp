// Renders the Gallery at 1080 x 1920 under SDL's offscreen driver and prints the frame render
// time (draw list to finished pixels) at p50 and p99, the first (cold) frame, the game-frame
// time, and the draw calls of the scene.
//
//   SDL_VIDEODRIVER=offscreen build/bench/platform/sdl/gallery_render_bench [frames] [scene]
// Any scene of the game can be measured instead ("GameIndex", "Drop2048", ...); it then runs
// the scene's bot, so the frame shows a game in play.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/gallery/gallery_scene.h"
#include "app/scene_registry.h"
#include "engine/runtime/bot.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  px::App app;
  app.log().SetStderrLevel(px::LogLevel::Error);
  std::string scene = argc > 2 ? argv[2] : "Gallery";
  InstallGame(app);
  auto frontEnd = std::make_unique<px::SdlFrontEnd>(px::SdlFrontEndOptions{1080, 1920, false, false});
  if (!frontEnd->Init(app)) {
    std::fprintf(stderr, "gallery_render_bench: the front end did not start\n");
    return 1;
  }
  if (!app.scenes().LoadSceneNow(scene)) return 2;
  auto& bots = app.State<px::BotRegistry>().byScene;
  std::unique_ptr<px::Bot> bot = bots.count(scene) ? bots[scene](app) : nullptr;
  // A game in play: let its bot play a while first.
  for (int i = 0; bot && i < 60 * 40; ++i) {
    bot->Tick(app);
    app.Frame(frontEnd->FrameSeconds());
  }

  app.Frame(frontEnd->FrameSeconds());
  auto t0 = Clock::now();
  frontEnd->Present(app);
  glFinish();
  double cold = Ms(Clock::now() - t0);
  for (int i = 0; i < 30; ++i) {
    app.Frame(frontEnd->FrameSeconds());
    frontEnd->Present(app);
  }
  glFinish();

  std::vector<double> render, game;
  render.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    if (bot) bot->Tick(app);
    auto a = Clock::now();
    app.Frame(frontEnd->FrameSeconds());
    auto b = Clock::now();
    frontEnd->Present(app);
    glFinish();
    auto c = Clock::now();
    game.push_back(Ms(b - a));
    render.push_back(Ms(c - b));
  }
  const px::RenderStats& s = frontEnd->Stats();
  std::printf("%s render 1080x1920 (%s), %d frames\n", scene.c_str(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), frames);
  std::printf("  render  p50 %.2f ms  p99 %.2f ms  max %.2f ms  (cold first frame %.1f ms)\n",
              Percentile(render, 0.5), Percentile(render, 0.99), Percentile(render, 1.0), cold);
  std::printf("  game frame (update + draw list)  p50 %.3f ms  p99 %.3f ms\n", Percentile(game, 0.5),
              Percentile(game, 0.99));
  std::printf("  draw calls %d, vertices %d, deepest mask %d, draw commands %zu\n", s.drawCalls, s.vertices,
              s.maskDepthMax, app.drawList().Size());
  frontEnd.reset();
  return 0;
}
