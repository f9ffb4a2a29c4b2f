#include "platform/sdl/text/line_break.h"

#include <cstddef>

namespace px {

std::vector<BrokenLine> BreakLines(const std::vector<LinePiece>& pieces, float maxWidth) {
  std::vector<BrokenLine> lines;
  BrokenLine line;
  float pending = 0;  // the trailing space of the line so far, paid only if a piece follows
  bool open = false;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const LinePiece& p = pieces[static_cast<size_t>(i)];
    if (open && maxWidth > 0 && line.count > 0 && line.width + pending + p.width > maxWidth) {
      lines.push_back(line);
      open = false;
    }
    if (!open) {
      line = BrokenLine{i, 0, 0};
      pending = 0;
      open = true;
    }
    line.width += pending + p.width;
    ++line.count;
    pending = p.spaceAfter;
    if (p.newlineAfter) {
      lines.push_back(line);
      line = BrokenLine{i + 1, 0, 0};
      pending = 0;
      open = true;
    }
  }
  if (open && (line.count > 0 || lines.empty() || pieces.back().newlineAfter)) lines.push_back(line);
  return lines;
}

}  // namespace px
