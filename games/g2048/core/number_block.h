// One 2048 number block as data (power p shows 2^p) and its two enumerations. Blocks on the
// board are owned by the Board value; the current block by the controller.
#pragma once

#include <cstdint>

namespace px::g2048 {

enum class BlockStatus : int32_t {
  ON_BOARD = 1,        // lies in a cell; the only status the board queries see
  DROPPING = 2,        // the current block (Drop: falling and steerable; Shoot: in the launcher)
  TOUCHED_MOVING = 3,  // the current block released by the player, on its way to its cell
};

// Which block of a combine group survives; higher wins.
enum class CombinePriority : int32_t {
  STABLE = 0,         // every block once the board is still
  DROP_ON_CRUSH = 1,  // moved by gravity because cells emptied
  DROP_BY_USER = 2,   // the block the player dropped or shot
};

// Identifies a block across events, so a view can keep one node per block. 0 is no block.
using BlockId = int32_t;
inline constexpr BlockId NO_BLOCK = 0;

struct NumberBlock {
  BlockId id = NO_BLOCK;
  int powerOf2 = -1;
  int col = 0;
  int row = -1;  // -1 while the block is the current block
  BlockStatus blockStatus = BlockStatus::ON_BOARD;
  int priority = static_cast<int>(CombinePriority::STABLE);

  void InitBlock(int power, int column, int boardRow, BlockStatus status);
  // Raises the priority; a lower one is ignored.
  void SetPriority(CombinePriority p);
  void ResetPriority() { priority = static_cast<int>(CombinePriority::STABLE); }
  void OnDropComplete() { blockStatus = BlockStatus::ON_BOARD; }

  friend bool operator==(const NumberBlock&, const NumberBlock&) = default;
};

}  // namespace px::g2048
