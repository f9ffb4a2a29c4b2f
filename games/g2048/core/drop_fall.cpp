#include "games/g2048/core/drop_fall.h"

#include <algorithm>

namespace px::g2048 {

bool Fall(const CombineEngine& engine, const Board& board, FallingBlock& block, float rows) {
  const auto landing = static_cast<float>(engine.GetTargetRowOfCol(board, block.col));
  block.height = std::max(block.height - rows, landing);
  return block.height <= landing;
}

bool CanSteer(const CombineEngine& engine, const Board& board, const FallingBlock& block, int col) {
  if (col == block.col || !engine.CanLandInCol(board, col)) return false;
  return block.height >= static_cast<float>(engine.GetTargetRowOfCol(board, col));
}

}  // namespace px::g2048
