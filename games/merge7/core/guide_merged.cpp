#include "games/merge7/core/guide_merged.h"

#include <algorithm>

namespace px::merge7 {

const std::vector<GuideInfoMerged>& GuideMergedUtils::STEPS() {
  static const std::vector<GuideInfoMerged> steps = {
      {0, 0, {Coords(1, 2)}, Coords(1, 2), true, {0, 1, 1}, "Welcome to Merge 7!", "Let's do the first merge"},
      {1, 0, {Coords(2, 3)}, Coords(2, 3), true, {0, 1, 2}, "Well done", "Now, try this one."},
      {2, 0, {Coords(3, 3)}, Coords(3, 3), true, {0, 1, 4}, "Good job", "Let's make a triple-combo!"},
      {3, -1, {Coords(3, 3)}, Coords(3, 3), false, {}, "", ""},
  };
  return steps;
}

const std::vector<GuidePresetDie>& GuideMergedUtils::PRESET_BOARD() {
  static const std::vector<GuidePresetDie> board = {
      {4, 2, 5}, {4, 3, 5}, {4, 4, 6}, {3, 2, 4}, {3, 3, 3}, {3, 4, 6}, {2, 2, 2}, {2, 4, 3}, {1, 0, 1}, {1, 1, 1},
  };
  return board;
}

bool GuideMergedUtils::MatchesTargets(const GuideInfoMerged& step, std::vector<Coords> targets) {
  auto byCell = [](const Coords& a, const Coords& b) { return a.row() != b.row() ? a.row() < b.row() : a.col() < b.col(); };
  std::vector<Coords> wanted = step.targetPositionOnBoard;
  std::sort(wanted.begin(), wanted.end(), byCell);
  std::sort(targets.begin(), targets.end(), byCell);
  return wanted == targets;
}

}  // namespace px::merge7
