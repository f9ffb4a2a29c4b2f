// Frames of Block puzzle games under bot play on the headless front end: the time of every
// App::Frame (update, sequences, tweens, end of frame, drawing list) while the bot plays through
// the real input path. Prints p50, p99 and the slowest frame (target: p99 under 1 ms), once with
// the in-memory store and once with the SQLite store in a temporary folder, whose synced writes
// land in the frames that save a move.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_registry.h"
#include "engine/runtime/bot.h"
#include "engine/runtime/command_line.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace {

constexpr int FRAMES = 36000;  // ten minutes of play at 60 frames per second
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

void Run(const char* label, std::unique_ptr<px::Prefs> prefs) {
  px::AppSetup setup;
  setup.wallClock = std::make_unique<px::FrameWallClock>(px::TicksFromUtc(2026, 6, 15, 12));
  setup.deterministicTasks = true;
  setup.seed = 1;
  px::App app(std::move(setup));
  app.log().SetStderrLevel(px::LogLevel::Error);
  if (prefs) app.SetPrefs(std::move(prefs));
  app.prefs().SetString("KEY_1010_UNLOCK_SHAPES", "1100");  // past the guide
  InstallGame(app);
  app.scenes().LoadSceneNow("Game1010");
  auto& bots = app.State<px::BotRegistry>();
  std::map<std::string, std::unique_ptr<px::Bot>> byScene;

  std::vector<double> micros;
  micros.reserve(FRAMES);
  for (int i = 0; i < FRAMES; ++i) {
    const std::string& scene = app.scenes().ActiveScene();
    auto& bot = byScene[scene];
    if (!bot) {
      auto it = bots.byScene.find(scene);
      if (it != bots.byScene.end()) bot = it->second(app);
    }
    if (bot) bot->Tick(app);
    auto start = std::chrono::steady_clock::now();
    app.Frame(FRAME_SECONDS);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::string summary = byScene["Game1010"] ? byScene["Game1010"]->Summary(app) : "";
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]; };
  std::printf("%-7s frames=%d p50=%.1fus p99=%.1fus p99.9=%.1fus max=%.1fus (target p99 < 1000us)  %s\n", label,
              FRAMES, at(0.5), at(0.99), at(0.999), sorted.back(), summary.c_str());
}

}  // namespace

int main() {
  Run("memory", nullptr);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pebblix_block_frame_bench";
  std::filesystem::remove_all(dir);
  px::Log log;
  Run("sqlite", px::SqlitePrefs::OpenPrefs(dir.string(), log));
  std::filesystem::remove_all(dir);
  return 0;
}
