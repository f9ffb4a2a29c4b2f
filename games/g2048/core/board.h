// Board: the blocks lying on a 2048 board (status ON_BOARD), as a value. It keeps both the cell of
// every block and the child order of the view's block layer (draw order, and the order in which
// a saved board lists its blocks). The controller owns one; rules return changed copies or edit it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "games/g2048/core/number_block.h"

namespace px::g2048 {

class Board {
 public:
  static constexpr int MAX_ROWS = 7;
  static constexpr int MAX_COLS = 5;

  // An empty board; sizes beyond MAX_ROWS x MAX_COLS are clamped.
  Board(int rowCount, int colCount);

  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  bool IsInside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

  // The block in that cell, or null (also for a cell off the board).
  const NumberBlock* GetBlock(int row, int col) const {
    if (!IsInside(row, col)) return nullptr;
    const NumberBlock* cell = CellAt(row, col);
    return cell->id == NO_BLOCK ? nullptr : cell;
  }
  const NumberBlock* Find(BlockId id) const;
  bool Contains(BlockId id) const { return Find(id) != nullptr; }
  int Count() const { return static_cast<int>(order_.size()); }
  bool Empty() const { return order_.empty(); }

  // Ids in the block layer's child order: first created first, a combine survivor moved last.
  const std::vector<BlockId>& ChildOrder() const { return order_; }
  std::vector<NumberBlock> BlocksInChildOrder() const;

  // A fresh id, also for a block that is not on the board yet (the current block).
  BlockId NewBlockId() { return nextId_++; }
  // Lays a block into its (empty) cell as ON_BOARD, last in child order; a block without an id
  // gets a fresh one. Returns the id, or NO_BLOCK when the cell is off the board or taken.
  BlockId Place(NumberBlock block);
  BlockId Add(int row, int col, int power, CombinePriority priority = CombinePriority::STABLE);
  void Remove(BlockId id);
  // Moves a block to an empty cell; false when the target is off the board or taken.
  bool MoveBlock(BlockId id, int row, int col);
  // The same for the block in a known cell (gravity's inner loop); returns the block moved.
  const NumberBlock* MoveBlockAt(int row, int col, int toRow, int toCol);
  void SetPower(BlockId id, int power);
  void RaisePriority(BlockId id, CombinePriority priority);
  void RaisePriorityAt(int row, int col, CombinePriority priority);
  void ResetPriorities();
  // Draws the block above its siblings: it becomes the last child.
  void BringToFront(BlockId id);

  // Highest row of any block, -1 on an empty board.
  int GetMaxRowOnBoard() const;
  // Highest power of any block, 0 on an empty board.
  int GetMaxPowerOnBoard() const;
  // Highest / lowest occupied row of a column, -1 for an empty column.
  int HighestRowOfCol(int col) const;
  int LowestRowOfCol(int col) const;
  int CountInCol(int col) const;

 private:
  NumberBlock* CellAt(int row, int col) { return &cells_[static_cast<size_t>(row * MAX_COLS + col)]; }
  const NumberBlock* CellAt(int row, int col) const { return &cells_[static_cast<size_t>(row * MAX_COLS + col)]; }
  NumberBlock* FindMutable(BlockId id);

  int rows_;
  int cols_;
  std::array<NumberBlock, MAX_ROWS * MAX_COLS> cells_{};  // id NO_BLOCK marks an empty cell
  std::vector<BlockId> order_;
  BlockId nextId_ = 1;
};

}  // namespace px::g2048
