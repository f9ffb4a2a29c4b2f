// water_frame_bench [cycles]
//
// Headless frames of a 16-tube Water Sort level with four pours under way at once: the time of
// every App::Frame (update, sequences, tweens, end of frame, drawing list) while the four pours
// run, started as a player's touches would start them, then undone, over and over. Prints p50,
// p99 and the slowest frame of those with all four pours under way (target: p99 under 1 ms),
// and of every frame of the cycles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/scene_registry.h"
#include "engine/scene/app.h"
#include "water_scene_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

double At(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const waterbench::FourPours scenario = waterbench::FindFourPours();
  if (scenario.pours.size() != 4) {
    std::fprintf(stderr, "water_frame_bench: no 16-tube level with four pours at once\n");
    return 1;
  }
  px::AppSetup setup;
  setup.wallClock = std::make_unique<px::FrameWallClock>(px::TicksFromUtc(2026, 6, 15, 12));
  setup.seed = 1;
  px::App app(std::move(setup));
  app.log().SetStderrLevel(px::LogLevel::Error);
  waterbench::PreparePlayer(app);
  InstallGame(app);

  std::vector<double> four, all;  // microseconds
  bool measuring = false;
  const waterbench::StepFn step = [&](float seconds) {
    const auto start = Clock::now();
    app.Frame(seconds);
    if (!measuring) return;
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    all.push_back(us);
    px::Node* n = app.Find("Canvas/GameController");
    if (auto* c = n ? n->GetComponent<GameWaterController>() : nullptr; c && waterbench::PoursUnderWay(*c) == 4) {
      four.push_back(us);
    }
  };
  GameWaterController* c = waterbench::OpenLevel(app, scenario.level, step);
  if (!c) return 1;
  for (const PourMove& m : scenario.prefix) {
    waterbench::Pour(*c, m, step);
    waterbench::StepUntilStill(*c, step);
  }
  for (int i = 0; i < cycles; ++i) {
    measuring = true;
    for (const PourMove& m : scenario.pours) {
      waterbench::Pour(*c, m, step);
      step(waterbench::FRAME_SECONDS);
    }
    waterbench::StepUntilStill(*c, step);
    measuring = false;
    for (size_t k = 0; k < scenario.pours.size(); ++k) {
      c->OnClickUndo();
      waterbench::StepUntilStill(*c, step);
    }
  }
  std::printf("Water Sort level %d (16 tubes) after %zu moves, four pours at once, %d cycles\n", scenario.level,
              scenario.prefix.size(), cycles);
  std::printf("  frames with four pours under way: %zu  p50=%.1fus p99=%.1fus max=%.1fus (target p99 < 1000us)\n",
              four.size(), At(four, 0.5), At(four, 0.99), At(four, 1.0));
  std::printf("  every frame of the cycles:        %zu  p50=%.1fus p99=%.1fus max=%.1fus\n", all.size(), At(all, 0.5),
              At(all, 0.99), At(all, 1.0));
  return four.empty() ? 1 : 0;
}
