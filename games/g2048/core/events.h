// What the rules did, in order, for the scene to play back as tweens. Each event has its start
// time (seconds after its settle step began) and its animation length; the settle loop's steps
// carry the waits between them (see SettleStep).
#pragma once

#include <variant>
#include <vector>

#include "games/g2048/core/number_block.h"

namespace px::g2048 {

// The current block reached its cell and lies on the board. `alone`: no equal neighbour, so the
// landing sound plays (Drop also shows its landing effect; Shoot shows it on every landing).
struct Landed {
  BlockId block = NO_BLOCK;
  int row = 0, col = 0, power = 0;
  bool alone = false;
};

// A combine group, in combine order: the survivor first. From now on the survivor is drawn above
// its siblings (last child of the block layer).
struct Grouped {
  BlockId survivor = NO_BLOCK;
  std::vector<BlockId> members;
  int row = 0, col = 0;  // the survivor's cell
};

// A merged block slides into the survivor's cell (Timing2048::COMBINE_MOVE, default easing).
struct MovedIntoSurvivor {
  BlockId block = NO_BLOCK;
  BlockId survivor = NO_BLOCK;
  int fromRow = 0, fromCol = 0, toRow = 0, toCol = 0;
};

// A merged block is destroyed at the end of its slide.
struct Removed {
  BlockId block = NO_BLOCK;
};

// The survivor takes its new power, in this order: the score grows (floating "+scoreAdded" text
// SCORE_TEXT_RISE above the block, labels refreshed, best score stored when raised), the haptic
// pulse (Drop only), the merge sound of `mergeCombo`, the new look, the statistics and, for
// powers 9 to 12, the daily task.
struct Upgraded {
  BlockId block = NO_BLOCK;
  int row = 0, col = 0;
  int fromPower = 0, power = 0;
  int scoreAdded = 0, currentScore = 0, bestScore = 0;
  bool bestRaised = false;
  int mergeCombo = 1;    // the combo the merge sound is played with
  int countInGame = 0;   // this game's count of `power` after this combine
  bool dailyTask = false;  // AddDailyNumberGet("GameDefault", power) and a badge refresh
};

// Gravity moved a block (Timing2048::FALL_MOVE, default easing); Shoot blocks move up.
struct Fell {
  BlockId block = NO_BLOCK;
  int col = 0, fromRow = 0, toRow = 0;
};

// A revive took the block off the board (moved to the crushing layer, ShineAndCrush).
struct Crushed {
  BlockId block = NO_BLOCK;
  int row = 0, col = 0, power = 0;
};

using EventData = std::variant<Landed, Grouped, MovedIntoSurvivor, Removed, Upgraded, Fell, Crushed>;

struct Event {
  float at = 0;        // seconds after the step began
  float duration = 0;  // length of the move, 0 for an instant change
  EventData data;
};

// One step of the settle loop (CheckNextAction), run after the previous step's `nextDelay`.
enum class StepKind {
  FELL,      // gravity moved blocks; they were queued behind the pending ones
  COMBINED,  // the tested block's group combined
  ALONE,     // the tested block has no equal neighbour
  SKIPPED,   // the tested block had been merged away meanwhile
  STILL,     // nothing fell and nothing is pending: the loop ends
};

struct SettleStep {
  StepKind kind = StepKind::STILL;
  BlockId tested = NO_BLOCK;  // the block taken out of the pending list, if any
  std::vector<Event> events;
  float nextDelay = 0;   // wait before the next step (0: the next frame); unused when STILL
  bool noMove = false;   // STILL: the game has no move (OnNoMove) instead of going on (NextRound)
};

}  // namespace px::g2048
