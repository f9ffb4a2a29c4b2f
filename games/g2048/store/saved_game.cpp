#include "games/g2048/store/saved_game.h"

#include <cmath>

#include "games/g2048/core/spawn.h"
#include "games/g2048/store/list_format.h"

namespace px::g2048 {

namespace {

constexpr int NUMBERS_PER_BLOCK = 3;

bool IsSavedPower(int power) { return power >= 1 && power <= MAX_SAVED_POWER; }

// The parts both games save the same way. False (logged) when one cannot be used.
bool ReadCommonParts(Data2048Store& store, Game2048& game, int& reviveTimeAd, int& reviveTimeCoin,
                     px::Log& log) {
  int score = store.GetCurrentScore();
  reviveTimeAd = store.GetReviveTimeAd();
  reviveTimeCoin = store.GetReviveTimeCoin();
  if (score < 0 || reviveTimeAd < 0 || reviveTimeCoin < 0) {
    log.Warn(store.GameName() + ": saved score " + std::to_string(score) + " or revive counts " +
             std::to_string(reviveTimeAd) + "/" + std::to_string(reviveTimeCoin) +
             " cannot be right; a new game starts");
    return false;
  }
  game.currentScore = score;
  game.bestScore = store.BestScore();
  game.statsListOfGame = store.GetBlockStatsOfSavedGame();
  game.maxPowerOnBoard = std::max(1, game.board.GetMaxPowerOnBoard());
  return true;
}

std::optional<Board> ReadBoard(Data2048Store& store, const RuleSet& rules, int rowLimit, px::Log& log) {
  std::vector<int> list = store.GetBoardInfo();
  if (list.empty()) {
    if (store.HasSavedBoardText()) log.Warn(store.GameName() + ": the saved board is unreadable; a new game starts");
    else log.Info(store.GameName() + ": no saved board; a new game starts");
    return std::nullopt;
  }
  std::string error;
  std::optional<Board> board = DecodeBoard(list, rules, rowLimit, &error);
  if (!board) log.Warn(store.GameName() + ": the saved board " + error + "; a new game starts");
  return board;
}

}  // namespace

std::vector<int> EncodeBoard(const Board& board) {
  std::vector<int> list;
  list.reserve(static_cast<size_t>(board.Count() * NUMBERS_PER_BLOCK));
  for (const NumberBlock& block : board.BlocksInChildOrder()) {
    list.push_back(block.row);
    list.push_back(block.col);
    list.push_back(block.powerOf2);
  }
  return list;
}

std::optional<Board> DecodeBoard(const std::vector<int>& list, const RuleSet& rules, int rowLimit,
                                 std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<Board> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (list.size() % NUMBERS_PER_BLOCK != 0) {
    return fail("has " + std::to_string(list.size()) + " numbers, not whole row,column,power triples");
  }
  Board board(rules.rowCount, rules.colCount);
  for (size_t i = 0; i < list.size(); i += NUMBERS_PER_BLOCK) {
    int row = list[i], col = list[i + 1], power = list[i + 2];
    std::string where = "block " + std::to_string(i / NUMBERS_PER_BLOCK + 1) + " (" +
                        std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(power) + ")";
    if (!board.IsInside(row, col)) return fail(where + " lies off the board");
    if (row >= rowLimit) return fail(where + " stands in the top row");
    if (!IsSavedPower(power)) return fail(where + " has no valid power");
    if (board.GetBlock(row, col)) return fail(where + " shares its cell with another block");
    board.Add(row, col, power);
  }
  return board;
}

std::optional<Drop2048SavedGame> RestoreDrop2048Game(Drop2048Store& store, px::Random& random,
                                                     int nextBlockCol, px::Log& log) {
  if (store.IsGameOver()) {
    log.Info(store.GameName() + ": the saved game is over; a new game starts");
    return std::nullopt;
  }
  const RuleSet& rules = Drop2048Rules();
  std::optional<Board> board = ReadBoard(store, rules, rules.rowCount - 1, log);
  if (!board) return std::nullopt;

  Drop2048SavedGame saved;
  saved.game.board = std::move(*board);
  if (!ReadCommonParts(store, saved.game, saved.reviveTimeAd, saved.reviveTimeCoin, log)) return std::nullopt;
  float seconds = store.GetPlaySeconds();
  if (!std::isfinite(seconds) || seconds < 0) {
    log.Warn(store.GameName() + ": saved play time " + std::to_string(seconds) + " cannot be right; a new game starts");
    return std::nullopt;
  }
  saved.playedTime = seconds;

  std::vector<int> next = store.GetNextInfo();
  bool usable = next.size() == 3 && IsSavedPower(next[0]) && next[1] >= 0 && next[1] < rules.colCount &&
                IsSavedPower(next[2]);
  if (usable) {
    saved.currentPower = next[0];
    saved.currentBlockDropCol = next[1];
    saved.nextPower = next[2];
  } else {
    log.Warn(store.GameName() + ": the saved next blocks \"" + JoinIntList(next) + "\" are unusable; drawn afresh");
    saved.currentPower = GenerateDrop2048Power(random);
    saved.currentBlockDropCol = nextBlockCol;
    saved.nextPower = GenerateDrop2048Power(random);
    saved.nextInfoReplaced = true;
  }
  return saved;
}

void SaveDrop2048Game(Drop2048Store& store, const Game2048& game, int currentPower,
                      int currentBlockDropCol, int nextPower, float playedTime, int reviveTimeAd,
                      int reviveTimeCoin) {
  store.SaveBoardInfo(EncodeBoard(game.board));
  store.SaveNextInfo({currentPower, currentBlockDropCol, nextPower});
  store.SetCurrentScore(game.currentScore);
  store.SetPlaySeconds(playedTime);
  store.SetReviveTimeAd(reviveTimeAd);
  store.SetReviveTimeCoin(reviveTimeCoin);
  store.SaveBlockStatsOfGame(&game.statsListOfGame);
  store.FlushAllBlockStats();
}

std::optional<Shoot2048SavedGame> RestoreShoot2048Game(Shoot2048Store& store, px::Random& random,
                                                       px::Log& log) {
  if (store.IsGameOver()) {
    log.Info(store.GameName() + ": the saved game is over; a new game starts");
    return std::nullopt;
  }
  const RuleSet& rules = Shoot2048Rules();
  std::optional<Board> board = ReadBoard(store, rules, rules.rowCount, log);
  if (!board) return std::nullopt;
  if (board->Count() == rules.rowCount * rules.colCount) {
    log.Info(store.GameName() + ": the saved board is full; a new game starts");
    return std::nullopt;
  }

  Shoot2048SavedGame saved;
  saved.game.board = std::move(*board);
  if (!ReadCommonParts(store, saved.game, saved.reviveTimeAd, saved.reviveTimeCoin, log)) return std::nullopt;

  std::vector<int> next = store.GetNextInfo();
  if (next.size() == 2 && IsSavedPower(next[0]) && IsSavedPower(next[1])) {
    saved.currentPower = next[0];
    saved.nextPower = next[1];
  } else {
    log.Warn(store.GameName() + ": the saved next blocks \"" + JoinIntList(next) + "\" are unusable; drawn afresh");
    saved.currentPower = GenerateShoot2048Power(random);
    saved.nextPower = GenerateShoot2048Power(random);
    saved.nextInfoReplaced = true;
  }
  return saved;
}

void SaveShoot2048Game(Shoot2048Store& store, const Game2048& game, int currentPower, int nextPower,
                       int reviveTimeAd, int reviveTimeCoin) {
  store.SaveBoardInfo(EncodeBoard(game.board));
  store.SaveNextInfo({currentPower, nextPower});
  store.SetCurrentScore(game.currentScore);
  store.SetReviveTimeAd(reviveTimeAd);
  store.SetReviveTimeCoin(reviveTimeCoin);
  store.SaveBlockStatsOfGame(&game.statsListOfGame);
  store.FlushAllBlockStats();
}

}  // namespace px::g2048
