#include "games/watersort/store/pair_list.h"

#include <algorithm>
#include <optional>

#include "base/int_list.h"

PairList::ParseResult PairList::Parse(std::string_view text) {
  ParseResult result;
  std::string error;
  std::optional<std::vector<int>> items = px::ParseIntList(text, &error);
  if (!items) {
    result.problems.push_back(error);
  } else if (items->size() % 2 != 0) {
    result.problems.push_back("key " + std::to_string(items->back()) + " has no value");
  } else {
    for (size_t i = 0; i < items->size(); i += 2) result.list.Set((*items)[i], (*items)[i + 1]);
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
