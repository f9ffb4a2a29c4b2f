// A Merge 7 move resolved to its event list without animations: the longest chain a single die
// sets off from the centre (four merges, the last of 7s exploding, on a full board), seeded boards
// chosen for the longest chains found (target: under 20 us a move), and the mean per move of
// seeded greedy games played to their end.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "games/merge7/core/merge_engine.h"

namespace px::merge7 {
namespace {

constexpr int CANDIDATES = 200000;
constexpr int KEPT = 256;
constexpr int GAMES = 40;

struct Move {
  MergedGame game;
  std::vector<Coords> cells;
  std::vector<int> numbers;
  int upgrades = 0;
};

int Resolve(const MergeEngine& engine, const Move& m) {
  MergedGame game = m.game;
  engine.PlaceShape(game, m.cells, m.numbers);
  MoveResult r = engine.ResolveMove(game);
  benchmark::DoNotOptimize(r);
  return r.upgrades;
}

// Seeded boards of 12 to 22 dice showing 1 to 6 and a piece on free cells; the moves with the
// most upgrades are kept.
std::vector<Move> LongestChains(const MergeEngine& engine) {
  px::Random random(7);
  std::vector<Move> kept;
  int best = 0;
  for (int i = 0; i < CANDIDATES; ++i) {
    Move m;
    int dice = random.Range(12, 23);
    while (m.game.board.Count() < dice)
      m.game.board.Add(random.Range(0, ROWS), random.Range(0, COLS), random.Range(1, 7));
    const ShapeMergedInfo& shape = ShapeMergedUtils::GetRandomShape2Fill(random);
    auto cells = PlacementFor(m.game.board, shape, Coords(random.Range(0, ROWS), random.Range(0, COLS)));
    if (!cells) continue;
    m.cells = *cells;
    m.numbers = GenerateNumbers(shape.CellCount(), m.game.board, random);
    m.upgrades = Resolve(engine, m);
    if (m.upgrades < best) continue;
    if (m.upgrades > best) {
      best = m.upgrades;
      kept.clear();
    }
    if (static_cast<int>(kept.size()) < KEPT) kept.push_back(std::move(m));
  }
  return kept;
}

// A 4 dropped at the centre of four arms of two 4s, 5s, 6s and 7s, the corners filled with dice
// that merge with nothing: each upgrade merges the next arm, the 7s explode.
Move FourArms() {
  const char* rows[ROWS] = {"12713", "21732", "44466", "32513", "12531"};  // top row first
  Move m;
  for (int row = 0; row < ROWS; ++row)
    for (int col = 0; col < COLS; ++col)
      if (!(row == 2 && col == 2)) m.game.board.Add(row, col, rows[ROWS - 1 - row][col] - '0');
  m.cells = {Coords(2, 2)};
  m.numbers = {4};
  return m;
}

void BM_FourArmsChainMove(benchmark::State& state) {
  px::Log log;
  MergeEngine engine(log);
  const Move move = FourArms();
  int upgrades = 0;
  for (auto _ : state) upgrades = Resolve(engine, move);
  state.counters["upgrades"] = upgrades;
}
BENCHMARK(BM_FourArmsChainMove)->Unit(benchmark::kMicrosecond);

void BM_LongestChainMove(benchmark::State& state) {
  px::Log log;
  MergeEngine engine(log);
  static const std::vector<Move> moves = LongestChains(engine);
  size_t i = 0;
  for (auto _ : state) {
    Resolve(engine, moves[i]);
    i = (i + 1) % moves.size();
  }
  state.counters["upgrades"] = moves.front().upgrades;
  state.counters["boards"] = static_cast<double>(moves.size());
}
BENCHMARK(BM_LongestChainMove)->Unit(benchmark::kMicrosecond);

// Seeded games in which each piece goes where its move scores most (any orientation), to the
// first piece that fits nowhere; every move of them.
std::vector<Move> GameMoves(const MergeEngine& engine) {
  px::Random random(11);
  std::vector<Move> moves;
  for (int g = 0; g < GAMES; ++g) {
    MergedGame game;
    for (;;) {
      const ShapeMergedInfo& offered = ShapeMergedUtils::GetRandomShape2Fill(random);
      std::vector<int> numbers = GenerateNumbers(offered.CellCount(), game.board, random);
      Move best;
      int bestScore = std::numeric_limits<int>::min();
      for (const ShapeMergedInfo& shape : ShapeMergedUtils::GetShapesOfGroup(offered.groupID))
        for (int row = 0; row < ROWS; ++row)
          for (int col = 0; col < COLS; ++col) {
            auto cells = PlacementFor(game.board, shape, Coords(row, col));
            if (!cells) continue;
            Move m{game, *cells, numbers, 0};
            MergedGame trial = game;
            engine.PlaceShape(trial, m.cells, m.numbers);
            int score = engine.ResolveMove(trial).scoreAdded * 100 - trial.board.Count();
            if (score > bestScore) {
              bestScore = score;
              best = std::move(m);
            }
          }
      if (best.cells.empty()) break;
      engine.PlaceShape(game, best.cells, best.numbers);
      engine.ResolveMove(game);
      moves.push_back(std::move(best));
    }
  }
  return moves;
}

void BM_BotGameMove(benchmark::State& state) {
  px::Log log;
  MergeEngine engine(log);
  static const std::vector<Move> moves = GameMoves(engine);
  size_t i = 0;
  for (auto _ : state) {
    Resolve(engine, moves[i]);
    i = (i + 1) % moves.size();
  }
  state.counters["moves"] = static_cast<double>(moves.size());
}
BENCHMARK(BM_BotGameMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace px::merge7
