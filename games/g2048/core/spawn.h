// The powers of spawned blocks and the first-play guides' fixed boards and steps. Draws go
// through the caller's px::Random so games, tests and bots can be seeded.
#pragma once

#include <array>

#include "base/random.h"

namespace px::g2048 {

// Drop 2048: 32 with probability 1/12, else 2, 4, 8 or 16 alike (11/48 each).
int GenerateDrop2048Power(px::Random& random);
// Shoot 2048: 32 with probability 1/9, else 2, 4, 8 or 16 alike (2/9 each).
int GenerateShoot2048Power(px::Random& random);

using PowerGenerator = int (*)(px::Random&);

struct SpawnPowers {
  int power = 0;      // the block spawned now
  int nextPower = 0;  // the block after it, shown by the preview
};
// The spawn outside the guide: the pending next power (a fresh draw when it is -1), then a fresh
// next power, drawn in that order.
SpawnPowers TakeSpawnPowers(int nextPower, PowerGenerator generate, px::Random& random);

struct GuideBlock {
  int row, col, power;
};
struct GuideStep {
  int col, power;
};

// Drop 2048's first play: two blocks on the board and three guided drops.
struct Drop2048Guide {
  static constexpr std::array<GuideBlock, 2> BOARD = {{{0, 1, 1}, {0, 4, 2}}};
  static constexpr std::array<GuideStep, 3> STEPS = {{{2, 1}, {3, 2}, {2, 4}}};
};

// Shoot 2048's first play: four blocks on the board and three guided shots.
struct Shoot2048Guide {
  static constexpr std::array<GuideBlock, 4> BOARD = {{{6, 1, 1}, {6, 3, 2}, {5, 3, 5}, {4, 3, 6}}};
  static constexpr std::array<GuideStep, 3> STEPS = {{{1, 1}, {2, 2}, {2, 4}}};
};

}  // namespace px::g2048
