// The settle loop without animations: one landing and every step until the board is still, on
// seeded 30-block boards chosen for long chains and in seeded bot games. Prints the time per
// landing (target: under 50 us), the longest chain and that chain's own time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "games/g2048/core/combine_engine.h"
#include "games/g2048/core/spawn.h"

namespace px::g2048 {
namespace {

constexpr int BOARDS = 512;
constexpr int MIN_CHAIN = 4;           // combines a kept board's landing sets off at least
constexpr int MAX_CANDIDATES = 400000;

struct Landing {
  Game2048 game;
  int col;
  int power;
  int chain = 0;
};

int SettleOnce(const CombineEngine& engine, const Landing& landing) {
  Game2048 game = landing.game;
  auto landed = engine.OnBlockDropComplete(game, engine.SpawnBlock(game, landing.power, landing.col));
  benchmark::DoNotOptimize(landed);
  SettleRun run = engine.Settle(game);
  engine.EndSettle(game);
  return run.combines;
}

// Seeded boards with every cell but the top of one column filled with 2, 4 or 8 (30 blocks once
// the landing is in), kept when the landing sets off a chain of at least MIN_CHAIN combines.
std::vector<Landing> MakeLandings(const CombineEngine& engine, uint64_t seed) {
  const RuleSet& rules = engine.Rules();
  px::Random random(seed);
  std::vector<Landing> landings;
  for (int i = 0; i < MAX_CANDIDATES && static_cast<int>(landings.size()) < BOARDS; ++i) {
    Landing landing{Game2048(rules), random.Range(0, rules.colCount), random.Range(1, 4)};
    int freeRow = rules.clingToTop ? 0 : rules.rowCount - 1;
    for (int col = 0; col < rules.colCount; ++col) {
      for (int row = 0; row < rules.rowCount; ++row) {
        if (col == landing.col && row == freeRow) continue;
        landing.game.board.Add(row, col, random.Range(1, 4));
      }
    }
    landing.chain = SettleOnce(engine, landing);
    if (landing.chain >= MIN_CHAIN) landings.push_back(std::move(landing));
  }
  return landings;
}

void SettleDenseBoards(benchmark::State& state, const RuleSet& rules) {
  px::Log log;
  log.SetStderrLevel(px::LogLevel::Error);
  CombineEngine engine(rules, log);
  std::vector<Landing> landings = MakeLandings(engine, 2048);
  size_t next = 0;
  int64_t combines = 0;
  for (auto _ : state) combines += SettleOnce(engine, landings[next++ % landings.size()]);

  // The longest chain timed on its own, so one slow board is not hidden by the mean.
  const Landing& worst = *std::max_element(landings.begin(), landings.end(),
                                           [](const Landing& a, const Landing& b) { return a.chain < b.chain; });
  constexpr int REPEATS = 2000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < REPEATS; ++i) benchmark::DoNotOptimize(SettleOnce(engine, worst));
  double worstMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / REPEATS;

  state.counters["boards"] = static_cast<double>(landings.size());
  state.counters["mean_chain"] = static_cast<double>(combines) / static_cast<double>(state.iterations());
  state.counters["worst_chain"] = worst.chain;
  state.counters["worst_chain_us"] = worstMicros;
}

void BM_DropSettleDenseBoard(benchmark::State& state) { SettleDenseBoards(state, Drop2048Rules()); }
void BM_ShootSettleDenseBoard(benchmark::State& state) { SettleDenseBoards(state, Shoot2048Rules()); }

// Whole seeded games as a bot plays them: spawn, land in a random open column, settle, end the
// settle; four revives, then a new game. One iteration is one landing.
void PlayBotGames(benchmark::State& state, const RuleSet& rules, PowerGenerator generate) {
  px::Log log;
  log.SetStderrLevel(px::LogLevel::Error);
  CombineEngine engine(rules, log);
  px::Random random(7);
  Game2048 game(rules);
  int nextPower = -1, revives = 0, worstChain = 0;
  int64_t combines = 0;
  for (auto _ : state) {
    SpawnPowers powers = TakeSpawnPowers(nextPower, generate, random);
    nextPower = powers.nextPower;
    int col = random.Range(0, rules.colCount);
    while (!engine.CanLandInCol(game.board, col)) col = (col + 1) % rules.colCount;
    auto landed = engine.OnBlockDropComplete(game, engine.SpawnBlock(game, powers.power, col));
    SettleRun run = engine.Settle(game);
    engine.EndSettle(game);
    if (run.noMove) {
      if (revives++ < Drop2048Config::REVIVE_TIME) {
        engine.CrushForRevive(game);
      } else {
        game = Game2048(rules);
        revives = 0;
      }
    }
    benchmark::DoNotOptimize(landed);
    worstChain = std::max(worstChain, run.combines);
    combines += run.combines;
  }
  state.counters["mean_chain"] = static_cast<double>(combines) / static_cast<double>(state.iterations());
  state.counters["worst_chain"] = worstChain;
}

void BM_DropBotGame(benchmark::State& state) { PlayBotGames(state, Drop2048Rules(), &GenerateDrop2048Power); }
void BM_ShootBotGame(benchmark::State& state) { PlayBotGames(state, Shoot2048Rules(), &GenerateShoot2048Power); }

BENCHMARK(BM_DropSettleDenseBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShootSettleDenseBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropBotGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShootBotGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace px::g2048
