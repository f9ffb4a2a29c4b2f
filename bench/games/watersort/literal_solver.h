// The reference solver for the benchmark only: the search written the plain way, with a
// string key per position ("3312-1" per tube, tube strings sorted and joined by ","), every
// child a deep copy of its parent's tubes, and positions kept alive through shared parents.
// It generates and tries the same moves in the same order as GameSolver.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "games/watersort/core/game_solver.h"

namespace literal_reference {

struct Outcome {
  std::optional<std::vector<GameSolver::MoveDef>> moves;
  int64_t positions = 0;
  bool stopped = false;  // the position cap was reached
};

// Solves the board (one list of `capacity` slots per tube, -1 empty); stops after `maxPositions`
// positions so that a runaway search can be measured without exhausting the machine.
Outcome SolveBoard(int capacity, const std::vector<std::vector<int>>& boardInfo, int64_t maxPositions);

}  // namespace literal_reference
