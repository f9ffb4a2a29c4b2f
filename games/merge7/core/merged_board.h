// The Merge 7 board as a value: the dice on the 5 x 5 cells (row 0 at the bottom) in the order
// the scene created them (its block layer's child order, which the saved board keeps), each with
// what the merge rules note on it during a move. The fit and placement tests of a piece.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/coords.h"
#include "games/merge7/core/merged_rules.h"
#include "games/merge7/core/shape_merged.h"

namespace px::merge7 {

using DieId = int;
inline constexpr DieId NO_DIE = 0;

struct MergedDie {
  DieId id = NO_DIE;
  int row = 0, col = 0;
  int diceNumber = 0;
  // The path from this die to the die it flows into, filled by the equal-neighbour search.
  std::vector<Coords> mergeRoute;
  // The order in which placed dice are examined (highest first); 0 outside a move.
  int mergePriority = 0;

  Coords GetCoords() const { return Coords(row, col); }
};

class MergedBoard {
 public:
  static bool IsGridValid(int row, int col) { return row >= 0 && row < ROWS && col >= 0 && col < COLS; }
  static bool IsGridValid(const Coords& c) { return IsGridValid(c.row(), c.col()); }
  // The equal-neighbour search's visited key of a cell.
  static constexpr int GetBlockHash(int row, int col) { return col + row * 17; }

  bool IsGridEmpty(int row, int col) const { return GetBlock(row, col) == nullptr; }
  // On the board and empty.
  bool IsGridAvailable(int row, int col) const { return IsGridValid(row, col) && IsGridEmpty(row, col); }
  bool IsGridAvailable(const Coords& c) const { return IsGridAvailable(c.row(), c.col()); }

  const MergedDie* GetBlock(int row, int col) const;
  MergedDie* GetBlock(int row, int col);
  const MergedDie* Find(DieId id) const;
  MergedDie* Find(DieId id);

  // A new die, last in child order; NO_DIE when the cell is off the board or taken.
  DieId Add(int row, int col, int number);
  // Takes a die off the board; false when there is no such die.
  bool Remove(DieId id);

  const std::vector<MergedDie>& DiceInChildOrder() const { return dice_; }
  std::vector<MergedDie>& DiceInChildOrder() { return dice_; }
  int Count() const { return static_cast<int>(dice_.size()); }
  // The largest number on the board, 0 when it is empty.
  int GetMaxNumberOnBoard() const;
  // row, col, number of every die in child order (the saved board).
  std::vector<int> Encode() const;

 private:
  static int Index(int row, int col) { return row * COLS + col; }

  std::vector<MergedDie> dice_;
  std::array<DieId, ROWS * COLS> grid_{};
  DieId nextId_ = 1;
};

// The definition fits when its first cell, anchored on some empty cell (rows outer, columns
// inner), puts every other cell on an empty cell of the board.
bool HasSolutionForShape(const MergedBoard& board, const ShapeMergedInfo& info);
// The offered piece is playable: it fits, or (a pair) one of its group's orientations fits.
bool SolutionCheckForShape(const MergedBoard& board, const ShapeMergedInfo& info);
// The cells a piece would cover with its first die over `anchor`, in the piece's cell order,
// when every one of them is on the board and empty.
std::optional<std::vector<Coords>> PlacementFor(const MergedBoard& board, const ShapeMergedInfo& info,
                                                const Coords& anchor);

}  // namespace px::merge7
