#include "games/g2048/store/list_format.h"

#include "base/log.h"

namespace px::g2048 {

namespace {
std::string Quoted(std::string_view text) { return "\"" + Printable(text, 40) + "\""; }
}  // namespace

ParsedBlockStats ParseBlockStats(std::string_view text) {
  ParsedBlockStats parsed;
  if (text.empty()) return parsed;
  std::vector<std::string_view> pieces = SplitOnComma(text);
  for (size_t i = 0; i < pieces.size(); i += 2) {
    std::string_view powerText = pieces[i];
    if (i + 1 >= pieces.size()) {
      parsed.error = "a lone last number " + Quoted(powerText);
      break;
    }
    std::string_view countText = pieces[i + 1];
    std::optional<int> power = ParseInt(powerText);
    std::optional<int> count = ParseInt(countText);
    if (!power || !count || *power < 1 || *power > MAX_SAVED_POWER || *count < 0 || *count > MAX_SAVED_COUNT) {
      parsed.error = "pair " + Quoted(std::string(powerText) + "," + std::string(countText)) + " is not a power and a count";
      break;
    }
    if (parsed.stats.Contains(*power)) {
      parsed.error = "power " + std::to_string(*power) + " is listed twice";
      break;
    }
    parsed.stats.Add(*power, *count);
  }
  if (!parsed.error.empty()) parsed.stats = BlockStats{};
  return parsed;
}

std::string FormatBlockStats(const BlockStats& stats) {
  std::vector<int> flat;
  flat.reserve(static_cast<size_t>(stats.Size()) * 2);
  for (const auto& [power, count] : stats.Entries()) {
    flat.push_back(power);
    flat.push_back(count);
  }
  return JoinIntList(flat);
}

}  // namespace px::g2048
