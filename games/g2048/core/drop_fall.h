// The falling block of Drop 2048 as a value: its column and the height of its centre, in rows
// (row r's centre is at height r; a block spawns above the top row). The scene draws the block
// where this says; the rules, not the drawing, decide when it lands and where it may be steered.
#pragma once

#include "games/g2048/core/board.h"
#include "games/g2048/core/combine_engine.h"

namespace px::g2048 {

struct FallingBlock {
  int col = 2;
  float height = 0;
};

// The block sinks by `rows`, never below its column's landing row; true when it has reached it.
bool Fall(const CombineEngine& engine, const Board& board, FallingBlock& block, float rows);

// The block may move into `col` when that column has a free cell and its landing row is not
// above the block (a block cannot be pushed sideways into a higher stack).
bool CanSteer(const CombineEngine& engine, const Board& board, const FallingBlock& block, int col);

}  // namespace px::g2048
