// Random: the one seedable source of random draws (PCG32). The App owns one; rules, bots and
// tools take a Random& so tests can seed them. Same seed, same draws, on every machine.
#pragma once

#include <cstdint>

namespace px {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5EED5EEDu) { Seed(seed); }

  void Seed(uint64_t seed);
  // Uniform integer in [min, maxExclusive); min itself when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1).
  float Value();
  uint32_t NextU32();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace px
