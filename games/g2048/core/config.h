// Fixed tables and board geometry of the two 2048 games: Drop 2048 (5 x 6, blocks fall) and
// Shoot 2048 (5 x 7, blocks are shot upwards). Pure data and arithmetic, owned by nobody.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace px::g2048 {

// A colour with channels in 0..1, built from a 24-bit 0xRRGGBB value.
struct BlockColor {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const BlockColor&, const BlockColor&) = default;
};
BlockColor ColorFromHex(uint32_t rgb, float alpha = 1.0f);

// A point in board coordinates: origin at the board centre, x to the right, y upwards.
struct BoardPos {
  float x = 0, y = 0;
  friend bool operator==(const BoardPos&, const BoardPos&) = default;
};

struct Drop2048Config {
  static constexpr int BLOCK_SIZE = 186;
  static constexpr int ROW_COUNT = 6;
  static constexpr int COL_COUNT = 5;
  static constexpr float SPEED_BASE = 50.0f;
  static constexpr float SPEED_MAX = 100.0f;
  static constexpr float SPEED_UP_GAP = 45.0f;  // seconds of unpaused play per SPEED_UP_STEP
  static constexpr float SPEED_UP_STEP = 5.0f;
  static constexpr int REVIVE_TIME = 4;
  static constexpr int PRICE_SHOW_NEXT = 75;
  static constexpr int PRICE_REVIVE_BASE = 50;
  static constexpr int SCORE_REWARD_POWER = 9;
  static constexpr int SCORE_REWARD_BASE = 80;
  static constexpr int SCORE_REWARD_STEP = 40;
  // Block colour by power, index power - 1; powers above 15 take the last entry.
  static constexpr std::array<uint32_t, 15> COLOR_LIST = {
      0x039ED2, 0xC54AFF, 0xEC7751, 0xC07B7B, 0x33BCB9, 0xFFAA25, 0xF66A67, 0x3B8ADA,
      0x8491A7, 0xBF5DFF, 0xFF984A, 0x01BE5E, 0xBD6E6E, 0xAA38B7, 0xD1325C};

  // The column flash bar at each landing.
  static constexpr float HIGHLIGHT_WIDTH = 176.0f;
  static constexpr float HIGHLIGHT_TOP = 909.0f;  // the bar reaches from the landing y up to here
};

struct Shoot2048Config {
  static constexpr int BLOCK_SIZE = 180;
  static constexpr int ROW_COUNT = 7;
  static constexpr int COL_COUNT = 5;
  static constexpr int REVIVE_TIME = 4;
  static constexpr int PRICE_SHOW_NEXT = 75;
  static constexpr int PRICE_REVIVE_BASE = 50;
  static constexpr int SCORE_REWARD_POWER = 9;
  static constexpr int SCORE_REWARD_BASE = 80;
  static constexpr int SCORE_REWARD_STEP = 40;
  // Column flash colour by power, index min(power - 1, 9).
  static constexpr std::array<uint32_t, 10> COLOR_LIST = {
      0x8C80FB, 0x29A7D2, 0x41A480, 0xC153E4, 0xE69538,
      0xFC6969, 0xAD54F6, 0x2497E7, 0xD15AB8, 0xFFFFFF};

  static constexpr float START_Y = -720.0f;        // the launcher line, below the bottom row
  static constexpr float HIGHLIGHT_WIDTH = 164.0f;
};

// Drop 2048 geometry and colours.
struct Drop2048Utils {
  static float GetBlockPosX(int col);
  static float GetBlockPosY(int row);
  static BoardPos GetBlockPos(int row, int col);
  static float GetBoardWidth();   // 930
  static float GetBoardHeight();  // 1116
  static uint32_t GetColorHexByPower(int power);
  static BlockColor GetColorByPower(int power);
  // The column under a touch at board x: 0..4, clamped at both edges.
  static int GetColAtPosX(float x);
  // Falling speed after `playedTime` seconds of unpaused play: continuous rise, capped.
  static float GetSpeedByPlayedTime(float playedTime);
  // Height of the column flash bar for a block landing at board y.
  static float GetHighlightHeight(float landingY);
};

// Shoot 2048 geometry and colours.
struct Shoot2048Utils {
  static float GetBlockPosX(int col);
  static float GetBlockPosY(int row);
  static BoardPos GetBlockPos(int row, int col);
  // Where a shot into `col` starts.
  static BoardPos GetStartPos(int col);
  static float GetBoardWidth();   // 900
  static float GetBoardHeight();  // 1260
  static uint32_t GetColorHexByPower(int power);
  static BlockColor GetColorByPower(int power);
  // The column under a released touch at board x: 0..4, clamped at both edges.
  static int GetColAtPosX(float x);
  // Height of the column flash from the launcher line up to a block at board y.
  static float GetHighlightHeight(float blockY);
};

// Coins asked for a revive when `revivesTaken` (ad and coin revives together) are already used:
// 50, 100, 200, 400. The dialog is never offered beyond REVIVE_TIME revives.
int RevivePrice(int revivesTaken);

// Coins of the score-bonus dialog for a new board maximum `power`: 80 at 512 and below, +40 per power.
int ScoreRewardCoins(int power);

// The message shown after a settle with `mergeCombo` >= 5 and the combo sound (1..4) played with it.
struct MergeComboMessage {
  std::string_view text;
  int comboSound = 0;
};
std::optional<MergeComboMessage> GetMergeComboMessage(int mergeCombo);

}  // namespace px::g2048
