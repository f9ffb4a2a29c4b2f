// The text formats of the 2048 saved games: lists of decimal integers joined by "," with no
// spaces ("" for an empty list), and merge statistics as power,count pairs in that format.
// Readers reject what the writers never produce and say why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/g2048/core/block_stats.h"

namespace px::g2048 {

// Highest power a saved block or statistic may hold: its value 2^30 still fits a 32-bit score.
inline constexpr int MAX_SAVED_POWER = 30;

// A whole 32-bit decimal number ("-" allowed, nothing else around it).
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// "" reads as an empty list; any piece that is not a whole number rejects the whole text, with
// the reason in `error`.
std::optional<std::vector<int>> ParseIntList(std::string_view text, std::string* error = nullptr);
std::string JoinIntList(const std::vector<int>& list);

struct ParsedBlockStats {
  BlockStats stats;
  std::string error;  // empty when every pair was read; else what was left out
};
// Reads power,count pairs. A pair that cannot be read (not a number, a power outside
// 1..MAX_SAVED_POWER, a negative count, a lone last number) is left out, and the rest is kept:
// these counts are the player's record.
ParsedBlockStats ParseBlockStats(std::string_view text);
std::string FormatBlockStats(const BlockStats& stats);

}  // namespace px::g2048
