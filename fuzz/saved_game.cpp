// The saved games of both 2048 games read back from a store holding outside bytes: one line of
// the input per key (board, next info, the game's statistics, score, over flag, revive counts,
// play seconds). A restore gives a whole game on the board or no game, never a crash.
#include <string>
#include <vector>

#include "base/int_list.h"
#include "base/log.h"
#include "base/prefs.h"
#include "base/random.h"
#include "fuzz/fuzz_check.h"
#include "games/g2048/store/list_format.h"
#include "games/g2048/store/saved_game.h"

using namespace px::g2048;

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (lines.size() < 8) {
    size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  lines.resize(8);
  return lines;
}

void Fill(px::Prefs& prefs, const Data2048Store& store, const std::vector<std::string>& lines) {
  prefs.SetString(store.Key("KEY_BOARD_"), lines[0]);
  prefs.SetString(store.Key("KEY_NEXT_INFO_"), lines[1]);
  prefs.SetString(store.StatsGameKey(), lines[2]);
  prefs.SetInt(store.Key("KEY_SCORE_"), px::ParseInt(lines[3]).value_or(0));
  prefs.SetInt(store.Key("KEY_GAMEOVER_"), px::ParseInt(lines[4]).value_or(0));
  prefs.SetInt(store.Key("KEY_AD_REVIVE_"), px::ParseInt(lines[5]).value_or(0));
  prefs.SetInt(store.Key("KEY_COIN_REVIVE_"), px::ParseInt(lines[6]).value_or(0));
  prefs.SetFloat(store.Key("KEY_PLAY_SECONDS_"), static_cast<float>(px::ParseInt(lines[7]).value_or(0)));
}

// A restored board holds only whole blocks inside it, each of a power a saved game may hold.
void CheckBoard(const Board& board) {
  for (const NumberBlock& block : board.BlocksInChildOrder()) {
    FUZZ_CHECK(board.IsInside(block.row, block.col));
    FUZZ_CHECK(block.powerOf2 >= 1 && block.powerOf2 <= MAX_SAVED_POWER);
    FUZZ_CHECK(board.GetBlock(block.row, block.col) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(AsText(data, size));
  px::Log log;
  log.SetLevel(px::LogLevel::Error);
  log.SetStderrLevel(px::LogLevel::Error);
  px::Random random(7);
  const SecondsClock clock = [] { return int64_t{0}; };

  px::MemoryPrefs dropPrefs;
  Drop2048Store drop(dropPrefs, log, clock);
  Fill(dropPrefs, drop, lines);
  if (auto game = RestoreDrop2048Game(drop, random, 2, log)) {
    CheckBoard(game->game.board);
    FUZZ_CHECK(game->currentBlockDropCol >= 0 && game->currentBlockDropCol < Drop2048Rules().colCount);
  }

  px::MemoryPrefs shootPrefs;
  Shoot2048Store shoot(shootPrefs, log, clock);
  Fill(shootPrefs, shoot, lines);
  if (auto game = RestoreShoot2048Game(shoot, random, log)) CheckBoard(game->game.board);

  // The board decoder on its own, for both games' boards.
  if (auto list = px::ParseIntList(lines[0])) {
    for (const RuleSet* rules : {&Drop2048Rules(), &Shoot2048Rules()}) {
      std::string error;
      std::optional<Board> board = DecodeBoard(*list, *rules, rules->rowCount, &error);
      FUZZ_CHECK(board.has_value() == error.empty());
      if (board) FUZZ_CHECK(EncodeBoard(*board).size() == list->size());
    }
  }
  return 0;
}
