// The unfinished game of each 2048 game: written after every spawn outside the guide, read back
// when the scene opens with restore on. A saved game that must not or cannot be restored gives
// no value (the reason is logged) and the scene starts a new game; the best score and the
// statistics live elsewhere in the store and are never touched by a failed restore.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/random.h"
#include "games/g2048/core/combine_engine.h"
#include "games/g2048/store/data_2048_store.h"

namespace px::g2048 {

// row, column, power of every block in child order.
std::vector<int> EncodeBoard(const Board& board);
// The blocks of a saved board as ON_BOARD, STABLE blocks in the saved order, or no board with the
// reason in `error`: a list that is not whole triples, a cell off the board or given twice, a
// power outside 1..MAX_SAVED_POWER, or a block at `rowLimit` or above.
std::optional<Board> DecodeBoard(const std::vector<int>& list, const RuleSet& rules, int rowLimit,
                                 std::string* error);

struct Drop2048SavedGame {
  Game2048 game{Drop2048Rules()};  // board, score, best score, the game's statistics, max power
  int currentPower = 1;            // the block to create at the spawn line
  int currentBlockDropCol = 2;
  int nextPower = 1;
  bool nextInfoReplaced = false;  // the saved next info was unusable and was drawn afresh
  float playedTime = 0;
  int reviveTimeAd = 0;
  int reviveTimeCoin = 0;
};

// Reads the Drop 2048 saved game. No game when it is marked over, its board is empty, a block
// stands in the top row, or anything of it cannot be read. An unusable next info becomes
// [fresh power, nextBlockCol, fresh power].
std::optional<Drop2048SavedGame> RestoreDrop2048Game(Drop2048Store& store, px::Random& random,
                                                     int nextBlockCol, px::Log& log);

// Writes the game after a spawn: board, next info, score, play time, revive counts, the game's
// statistics, then the all-time statistics. `currentPower` is 1 when there is no current block.
void SaveDrop2048Game(Drop2048Store& store, const Game2048& game, int currentPower,
                      int currentBlockDropCol, int nextPower, float playedTime, int reviveTimeAd,
                      int reviveTimeCoin);

struct Shoot2048SavedGame {
  Game2048 game{Shoot2048Rules()};
  int currentPower = 1;  // the block to create in the launcher
  int nextPower = 1;
  bool nextInfoReplaced = false;
  int reviveTimeAd = 0;
  int reviveTimeCoin = 0;
};

// Reads the Shoot 2048 saved game. No game when it is marked over, its board is empty or full
// (35 blocks), or anything of it cannot be read. An unusable next info becomes two fresh powers.
std::optional<Shoot2048SavedGame> RestoreShoot2048Game(Shoot2048Store& store, px::Random& random,
                                                       px::Log& log);

// Writes the game after a spawn: board, next info, score, revive counts, the game's statistics,
// then the all-time statistics.
void SaveShoot2048Game(Shoot2048Store& store, const Game2048& game, int currentPower, int nextPower,
                       int reviveTimeAd, int reviveTimeCoin);

}  // namespace px::g2048
