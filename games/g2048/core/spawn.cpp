#include "games/g2048/core/spawn.h"

namespace px::g2048 {

namespace {

constexpr int BONUS_POWER = 5;  // 32, the rare spawn
constexpr int COMMON_POWER_MIN = 1;
constexpr int COMMON_POWER_MAX = 4;

int GeneratePower(px::Random& random, int oneIn) {
  if (random.Range(1, oneIn + 1) == 1) return BONUS_POWER;
  return random.Range(COMMON_POWER_MIN, COMMON_POWER_MAX + 1);
}

}  // namespace

int GenerateDrop2048Power(px::Random& random) { return GeneratePower(random, 12); }

int GenerateShoot2048Power(px::Random& random) { return GeneratePower(random, 9); }

SpawnPowers TakeSpawnPowers(int nextPower, PowerGenerator generate, px::Random& random) {
  SpawnPowers powers;
  powers.power = nextPower == -1 ? generate(random) : nextPower;
  powers.nextPower = generate(random);
  return powers;
}

}  // namespace px::g2048
