// Line breaking of a label: words (and single Chinese or Japanese characters) are placed
// greedily into lines no wider than the label; a word wider than a line gets a line of its
// own. Works on measured pieces, so it is tested with made-up widths.
#pragma once

#include <vector>

namespace px {

struct LinePiece {
  float width = 0;       // the piece without its trailing space
  float spaceAfter = 0;  // width of the space that follows it (0 when none)
  bool newlineAfter = false;  // a hard break follows
};

struct BrokenLine {
  int first = 0;  // index of the first piece
  int count = 0;
  float width = 0;  // without the trailing space of its last piece
};

// `maxWidth` <= 0: no wrapping (only hard breaks).
std::vector<BrokenLine> BreakLines(const std::vector<LinePiece>& pieces, float maxWidth);

}  // namespace px
