// The unfinished Merge 7 game in the store: the board (row, col, number per die, in child order),
// the offered piece (slot, shape id, its numbers in cell order), the score and the revive and
// refresh counts. One reader per stored text, each rejecting bad input whole with its reason;
// a saved game that cannot be used gives no value and the scene starts a new one, keeping the
// best score, the coins and the counters that live elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "games/merge7/core/merge_engine.h"

namespace px::merge7 {

struct OfferedPiece {
  int slot = 0;
  int shapeId = 1;
  std::vector<int> numbers;  // one per cell, in the definition's cell order

  // "slot,shapeId,numbers..." (the stored piece record).
  std::string Record() const;
  friend bool operator==(const OfferedPiece&, const OfferedPiece&) = default;
};

struct MergedSavedGame {
  MergedBoard board;
  std::vector<OfferedPiece> pieces;  // empty: a fresh piece is offered
  int score = 0;
  int reviveTimeAd = 0, reviveTimeCoin = 0, refreshTime = 0;
};

// The dice of a stored board, or none with the reason: a list that is not whole triples, a cell
// off the board or given twice, a number outside 1..7, or a piece that is not a number.
std::optional<MergedBoard> DecodeBoard(std::string_view text, std::string* error);
// The stored piece records ("|" between records, empty records skipped), or none with the
// reason: an unreadable record, an unknown shape, a slot outside the offer or given twice, or
// numbers that do not match the shape's cells or lie outside 1..7.
std::optional<std::vector<OfferedPiece>> DecodePieces(std::string_view text, std::string* error);

// Reads the saved game; none (the reason logged) when any part of it cannot be used.
std::optional<MergedSavedGame> RestoreMergedGame(px::Log& log);
// Writes every part of the game; callers wrap it in one prefs batch.
void SaveMergedGame(const MergedGame& game, const std::vector<OfferedPiece>& pieces, int reviveTimeAd,
                    int reviveTimeCoin, int refreshTime);

}  // namespace px::merge7
