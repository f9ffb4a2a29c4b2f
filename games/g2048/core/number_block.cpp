#include "games/g2048/core/number_block.h"

#include <algorithm>

namespace px::g2048 {

void NumberBlock::InitBlock(int power, int column, int boardRow, BlockStatus status) {
  powerOf2 = power;
  col = column;
  row = boardRow;
  blockStatus = status;
}

void NumberBlock::SetPriority(CombinePriority p) {
  priority = std::max(priority, static_cast<int>(p));
}

}  // namespace px::g2048
