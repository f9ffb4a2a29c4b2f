#include "games/g2048/store/list_format.h"

#include <charconv>

namespace px::g2048 {

namespace {

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitOnComma(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return pieces;
    start = comma + 1;
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }

std::optional<int64_t> ParseInt64(std::string_view text) { return ParseWhole<int64_t>(text); }

std::optional<std::vector<int>> ParseIntList(std::string_view text, std::string* error) {
  std::vector<int> list;
  if (text.empty()) return list;
  std::vector<std::string_view> pieces = SplitOnComma(text);
  list.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::optional<int> value = ParseInt(pieces[i]);
    if (!value) {
      if (error) *error = "item " + std::to_string(i + 1) + " " + Quoted(pieces[i]) + " is not a whole number";
      return std::nullopt;
    }
    list.push_back(*value);
  }
  return list;
}

std::string JoinIntList(const std::vector<int>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(list[i]);
  }
  return text;
}

ParsedBlockStats ParseBlockStats(std::string_view text) {
  ParsedBlockStats parsed;
  if (text.empty()) return parsed;
  std::vector<std::string_view> pieces = SplitOnComma(text);
  std::string skipped;
  for (size_t i = 0; i < pieces.size(); i += 2) {
    std::string_view powerText = pieces[i];
    if (i + 1 >= pieces.size()) {
      skipped += (skipped.empty() ? "" : ", ") + std::string("a lone last number ") + Quoted(powerText);
      break;
    }
    std::string_view countText = pieces[i + 1];
    std::optional<int> power = ParseInt(powerText);
    std::optional<int> count = ParseInt(countText);
    if (!power || !count || *power < 1 || *power > MAX_SAVED_POWER || *count < 0) {
      skipped += (skipped.empty() ? "" : ", ") + std::string("pair ") + Quoted(std::string(powerText) + "," + std::string(countText));
      continue;
    }
    parsed.stats.Add(*power, *count);
  }
  if (!skipped.empty()) parsed.error = "left out " + skipped;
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
