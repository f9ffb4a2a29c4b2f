// The combine engine of both 2048 games as functions over a Game2048 value: landing, the match
// search, the ordering of a group, the combine and upgrade, gravity, the settle loop and its end.
// A RuleSet picks Drop 2048 (blocks fall) or Shoot 2048 (blocks cling to the top). The controller
// owns the Game2048 and plays the returned events; nothing here touches a scene or a store.
//
// Use: land the current block (OnBlockDropComplete), then call CheckNextAction after a wait of 0
// and after each step's nextDelay until a STILL step; then, after NextRoundDelay, EndSettle.
// Settle() runs the same loop at once for tests, bots and benchmarks.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "base/log.h"
#include "games/g2048/core/block_stats.h"
#include "games/g2048/core/board.h"
#include "games/g2048/core/config.h"
#include "games/g2048/core/events.h"

namespace px::g2048 {

// What tells the two games apart in the shared engine.
struct RuleSet {
  int rowCount = 0;
  int colCount = 5;
  bool clingToTop = false;            // Shoot: shots stop under the lowest block, gravity goes up
  bool verticalPairKeepsUpper = false;  // Shoot: a vertical pair merges into its upper block
  bool centreOrderForFive = false;    // Shoot: a five-block group also keeps its centre block
  int reviveFirstRow = 0, reviveLastRow = 0;  // rows a revive clears
};
const RuleSet& Drop2048Rules();
const RuleSet& Shoot2048Rules();

// The rule state the controller owns for the life of a scene: what a save or a step must restore.
struct Game2048 {
  explicit Game2048(const RuleSet& rules) : board(rules.rowCount, rules.colCount) {}

  Board board;
  std::deque<BlockId> blockCheckList;  // blocks still to be tested for a combine, first in first out
  int mergeCombo = 1;       // 1 + combines since the last spawn
  int maxPowerOnBoard = 0;  // highest power at the end of the previous settle
  int currentScore = 0;
  int bestScore = 0;
  BlockStats statsListOfGame;  // blocks made by combining in this game
};

struct LandingResult {
  Landed landed;
  std::vector<Event> events;  // the Landed event
};

// What the first step of NextRound decided at the end of a settle.
struct SettleEnd {
  int scoreBonusPower = 0;  // > 0: open the score-bonus dialog for this power (no combo message)
  std::optional<MergeComboMessage> comboMessage;
  int maxPowerOnBoard = 0;
};

// A whole settle loop, step by step (Settle()).
struct SettleRun {
  std::vector<SettleStep> steps;
  bool noMove = false;
  int combines = 0;
};

class CombineEngine {
 public:
  // The log receives the "bug, impossible!" line of states the rules never produce.
  CombineEngine(const RuleSet& rules, px::Log& log) : rules_(rules), log_(log) {}

  const RuleSet& Rules() const { return rules_; }

  // A new current block (DROPPING, DROP_BY_USER, row -1) with a fresh id; col -1 for a Shoot block.
  NumberBlock SpawnBlock(Game2048& game, int power, int col) const;

  // Landing row of a block sent into `col`. Drop: 1 + the highest row (0 when empty), 6 when full.
  // Shoot: the lowest row - 1 (the top row when empty), -1 when full.
  int GetTargetRowOfCol(const Board& board, int col) const;
  bool CanLandInCol(const Board& board, int col) const;
  // Every row of the column holds a block.
  bool IsColFull(const Board& board, int col) const;
  // Shoot's end test: every cell of the bottom row holds a block.
  bool IsBoardFull(const Board& board) const;
  // The still board ends the game: Drop with a block in the top row, Shoot when full.
  bool HasNoMove(const Board& board) const;

  // The current block lands in its column (`block.col`) at the column's target row and becomes
  // ON_BOARD; the pending list restarts with it. Null (with the log line) when the column has no
  // free cell, which the controllers never allow.
  std::optional<LandingResult> OnBlockDropComplete(Game2048& game, const NumberBlock& block) const;

  // The start block plus equal blocks touching it, in the order found: its neighbours (left,
  // right, below, above) and, only when exactly one was equal, that one's neighbours too.
  // (GetMatchListBy2 in Drop 2048, GetMatchListBy in Shoot 2048.)
  std::vector<BlockId> GetMatchList(const Board& board, BlockId start) const;
  // Same row with columns at most 1 apart, or same column with rows at most 1 apart.
  static bool IsAdjacent(const NumberBlock& a, const NumberBlock& b);
  // Negative when `a` should survive before `b`.
  int ComparePriority(const NumberBlock& a, const NumberBlock& b) const;
  // Key of the match search's visited set.
  static int GetBlockHash(const NumberBlock& block) { return block.row * 17 + block.col; }
  // The group in combine order, the survivor first.
  std::vector<BlockId> OrderForCombine(const Board& board, std::vector<BlockId> matchList) const;

  // Tests one block; combines its group when it has two or more blocks. Returns the wait before
  // the next step: COMBINE_STEP after a combine, else 0.
  float CheckMerge(Game2048& game, BlockId block, std::vector<Event>& events) const;
  // Combines a group of two or more (not yet ordered); returns COMBINE_STEP.
  float DoCombine(Game2048& game, std::vector<BlockId> matchList, std::vector<Event>& events) const;
  // Gravity (Shoot: upward, CheckAvailablePops): every block with empty cells on its gravity side
  // moves over them at once with priority DROP_ON_CRUSH. Returns the moved blocks, column by
  // column, from the gravity side.
  std::vector<BlockId> CheckAvailableDrops(Game2048& game, std::vector<Event>& events) const;

  // One step of the settle loop.
  SettleStep CheckNextAction(Game2048& game) const;
  // The whole settle loop from a landing to the still board.
  SettleRun Settle(Game2048& game) const;
  // The end of a settle (the first step of NextRound): statuses ON_BOARD, priorities STABLE, the
  // score-bonus dialog or the combo message decided, mergeCombo back to 1, the maximum recorded.
  SettleEnd EndSettle(Game2048& game) const;

  // A revive clears the rule set's three rows; Crushed events in child order.
  std::vector<Event> CrushForRevive(Game2048& game) const;

 private:
  void UpgradeBlock(Game2048& game, BlockId survivor, int power, std::vector<Event>& events) const;

  RuleSet rules_;
  px::Log& log_;
};

}  // namespace px::g2048
