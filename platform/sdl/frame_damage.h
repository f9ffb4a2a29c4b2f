// What a new frame must draw again: the renderer gives every command of the draw list a key
// (its content and the masks around it) and the pixel box it can touch; matching the keys of
// the new frame against the last one, in order, leaves the commands that appeared, went or
// changed, and their boxes are the damage. The damage is merged into a few rects, each drawn
// again under a scissor. Pure arithmetic, tested without GL.
#pragma once

#include <cstdint>
#include <vector>

namespace px {

// A box of pixels of the game area, top-left origin, y down: columns x0..x1-1, rows y0..y1-1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  constexpr bool operator==(const PixelBox&) const = default;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
  bool Intersects(const PixelBox& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool Contains(const PixelBox& o) const {
    return o.Empty() || (!Empty() && x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
  }
  PixelBox Union(const PixelBox& o) const;
  PixelBox Intersect(const PixelBox& o) const;
};

// For each key of `now`, the index of the key of `before` it is taken to be, or -1 when it is
// new. Matches keep their order (a command that moved above another is not matched), so the
// unmatched commands of both lists are exactly what must be drawn again.
std::vector<int> MatchInOrder(const std::vector<uint64_t>& before, const std::vector<uint64_t>& now);

// The damage as at most `maxRects` disjoint-enough rects inside `bounds`: boxes are merged
// when their union wastes little, and when the total nears the whole area it is the whole
// area (one pass is cheaper than many).
std::vector<PixelBox> MergeDamage(std::vector<PixelBox> boxes, const PixelBox& bounds, int maxRects);

}  // namespace px
