// The text formats of the 2048 saved games beyond the plain lists of base/int_list.h: merge
// statistics as power,count pairs in the list format. Readers reject what the writers never
// produce and say why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/int_list.h"
#include "games/g2048/core/block_stats.h"

namespace px::g2048 {

// Highest power a saved block or statistic may hold: its value 2^30 still fits a 32-bit score.
inline constexpr int MAX_SAVED_POWER = 30;
// Highest count a saved statistic may hold; a count beyond it is not a record of play.
inline constexpr int MAX_SAVED_COUNT = 1'000'000'000;

struct ParsedBlockStats {
  BlockStats stats;
  std::string error;  // empty when every pair was read; else what was left out
};
// Reads power,count pairs. A pair that cannot be read (not a number, a power outside
// 1..MAX_SAVED_POWER, a count outside 0..MAX_SAVED_COUNT, a lone last number) rejects the whole
// text (empty statistics and the reason in `error`), as every stored list is read.
ParsedBlockStats ParseBlockStats(std::string_view text);
std::string FormatBlockStats(const BlockStats& stats);

}  // namespace px::g2048
