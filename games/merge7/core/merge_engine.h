// The Merge 7 merge rules as functions over a MergedGame value: placing a piece, the search of
// equal touching dice, the merge into the examined die with its trails, the upgrade (and the
// explosion of three 7s), the examination order of a move's dice, and scoring. The controller
// owns the MergedGame and replays the returned events; nothing here touches a scene or a store.
//
// Use: PlaceShape with the piece's cells, draw the next piece from the board, then ResolveMove,
// which runs the whole chain at once and returns its events with their times from the drop.
#pragma once

#include <optional>
#include <vector>

#include "base/log.h"
#include "games/merge7/core/merge_events.h"
#include "games/merge7/core/merged_board.h"

namespace px::merge7 {

// The rule state of one game: what a saved game and a move restore.
struct MergedGame {
  MergedBoard board;
  int currentScore = 0;
  int mergeCombo = 0;                // upgrades so far in the current move; 0 between moves
  std::vector<DieId> blockCheckList;  // dice still to examine in the current move
};

// A whole move, from the drop to its end.
struct MoveResult {
  std::vector<Event> events;  // in time order
  float chainEndAt = 0;       // the check list emptied
  float endAt = 0;            // the move ends (MoveEnded): chainEndAt + MOVE_END_DELAY
  int upgrades = 0;
  int explosions = 0;
  int scoreAdded = 0;
};

class MergeEngine {
 public:
  // The log receives the one line of states the rules never produce.
  explicit MergeEngine(px::Log& log) : log_(log) {}

  // The dice of a piece land on `cells` (the piece's cell order) with `numbers`; they become the
  // move's check list, each with priority 100 - its number. Null (logged) when the cells and
  // numbers do not match or a cell is taken, which the controller never sends.
  std::optional<std::vector<Event>> PlaceShape(MergedGame& game, const std::vector<Coords>& cells,
                                               const std::vector<int>& numbers) const;
  // The chain of the move PlaceShape started, to its end.
  MoveResult ResolveMove(MergedGame& game) const;

  // `dice` and every equal die touching it through equal dice, breadth first (neighbours left,
  // right, below, above), `dice` first; each found die's route gains the path to `dice`. Routes
  // are cleared only at the end of a move, so a die found twice in a move keeps its earlier
  // entries in front (with at most two placed dice such a die never merges on them).
  std::vector<DieId> GetSameNumberFrom(MergedBoard& board, DieId dice) const;
  // The straight stretches of the path from `start` along `mergeRoute`; the k-th waits k steps.
  static std::vector<TailRoute> GetTailRoute(const Coords& start, const std::vector<Coords>& mergeRoute);

  // Clears the 3 x 3 square around `coords` (2 x 2 or 2 x 3 at the edges), as the revive does.
  Exploded DoExplosionAt(MergedBoard& board, const Coords& coords) const;
  // The definition after a quarter turn clockwise, or none (logged "No match shape after rotation!").
  std::optional<ShapeMergedInfo> RotateShape(const ShapeMergedInfo& info) const;

 private:
  px::Log& log_;
};

}  // namespace px::merge7
