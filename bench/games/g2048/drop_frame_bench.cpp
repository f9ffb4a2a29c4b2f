// Frames of a Drop 2048 game under bot play on the headless front end: the time of every
// App::Frame (update, sequences, tweens, end of frame, drawing list) while the bot plays through
// the real input path. Prints p50, p99, p99.9 and the slowest frame (targets: p99 under 1 ms and
// p99.9 under 2 ms with the machine busy), once with the in-memory store and once with the SQLite
// store in a temporary folder. The SQLite store's writer thread commits the saves; the bench
// also prints how long a save took from the start of the frame that handed it over to its
// commit (from then on a kill of the process cannot lose it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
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

// When each hand-over of the SQLite store was committed, by the writer thread.
struct Commits {
  std::mutex mutex;
  std::vector<std::pair<uint64_t, std::chrono::steady_clock::time_point>> at;
};

double At(const std::vector<double>& sorted, double q) {
  return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))];
}

void Run(const char* label, std::unique_ptr<px::Prefs> prefs, Commits* commits = nullptr) {
  px::AppSetup setup;
  setup.wallClock = std::make_unique<px::FrameWallClock>(px::TicksFromUtc(2026, 6, 15, 12));
  setup.deterministicTasks = true;
  setup.seed = 1;
  px::App app(std::move(setup));
  app.log().SetStderrLevel(px::LogLevel::Error);
  if (prefs) app.SetPrefs(std::move(prefs));
  app.prefs().SetInt("KEY_GUIDE_DONE_Drop_2048", 1);
  InstallGame(app);
  app.scenes().LoadSceneNow("Drop2048");
  auto& bots = app.State<px::BotRegistry>();
  std::map<std::string, std::unique_ptr<px::Bot>> byScene;

  auto* sqlite = dynamic_cast<px::SqlitePrefs*>(&app.prefs());
  // The start of the frame that handed over each hand-over (counted from 1).
  std::vector<std::chrono::steady_clock::time_point> handedAt(sqlite ? sqlite->HandedOver() + 1 : 0);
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
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (sqlite) handedAt.resize(sqlite->HandedOver() + 1, start);
  }
  std::string summary = byScene["Drop2048"] ? byScene["Drop2048"]->Summary(app) : "";
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%-7s frames=%d p50=%.1fus p99=%.1fus p99.9=%.1fus max=%.1fus (targets p99 < 1000us, p99.9 < 2000us)  %s\n",
              label, FRAMES, At(sorted, 0.5), At(sorted, 0.99), At(sorted, 0.999), sorted.back(), summary.c_str());
  if (!sqlite || !commits) return;
  sqlite->WaitForWriter();
  std::vector<double> lag;
  {
    std::lock_guard lock(commits->mutex);
    uint64_t done = 0;
    for (const auto& [through, when] : commits->at) {
      for (uint64_t h = std::max<uint64_t>(done + 1, 1); h <= through && h < handedAt.size(); ++h) {
        if (handedAt[h] != std::chrono::steady_clock::time_point{}) {
          lag.push_back(std::chrono::duration<double, std::micro>(when - handedAt[h]).count());
        }
      }
      done = std::max(done, through);
    }
  }
  if (lag.empty()) return;
  std::sort(lag.begin(), lag.end());
  std::printf("%-7s saves handed over=%zu, start of their frame to commit: p50=%.1fus p99=%.1fus max=%.1fus; commits=%zu\n",
              label, lag.size(), At(lag, 0.5), At(lag, 0.99), lag.back(), commits->at.size());
}

}  // namespace

int main() {
  Run("memory", nullptr);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pebblix_drop_frame_bench";
  std::filesystem::remove_all(dir);
  px::Log log;
  Commits commits;
  px::SqlitePrefs::Options options;
  options.onCommitted = [&commits](uint64_t through) {
    std::lock_guard lock(commits.mutex);
    commits.at.emplace_back(through, std::chrono::steady_clock::now());
  };
  Run("sqlite", px::SqlitePrefs::OpenPrefs(dir.string(), log, options), &commits);
  std::filesystem::remove_all(dir);
  return 0;
}
