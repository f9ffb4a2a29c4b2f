// The stored form of a list of integers: decimal numbers joined by "," with no spaces, the empty
// string for an empty list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace px {
class Log;
}

std::string JoinInts(const std::vector<int>& list);
// Splits on ","; a piece that is not a decimal 32-bit integer is skipped and named in one
// warning (when a log is given), so the rest of the list survives.
std::vector<int> ParseInts(std::string_view text, px::Log* log = nullptr, std::string_view key = {});
