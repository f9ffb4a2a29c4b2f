// What a Merge 7 move did, in time order, for the scene to replay: each event carries its time
// in seconds from the drop. The dice that flow into a merge leave the board at once and their
// trails run after them; the target takes its new number when the last trail has arrived.
#pragma once

#include <variant>
#include <vector>

#include "base/coords.h"
#include "games/merge7/core/merged_board.h"

namespace px::merge7 {

enum class MergeMoveDirection { NONE = 0, MOVE_UP = 1, MOVE_DOWN = 2, MOVE_LEFT = 3, MOVE_RIGHT = 4 };

// Same row: right when b's column is larger, left when smaller; same column: up when b's row is
// larger, down when smaller; otherwise (or the same cell) none.
MergeMoveDirection GetDirection(const Coords& a, const Coords& b);

// One straight stretch of a merge path, drawn as one trail.
struct TailRoute {
  int startRow = 0, startCol = 0, endRow = 0, endCol = 0;
  MergeMoveDirection direction = MergeMoveDirection::NONE;
  int length = 0;      // cells between start and end
  int waitLength = 0;  // stretches before it on its path: it starts waitLength x TRAIL_STEP later

  // Two routes are the same trail when their ends are the same.
  bool operator==(const TailRoute& o) const {
    return startRow == o.startRow && startCol == o.startCol && endRow == o.endRow && endCol == o.endCol;
  }
  void SetDelayLength(int len) {
    if (len > waitLength) waitLength = len;
  }
};

// A die of a placed piece landed on its cell (at 0).
struct Placed {
  DieId die = NO_DIE;
  int row = 0, col = 0, number = 0;
};

// A die flows into `target` and leaves the board now.
struct MergedAway {
  DieId die = NO_DIE;
  int row = 0, col = 0, number = 0;
  DieId target = NO_DIE;
};

// A trail of `number`'s colour lies along `route` from now; it starts running towards the target
// `startDelay` seconds later (waitLength x TRAIL_STEP) and arrives TRAIL_DURATION after that.
struct TrailShown {
  TailRoute route;
  int number = 0;
  float startDelay = 0;
};

// The target goes up by one: the score grows by `scoreAdded` at its cell (the merge sound of
// `toNumber`, the haptic pulse, the combo counter); `made7` counts a made 7 for the daily
// tasks. A `toNumber` of 8 is the blank die that explodes at the same moment.
struct Upgraded {
  DieId die = NO_DIE;
  int row = 0, col = 0;
  int fromNumber = 0, toNumber = 0;
  int blocksMerged = 0;
  int combo = 0;  // upgrades of the move so far, this one included
  int scoreAdded = 0;
  int currentScore = 0;
  bool made7 = false;
};

// The square around (row, col) is cleared: `removed` leave the board (at the end of the frame
// in the scene), `litCells` light up.
struct Exploded {
  int row = 0, col = 0;
  std::vector<MergedDie> removed;
  std::vector<Coords> litCells;
};

// The move is over: `combo` upgrades in all (the combo text), priorities and routes cleared.
struct MoveEnded {
  int combo = 0;
};

using EventData = std::variant<Placed, MergedAway, TrailShown, Upgraded, Exploded, MoveEnded>;

struct Event {
  float at = 0;  // seconds from the drop
  EventData data;
};

}  // namespace px::merge7
