#include "app/core/int_list.h"

#include <charconv>

#include "engine/core/log.h"

std::string JoinInts(const std::vector<int>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

std::vector<int> ParseInts(std::string_view text, px::Log* log, std::string_view key) {
  std::vector<int> out;
  if (text.empty()) return out;
  std::string bad;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int value = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec == std::errc() && ptr == piece.data() + piece.size() && !piece.empty()) {
      out.push_back(value);
    } else {
      bad += (bad.empty() ? "'" : ", '") + std::string(piece) + "'";
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (!bad.empty() && log)
    log->Warn("stored list " + std::string(key) + " has pieces that are not numbers (" + bad + "); they are skipped");
  return out;
}
