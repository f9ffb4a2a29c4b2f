#include "games/g2048/core/board.h"

#include <algorithm>
#include <utility>

namespace px::g2048 {

Board::Board(int rowCount, int colCount)
    : rows_(std::clamp(rowCount, 0, MAX_ROWS)), cols_(std::clamp(colCount, 0, MAX_COLS)) {
  order_.reserve(static_cast<size_t>(rows_ * cols_));
}

const NumberBlock* Board::Find(BlockId id) const {
  if (id == NO_BLOCK) return nullptr;
  for (const NumberBlock& cell : cells_) {
    if (cell.id == id) return &cell;
  }
  return nullptr;
}

NumberBlock* Board::FindMutable(BlockId id) { return const_cast<NumberBlock*>(std::as_const(*this).Find(id)); }

std::vector<NumberBlock> Board::BlocksInChildOrder() const {
  std::vector<NumberBlock> blocks;
  blocks.reserve(order_.size());
  for (BlockId id : order_) blocks.push_back(*Find(id));
  return blocks;
}

BlockId Board::Place(NumberBlock block) {
  if (!IsInside(block.row, block.col) || GetBlock(block.row, block.col)) return NO_BLOCK;
  if (block.id == NO_BLOCK) {
    block.id = NewBlockId();
  } else if (Contains(block.id)) {
    return NO_BLOCK;
  } else {
    nextId_ = std::max(nextId_, block.id + 1);
  }
  block.blockStatus = BlockStatus::ON_BOARD;
  *CellAt(block.row, block.col) = block;
  order_.push_back(block.id);
  return block.id;
}

BlockId Board::Add(int row, int col, int power, CombinePriority priority) {
  NumberBlock block;
  block.InitBlock(power, col, row, BlockStatus::ON_BOARD);
  block.SetPriority(priority);
  return Place(block);
}

void Board::Remove(BlockId id) {
  NumberBlock* block = FindMutable(id);
  if (!block) return;
  *block = NumberBlock{};
  std::erase(order_, id);
}

bool Board::MoveBlock(BlockId id, int row, int col) {
  const NumberBlock* block = Find(id);
  if (!block) return false;
  return MoveBlockAt(block->row, block->col, row, col) != nullptr;
}

const NumberBlock* Board::MoveBlockAt(int row, int col, int toRow, int toCol) {
  if (!GetBlock(row, col)) return nullptr;
  if (row == toRow && col == toCol) return CellAt(row, col);
  if (!IsInside(toRow, toCol) || GetBlock(toRow, toCol)) return nullptr;
  NumberBlock* target = CellAt(toRow, toCol);
  *target = *CellAt(row, col);
  *CellAt(row, col) = NumberBlock{};
  target->row = toRow;
  target->col = toCol;
  return target;
}

void Board::SetPower(BlockId id, int power) {
  if (NumberBlock* block = FindMutable(id)) block->powerOf2 = power;
}

void Board::RaisePriority(BlockId id, CombinePriority priority) {
  if (NumberBlock* block = FindMutable(id)) block->SetPriority(priority);
}

void Board::RaisePriorityAt(int row, int col, CombinePriority priority) {
  if (GetBlock(row, col)) CellAt(row, col)->SetPriority(priority);
}

void Board::ResetPriorities() {
  for (NumberBlock& cell : cells_) {
    if (cell.id != NO_BLOCK) {
      cell.ResetPriority();
      cell.blockStatus = BlockStatus::ON_BOARD;
    }
  }
}

void Board::BringToFront(BlockId id) {
  auto it = std::find(order_.begin(), order_.end(), id);
  if (it != order_.end()) std::rotate(it, it + 1, order_.end());
}

int Board::GetMaxRowOnBoard() const {
  int best = -1;
  for (const NumberBlock& cell : cells_) {
    if (cell.id != NO_BLOCK) best = std::max(best, cell.row);
  }
  return best;
}

int Board::GetMaxPowerOnBoard() const {
  int best = 0;
  for (const NumberBlock& cell : cells_) {
    if (cell.id != NO_BLOCK) best = std::max(best, cell.powerOf2);
  }
  return best;
}

int Board::HighestRowOfCol(int col) const {
  for (int row = rows_ - 1; row >= 0; --row) {
    if (GetBlock(row, col)) return row;
  }
  return -1;
}

int Board::LowestRowOfCol(int col) const {
  for (int row = 0; row < rows_; ++row) {
    if (GetBlock(row, col)) return row;
  }
  return -1;
}

int Board::CountInCol(int col) const {
  int count = 0;
  for (int row = 0; row < rows_; ++row) count += GetBlock(row, col) ? 1 : 0;
  return count;
}

}  // namespace px::g2048
