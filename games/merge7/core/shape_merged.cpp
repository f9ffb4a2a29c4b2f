#include "games/merge7/core/shape_merged.h"

#include <algorithm>
#include <utility>

#include "games/merge7/core/merged_board.h"
#include "games/merge7/core/merged_rules.h"

namespace px::merge7 {

namespace {

constexpr int MIN_CANDIDATE_TOP = 2;
constexpr int MAX_CANDIDATE_TOP = 6;
constexpr int PAIR_DRAW_RANGE = 3;  // a draw of 1..3: on 3 a pair

}  // namespace

int ShapeMergedInfo::MaxRow() const {
  int m = 0;
  for (const Coords& c : coordsList) m = std::max(m, c.row());
  return m;
}

int ShapeMergedInfo::MaxCol() const {
  int m = 0;
  for (const Coords& c : coordsList) m = std::max(m, c.col());
  return m;
}

const std::vector<ShapeMergedInfo>& ShapeMergedUtils::SHAPE_DEFINE() {
  static const std::vector<ShapeMergedInfo> table = {
      {1, SINGLE_GROUP, false, {Coords(0, 0)}},
      {11, PAIR_GROUP, true, {Coords(0, 0), Coords(0, 1)}},
      {12, PAIR_GROUP, true, {Coords(1, 0), Coords(0, 0)}},
      {13, PAIR_GROUP, true, {Coords(0, 1), Coords(0, 0)}},
      {14, PAIR_GROUP, true, {Coords(0, 0), Coords(1, 0)}},
  };
  return table;
}

const ShapeMergedInfo& ShapeMergedUtils::GetShapeInfo(int sid) {
  for (const ShapeMergedInfo& s : SHAPE_DEFINE())
    if (s.shapeID == sid) return s;
  return SHAPE_DEFINE().front();
}

bool ShapeMergedUtils::IsKnownShape(int sid) {
  return std::any_of(SHAPE_DEFINE().begin(), SHAPE_DEFINE().end(), [sid](const auto& s) { return s.shapeID == sid; });
}

std::vector<ShapeMergedInfo> ShapeMergedUtils::GetShapesOfGroup(int gid) {
  std::vector<ShapeMergedInfo> out;
  for (const ShapeMergedInfo& s : SHAPE_DEFINE())
    if (s.groupID == gid) out.push_back(s);
  return out;
}

const ShapeMergedInfo& ShapeMergedUtils::GetRandomShapeOfGroup(int gid, Random& random) {
  std::vector<const ShapeMergedInfo*> group;
  for (const ShapeMergedInfo& s : SHAPE_DEFINE())
    if (s.groupID == gid) group.push_back(&s);
  if (group.empty()) return SHAPE_DEFINE().front();
  return *group[static_cast<size_t>(random.Range(0, static_cast<int>(group.size())))];
}

const ShapeMergedInfo& ShapeMergedUtils::GetRandomShape2Fill(Random& random) {
  int draw = random.Range(1, PAIR_DRAW_RANGE + 1);
  return GetRandomShapeOfGroup(draw == PAIR_DRAW_RANGE ? PAIR_GROUP : SINGLE_GROUP, random);
}

std::optional<ShapeMergedInfo> ShapeMergedUtils::GetShapeByCoords(int groupId, const std::vector<Coords>& coordsArr) {
  for (const ShapeMergedInfo& s : SHAPE_DEFINE())
    if (s.groupID == groupId && s.coordsList == coordsArr) return s;
  return std::nullopt;
}

std::vector<Coords> ShapeMergedUtils::RotatedCoords(const ShapeMergedInfo& info) {
  int maxCol = info.MaxCol();
  std::vector<Coords> out;
  out.reserve(info.coordsList.size());
  for (const Coords& c : info.coordsList) out.emplace_back(maxCol - c.col(), c.row());
  return out;
}

std::vector<int> GenerateNumbers(int count, const MergedBoard& board, Random& random) {
  int m = board.GetMaxNumberOnBoard();
  int top = std::clamp(m, MIN_CANDIDATE_TOP, MAX_CANDIDATE_TOP);
  std::vector<int> candidates;
  for (int n = 1; n <= top; ++n) candidates.push_back(n);
  if (m == MAX_NUMBER && random.Range(1, SEVEN_CHANCE + 1) == 1) candidates.push_back(MAX_NUMBER);
  // Shuffled by sorting on a random key per candidate.
  std::vector<std::pair<float, int>> keyed;
  keyed.reserve(candidates.size());
  for (int n : candidates) keyed.emplace_back(random.Value(), n);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> out;
  for (int i = 0; i < count && i < static_cast<int>(keyed.size()); ++i) out.push_back(keyed[static_cast<size_t>(i)].second);
  return out;
}

}  // namespace px::merge7
