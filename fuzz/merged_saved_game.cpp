// Merge 7's saved game read back from outside bytes: the first line as the stored board, the
// second as the stored piece records. A reader gives a whole, playable value or none with a
// reason, never a crash or half a board.
#include <set>
#include <string>

#include "fuzz/fuzz_check.h"
#include "games/merge7/core/shape_merged.h"
#include "games/merge7/store/merged_saved_game.h"

using namespace px::merge7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText(data, size);
  const size_t newline = text.find('\n');
  const std::string_view boardText = text.substr(0, newline);
  const std::string_view pieceText = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

  std::string error;
  if (std::optional<MergedBoard> board = DecodeBoard(boardText, &error)) {
    FUZZ_CHECK(error.empty());
    std::set<std::pair<int, int>> cells;
    for (const MergedDie& die : board->DiceInChildOrder()) {
      FUZZ_CHECK(MergedBoard::IsGridValid(die.row, die.col));
      FUZZ_CHECK(die.diceNumber >= 1 && die.diceNumber <= 7);
      FUZZ_CHECK(cells.emplace(die.row, die.col).second);
    }
    // What the game writes back reads as the same board.
    std::string again;
    for (int v : board->Encode()) again += (again.empty() ? "" : ",") + std::to_string(v);
    std::optional<MergedBoard> reread = DecodeBoard(again, &error);
    FUZZ_CHECK(reread && reread->Encode() == board->Encode());
  } else {
    FUZZ_CHECK(!error.empty());
  }

  error.clear();
  if (auto pieces = DecodePieces(pieceText, &error)) {
    FUZZ_CHECK(error.empty());
    std::set<int> slots;
    for (const OfferedPiece& piece : *pieces) {
      FUZZ_CHECK(ShapeMergedUtils::IsKnownShape(piece.shapeId));
      FUZZ_CHECK(static_cast<int>(piece.numbers.size()) == ShapeMergedUtils::GetShapeInfo(piece.shapeId).CellCount());
      for (int n : piece.numbers) FUZZ_CHECK(n >= 1 && n <= 7);
      FUZZ_CHECK(slots.insert(piece.slot).second);
      std::string record;
      auto one = DecodePieces(piece.Record(), &record);
      FUZZ_CHECK(one && one->size() == 1 && one->front() == piece);
    }
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}
