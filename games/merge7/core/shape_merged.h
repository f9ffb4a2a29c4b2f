// The Merge 7 pieces: the catalogue of five definitions (one die, and a pair in four
// orientations), the ordered lookup that turns a pair a quarter clockwise, the draw of the
// offered piece and of its numbers. A definition's i-th cell carries the piece's i-th number.
#pragma once

#include <optional>
#include <vector>

#include "base/coords.h"
#include "base/random.h"

namespace px::merge7 {

class MergedBoard;

struct ShapeMergedInfo {
  int shapeID = 0;
  int groupID = 0;
  bool rotatable = false;
  std::vector<Coords> coordsList;  // cells from the piece's origin, row 0 at the bottom, in order

  int CellCount() const { return static_cast<int>(coordsList.size()); }
  int MaxRow() const;
  int MaxCol() const;
};

struct ShapeMergedUtils {
  static constexpr int SINGLE_GROUP = 1;
  static constexpr int PAIR_GROUP = 2;

  static const std::vector<ShapeMergedInfo>& SHAPE_DEFINE();
  // The first definition with `sid`, else the first entry.
  static const ShapeMergedInfo& GetShapeInfo(int sid);
  // Whether `sid` names a definition (GetShapeInfo falls back silently).
  static bool IsKnownShape(int sid);
  static std::vector<ShapeMergedInfo> GetShapesOfGroup(int gid);
  static const ShapeMergedInfo& GetRandomShapeOfGroup(int gid, Random& random);
  // One piece in three is a pair (one of its orientations, uniformly), else a single die.
  static const ShapeMergedInfo& GetRandomShape2Fill(Random& random);
  // The definition of `groupId` whose cells equal `coordsArr` element by element, in order.
  static std::optional<ShapeMergedInfo> GetShapeByCoords(int groupId, const std::vector<Coords>& coordsArr);
  // The cells after a quarter turn clockwise: (r, c) becomes (maxCol - c, r), in order.
  static std::vector<Coords> RotatedCoords(const ShapeMergedInfo& info);
};

// The numbers of a new piece with `count` cells on `board`: 1 up to the board's largest number
// (at least up to 2, never above 6), a 7 with chance 1/19 while a 7 is on the board, shuffled;
// the first `count` of them. The numbers of a piece therefore always differ.
std::vector<int> GenerateNumbers(int count, const MergedBoard& board, Random& random);

}  // namespace px::merge7
