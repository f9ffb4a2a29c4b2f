// The solver: its move generation and priorities, its search order and its limits.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/random.h"
#include "games/watersort/core/game_solver.h"
#include "games/watersort/core/water_board.h"

namespace {

using MoveDef = GameSolver::MoveDef;
using GameState = GameSolver::GameState;

// Tubes written bottom first as letters, A = 1; each padded with -1 to `capacity`.
std::vector<std::vector<int>> Info(std::initializer_list<const char*> tubes, int capacity = 4) {
  std::vector<std::vector<int>> info;
  for (const char* t : tubes) {
    std::vector<int> slots(static_cast<size_t>(capacity), -1);
    for (size_t i = 0; t[i]; ++i) slots[i] = t[i] - 'A' + 1;
    info.push_back(slots);
  }
  return info;
}

// Plays the moves on a board under the player's pour rules; true when every move is a legal
// pour of exactly that many layers and the board ends solved.
bool SolvesUnderPourRules(const std::vector<std::vector<int>>& info, const std::vector<MoveDef>& moves) {
  std::vector<TubeLayers> tubes;
  for (const auto& slots : info) {
    TubeLayers t;
    for (int c : slots) {
      if (c != -1) t.Push(c, 1);
    }
    tubes.push_back(t);
  }
  WaterBoard board(tubes);
  for (const MoveDef& m : moves) {
    if (board.Tube(m.sourceIndex).TopColor() != m.color) return false;
    std::optional<PourMove> pour = board.Pour(m.sourceIndex, m.destIndex);
    if (!pour || pour->height != m.height) return false;
  }
  return board.IsSolved();
}

TEST(GameSolverMoves, StartMovesOfTwoCrossedTubes) {
  GameState start(4, Info({"AAAB", "BBBA", ""}));
  EXPECT_EQ(GameSolver::GetAllPossibleMoves(start),
            (std::vector<MoveDef>{{0, 2, 2, 1, 1}, {1, 2, 1, 1, 1}}));
}

TEST(GameSolverMoves, PriorityTable) {
  struct Case {
    std::vector<std::vector<int>> info;
    MoveDef move;  // the only move generated
  };
  const Case cases[] = {
      // fills the target with one colour, no more than it held: 5
      {Info({"BA", "AAA"}), {0, 1, 1, 1, 5}},
      // fills the target but moves more than it held: -1
      {Info({"BAAA", "A", "CCCC"}), {0, 1, 1, 3, -1}},
      // both single-coloured, no more than the target held: 4
      {Info({"A", "AA", "BBBB"}), {0, 1, 1, 1, 4}},
      // both single-coloured, more than the target held: 0
      {Info({"AA", "A", "BBBB"}), {0, 1, 1, 2, 0}},
      // single-coloured target, mixed source: 2
      {Info({"BA", "A", "CCCC"}), {0, 1, 1, 1, 2}},
      // onto a mixed target, the whole run: 1
      {Info({"CA", "BA", "DDDD"}), {0, 1, 1, 1, 1}},
      // onto a mixed target, part of the run: -2
      {Info({"CAA", "BBA", "DDDD"}), {0, 1, 1, 1, -2}},
  };
  for (const Case& c : cases) {
    std::vector<MoveDef> moves = GameSolver::GetAllPossibleMoves(GameState(4, c.info));
    auto it = std::find_if(moves.begin(), moves.end(),
                           [&](const MoveDef& m) { return m.sourceIndex == 0 && m.destIndex == 1; });
    ASSERT_NE(it, moves.end());
    EXPECT_EQ(*it, c.move) << "priority " << c.move.priority;
  }
}

TEST(GameSolverMoves, PruningRules) {
  // Three layers of one colour are never poured, even onto the same colour.
  EXPECT_TRUE(GameSolver::GetAllPossibleMoves(GameState(4, Info({"AAA", "BA", "CCCC"}))).size() == 1);
  // A single-coloured tube is never poured into an empty one.
  EXPECT_TRUE(GameSolver::GetAllPossibleMoves(GameState(4, Info({"AA", "", "BBBB", "AA"}))).size() == 2);
  // Complete tubes are not sources; full tubes are not targets.
  EXPECT_TRUE(GameSolver::GetAllPossibleMoves(GameState(4, Info({"AAAA", "BABA", ""}))).size() == 1);
}

TEST(GameSolverMoves, MovesAreSortedBestFirstKeepingGenerationOrder) {
  std::vector<MoveDef> moves =
      GameSolver::GetAllPossibleMoves(GameState(4, Info({"BA", "AAA", "CB", "", "DB"})));
  ASSERT_FALSE(moves.empty());
  EXPECT_TRUE(std::is_sorted(moves.begin(), moves.end(),
                             [](const MoveDef& a, const MoveDef& b) { return a.priority > b.priority; }));
  EXPECT_EQ(moves.front(), (MoveDef{0, 1, 1, 1, 5}));
  for (size_t i = 1; i < moves.size(); ++i) {
    if (moves[i].priority != moves[i - 1].priority) continue;
    const auto a = std::pair(moves[i - 1].sourceIndex, moves[i - 1].destIndex);
    const auto b = std::pair(moves[i].sourceIndex, moves[i].destIndex);
    EXPECT_LT(a, b);
  }
}

TEST(GameSolverSearch, SolvedStartGivesAnEmptyList) {
  std::optional<std::vector<MoveDef>> moves = GameSolver::SolveBoard(GameState(4, Info({"AAAA", "", "BBBB"})));
  ASSERT_TRUE(moves);
  EXPECT_TRUE(moves->empty());
}

TEST(GameSolverSearch, CrossedTubesSolveInThreeMoves) {
  std::optional<std::vector<MoveDef>> moves = GameSolver::SolveBoard(GameState(4, Info({"AAAB", "BBBA", ""})));
  ASSERT_TRUE(moves);
  EXPECT_EQ(*moves, (std::vector<MoveDef>{{0, 2, 2, 1, 1}, {1, 0, 1, 1, 5}, {2, 1, 2, 1, 5}}));
}

TEST(GameSolverSearch, TubeOrderDoesNotMakeANewPosition) {
  const auto info = Info({"AABB", "BBAA", "", ""});
  GameSolver::Result result = GameSolver::Solve(GameState(4, info));
  ASSERT_EQ(result.outcome, GameSolver::Outcome::SOLVED);
  EXPECT_EQ(result.moves.size(), 3u);
  EXPECT_TRUE(SolvesUnderPourRules(info, result.moves));
  // From the start, the pours 0->2, 0->3, 1->2, 1->3 give two positions, not four.
  EXPECT_LE(result.positions, 1 + 2 + 4);
}

TEST(GameSolverSearch, UnsolvableBoards) {
  struct Case {
    std::vector<std::vector<int>> info;
  };
  const Case cases[] = {
      {Info({"ABAB", "BABA"})},        // no legal move
      {Info({"ABC", "CAB", "BCA"})},   // moves, but three layers of each colour
      {Info({"AAAB", "B"})},           // colours not in whole tubes
  };
  for (const Case& c : cases) {
    GameSolver::Result result = GameSolver::Solve(GameState(4, c.info));
    EXPECT_EQ(result.outcome, GameSolver::Outcome::UNSOLVABLE);
    EXPECT_FALSE(GameSolver::SolveBoard(GameState(4, c.info)));
  }
}

TEST(GameSolverSearch, InvalidSnapshots) {
  const std::vector<std::vector<int>> tooTall = {{1, 1, 1, 1, 1}};
  const std::vector<std::vector<int>> badColour = {{1, 0, -1, -1}};
  const std::vector<GameState> states = {GameState(5, Info({"AAAA"}, 5)), GameState(4, tooTall),
                                         GameState(4, badColour), GameState(0, {})};
  for (const GameState& s : states) {
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(GameSolver::Solve(s).outcome, GameSolver::Outcome::INVALID_BOARD);
  }
  EXPECT_TRUE(GameSolver::GetAllPossibleMoves(states[0]).empty());
}

// A board of `colors` colours, four layers each, shuffled over `colors` tubes, plus `empties`
// empty tubes.
std::vector<std::vector<int>> RandomBoard(px::Random& random, int colors, int empties) {
  std::vector<int> layers;
  for (int c = 1; c <= colors; ++c) layers.insert(layers.end(), 4, c);
  for (size_t i = layers.size() - 1; i > 0; --i) {
    std::swap(layers[i], layers[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
  }
  std::vector<std::vector<int>> info;
  for (int t = 0; t < colors; ++t) info.emplace_back(layers.begin() + t * 4, layers.begin() + t * 4 + 4);
  for (int e = 0; e < empties; ++e) info.emplace_back(4, -1);
  return info;
}

TEST(GameSolverSearch, RandomBoardsAreSolvedUnderThePourRules) {
  px::Random random(2024);
  int solved = 0;
  for (int i = 0; i < 60; ++i) {
    const int colors = 3 + i % 10;
    const auto info = RandomBoard(random, colors, 2);
    GameSolver::Result result = GameSolver::Solve(GameState(4, info));
    ASSERT_NE(result.outcome, GameSolver::Outcome::INVALID_BOARD);
    if (result.outcome != GameSolver::Outcome::SOLVED) continue;
    ++solved;
    EXPECT_TRUE(SolvesUnderPourRules(info, result.moves)) << "board " << i;
    // The same board gives the same answer.
    EXPECT_EQ(GameSolver::SolveBoard(GameState(4, info)), result.moves);
  }
  EXPECT_GT(solved, 50);
}

TEST(GameSolverSearch, BoardsOfMoreThanSixteenTubes) {
  px::Random random(99);
  int solved = 0;
  for (int colors = 15; colors <= 19; ++colors) {  // 17 to 21 tubes
    const auto info = RandomBoard(random, colors, 2);
    GameSolver::Result result = GameSolver::Solve(GameState(4, info));
    ASSERT_NE(result.outcome, GameSolver::Outcome::INVALID_BOARD) << colors;
    if (result.outcome != GameSolver::Outcome::SOLVED) continue;
    ++solved;
    EXPECT_TRUE(SolvesUnderPourRules(info, result.moves)) << colors;
  }
  EXPECT_GE(solved, 4);
}

TEST(GameSolverSearch, PositionLimitBoundsAnUnsolvableSearch) {
  px::Random random(7);
  // Twelve colours and four empty tubes, with one layer recoloured so that no position is
  // ever solved: tens of millions of positions can be reached.
  auto info = RandomBoard(random, 12, 4);
  info[0][0] = info[0][0] == 1 ? 2 : 1;
  GameSolver::Result result = GameSolver::Solve(GameState(4, info), GameSolver::Limits{20'000});
  EXPECT_EQ(result.outcome, GameSolver::Outcome::LIMIT_REACHED);
  EXPECT_LE(result.positions, 20'000);
  EXPECT_LT(result.peakBytes, size_t{16} << 20);
}

}  // namespace
