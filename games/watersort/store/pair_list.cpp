#include "games/watersort/store/pair_list.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (s.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

PairList::ParseResult PairList::Parse(std::string_view text) {
  ParseResult result;
  if (text.empty()) return result;
  std::vector<std::string_view> items;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(',', start);
    items.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  if (items.size() % 2 != 0) {
    result.problems.push_back("key '" + std::string(items.back()) + "' has no value");
    items.pop_back();
  }
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    const std::optional<int> key = ParseInt(items[i]);
    const std::optional<int> value = ParseInt(items[i + 1]);
    if (!key || !value) {
      result.problems.push_back("pair '" + std::string(items[i]) + "," + std::string(items[i + 1]) +
                                "' is not two numbers");
      continue;
    }
    result.list.Set(*key, *value);
  }
  return result;
}

int PairList::Get(int key, int fallback) const {
  for (const auto& [k, v] : pairs_) {
    if (k == key) return v;
  }
  return fallback;
}

void PairList::Set(int key, int value) {
  for (auto& [k, v] : pairs_) {
    if (k == key) {
      v = value;
      return;
    }
  }
  pairs_.emplace_back(key, value);
}

bool PairList::Contains(int key) const {
  return std::any_of(pairs_.begin(), pairs_.end(), [key](const auto& p) { return p.first == key; });
}

int PairList::MaxKey() const {
  int best = 0;
  bool any = false;
  for (const auto& [k, v] : pairs_) {
    if (!any || k > best) best = k;
    any = true;
  }
  return any ? best : 0;
}

std::string PairList::ToString() const {
  std::string out;
  for (const auto& [k, v] : pairs_) {
    if (!out.empty()) out += ',';
    out += std::to_string(k);
    out += ',';
    out += std::to_string(v);
  }
  return out;
}
