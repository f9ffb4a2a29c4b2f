#include "games/merge7/core/merged_board.h"

#include <algorithm>

namespace px::merge7 {

const MergedDie* MergedBoard::GetBlock(int row, int col) const {
  if (!IsGridValid(row, col)) return nullptr;
  DieId id = grid_[static_cast<size_t>(Index(row, col))];
  return id == NO_DIE ? nullptr : Find(id);
}

MergedDie* MergedBoard::GetBlock(int row, int col) {
  return const_cast<MergedDie*>(static_cast<const MergedBoard*>(this)->GetBlock(row, col));
}

const MergedDie* MergedBoard::Find(DieId id) const {
  for (const MergedDie& d : dice_)
    if (d.id == id) return &d;
  return nullptr;
}

MergedDie* MergedBoard::Find(DieId id) {
  return const_cast<MergedDie*>(static_cast<const MergedBoard*>(this)->Find(id));
}

DieId MergedBoard::Add(int row, int col, int number) {
  if (!IsGridAvailable(row, col)) return NO_DIE;
  MergedDie d;
  d.id = nextId_++;
  d.row = row;
  d.col = col;
  d.diceNumber = number;
  grid_[static_cast<size_t>(Index(row, col))] = d.id;
  dice_.push_back(std::move(d));
  return dice_.back().id;
}

bool MergedBoard::Remove(DieId id) {
  auto it = std::find_if(dice_.begin(), dice_.end(), [id](const MergedDie& d) { return d.id == id; });
  if (it == dice_.end()) return false;
  grid_[static_cast<size_t>(Index(it->row, it->col))] = NO_DIE;
  dice_.erase(it);
  return true;
}

int MergedBoard::GetMaxNumberOnBoard() const {
  int m = 0;
  for (const MergedDie& d : dice_) m = std::max(m, d.diceNumber);
  return m;
}

std::vector<int> MergedBoard::Encode() const {
  std::vector<int> out;
  out.reserve(dice_.size() * 3);
  for (const MergedDie& d : dice_) {
    out.push_back(d.row);
    out.push_back(d.col);
    out.push_back(d.diceNumber);
  }
  return out;
}

std::optional<std::vector<Coords>> PlacementFor(const MergedBoard& board, const ShapeMergedInfo& info,
                                                const Coords& anchor) {
  if (info.coordsList.empty()) return std::nullopt;
  const Coords& first = info.coordsList.front();
  std::vector<Coords> cells;
  cells.reserve(info.coordsList.size());
  for (const Coords& c : info.coordsList) {
    Coords target(anchor.row() + c.row() - first.row(), anchor.col() + c.col() - first.col());
    if (!board.IsGridAvailable(target)) return std::nullopt;
    cells.push_back(target);
  }
  return cells;
}

bool HasSolutionForShape(const MergedBoard& board, const ShapeMergedInfo& info) {
  for (int row = 0; row < ROWS; ++row)
    for (int col = 0; col < COLS; ++col)
      if (board.IsGridEmpty(row, col) && PlacementFor(board, info, Coords(row, col))) return true;
  return false;
}

bool SolutionCheckForShape(const MergedBoard& board, const ShapeMergedInfo& info) {
  if (!info.rotatable) return HasSolutionForShape(board, info);
  for (const ShapeMergedInfo& s : ShapeMergedUtils::GetShapesOfGroup(info.groupID))
    if (HasSolutionForShape(board, s)) return true;
  return false;
}

}  // namespace px::merge7
