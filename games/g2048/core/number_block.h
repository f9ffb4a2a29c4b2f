// One 2048 number block as data (power p shows 2^p), its two enumerations and the look rules
// that the Drop block view (`NumberBlock`) and the Shoot block view (`NumberShoot`) apply.
// Blocks on the board are owned by the Board value; the current block by the controller.
#pragma once

#include <cstdint>
#include <string>

namespace px::g2048 {

enum class BlockStatus : int32_t {
  ON_BOARD = 1,        // lies in a cell; the only status the board queries see
  DROPPING = 2,        // the current block (Drop: falling and steerable; Shoot: in the launcher)
  TOUCHED_MOVING = 3,  // the current block released by the player, on its way to its cell
};

// Which block of a combine group survives; higher wins.
enum class CombinePriority : int32_t {
  STABLE = 0,         // every block once the board is still
  DROP_ON_CRUSH = 1,  // moved by gravity because cells emptied
  DROP_BY_USER = 2,   // the block the player dropped or shot
};

// Identifies a block across events, so a view can keep one node per block. 0 is no block.
using BlockId = int32_t;
inline constexpr BlockId NO_BLOCK = 0;

struct NumberBlock {
  BlockId id = NO_BLOCK;
  int powerOf2 = -1;
  int col = 0;
  int row = -1;  // -1 while the block is the current block
  BlockStatus blockStatus = BlockStatus::ON_BOARD;
  int priority = static_cast<int>(CombinePriority::STABLE);

  void InitBlock(int power, int column, int boardRow, BlockStatus status);
  // Raises the priority; a lower one is ignored.
  void SetPriority(CombinePriority p);
  void ResetPriority() { priority = static_cast<int>(CombinePriority::STABLE); }
  void OnDropComplete() { blockStatus = BlockStatus::ON_BOARD; }

  friend bool operator==(const NumberBlock&, const NumberBlock&) = default;
};

// The decimal value 2^power ("2", "1024", ...), exact for any power >= 0.
std::string PowerValueText(int power);
// Number of decimal digits of 2^power.
int PowerValueDigits(int power);

// How a Drop 2048 block (and the block of the menu and dialogs) shows a power.
struct NumberBlockLook {
  int bgSprite = 0;           // index into the two-sprite set: 0 below 1024, 1 from 1024
  bool showStar = false;      // from 1024
  std::string text;           // 2^p in decimal
  int fontSize = 100;         // by digit count: 100, 88, 78, 70, 60
  float textOffsetY = 0;      // 5 from four digits
  float shadowOffsetY = 0;    // offset of the second shadow: -5 from four digits
  bool repeatingLight = false;  // the light sweep every 10.5 s, above 512
};
NumberBlockLook GetNumberBlockLook(int power);

// How a Shoot 2048 block shows a power.
struct NumberShootLook {
  int bgSprite = -1;         // -1: the template's sprite tinted with the Drop colour; else 0..7
  bool whiteBackground = false;  // the high-power sprites are drawn white at BG_SIZE
  bool useBigText = false;   // numberTextBig from four digits, numberText below; the other is empty
  int fontSize = 115;
  std::string text;
  bool repeatingLight = false;
  static constexpr float BG_SIZE = 164.0f;
};
NumberShootLook GetNumberShootLook(int power);

// True when an upgrade to `targetPower` plays the single light sweep (up to 512).
bool UpgradeSweepsLight(int targetPower);

}  // namespace px::g2048
