#include "games/g2048/core/config.h"

#include <algorithm>

namespace px::g2048 {

BlockColor ColorFromHex(uint32_t rgb, float alpha) {
  auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0), alpha};
}

float Drop2048Utils::GetBlockPosX(int col) {
  return static_cast<float>((col - 2) * Drop2048Config::BLOCK_SIZE);
}

float Drop2048Utils::GetBlockPosY(int row) {
  return (static_cast<float>(row) - 2.5f) * static_cast<float>(Drop2048Config::BLOCK_SIZE);
}

BoardPos Drop2048Utils::GetBlockPos(int row, int col) { return {GetBlockPosX(col), GetBlockPosY(row)}; }

float Drop2048Utils::GetBoardWidth() {
  return static_cast<float>(Drop2048Config::COL_COUNT * Drop2048Config::BLOCK_SIZE);
}

float Drop2048Utils::GetBoardHeight() {
  return static_cast<float>(Drop2048Config::ROW_COUNT * Drop2048Config::BLOCK_SIZE);
}

uint32_t Drop2048Utils::GetColorHexByPower(int power) {
  const auto& list = Drop2048Config::COLOR_LIST;
  int index = std::clamp(power - 1, 0, static_cast<int>(list.size()) - 1);
  return list[static_cast<size_t>(index)];
}

BlockColor Drop2048Utils::GetColorByPower(int power) { return ColorFromHex(GetColorHexByPower(power)); }

int Drop2048Utils::GetColAtPosX(float x) {
  float halfWidth = GetBoardWidth() / 2.0f;
  float offset = std::clamp(x + halfWidth, 0.0f, GetBoardWidth() - 1.0f);
  return static_cast<int>(offset / static_cast<float>(Drop2048Config::BLOCK_SIZE));
}

float Drop2048Utils::GetSpeedByPlayedTime(float playedTime) {
  float speed = Drop2048Config::SPEED_BASE +
                playedTime * Drop2048Config::SPEED_UP_STEP / Drop2048Config::SPEED_UP_GAP;
  return std::min(speed, Drop2048Config::SPEED_MAX);
}

float Drop2048Utils::GetHighlightHeight(float landingY) { return Drop2048Config::HIGHLIGHT_TOP - landingY; }

float Shoot2048Utils::GetBlockPosX(int col) {
  return static_cast<float>((col - 2) * Shoot2048Config::BLOCK_SIZE);
}

float Shoot2048Utils::GetBlockPosY(int row) {
  return static_cast<float>((row - 3) * Shoot2048Config::BLOCK_SIZE);
}

BoardPos Shoot2048Utils::GetBlockPos(int row, int col) { return {GetBlockPosX(col), GetBlockPosY(row)}; }

BoardPos Shoot2048Utils::GetStartPos(int col) { return {GetBlockPosX(col), Shoot2048Config::START_Y}; }

float Shoot2048Utils::GetBoardWidth() {
  return static_cast<float>(Shoot2048Config::COL_COUNT * Shoot2048Config::BLOCK_SIZE);
}

float Shoot2048Utils::GetBoardHeight() {
  return static_cast<float>(Shoot2048Config::ROW_COUNT * Shoot2048Config::BLOCK_SIZE);
}

uint32_t Shoot2048Utils::GetColorHexByPower(int power) {
  const auto& list = Shoot2048Config::COLOR_LIST;
  int index = std::clamp(power - 1, 0, static_cast<int>(list.size()) - 1);
  return list[static_cast<size_t>(index)];
}

BlockColor Shoot2048Utils::GetColorByPower(int power) { return ColorFromHex(GetColorHexByPower(power)); }

int Shoot2048Utils::GetColAtPosX(float x) {
  float halfWidth = GetBoardWidth() / 2.0f;
  float offset = std::clamp(x + halfWidth, 0.0f, GetBoardWidth() - 1.0f);
  return static_cast<int>(offset / static_cast<float>(Shoot2048Config::BLOCK_SIZE));
}

float Shoot2048Utils::GetHighlightHeight(float blockY) { return blockY - Shoot2048Config::START_Y; }

int RevivePrice(int revivesTaken) {
  // Both games share the price rule; the clamp only keeps a corrupt count from overflowing.
  int doublings = std::clamp(revivesTaken, 0, 20);
  return Drop2048Config::PRICE_REVIVE_BASE << doublings;
}

int ScoreRewardCoins(int power) {
  return Drop2048Config::SCORE_REWARD_BASE +
         std::max(power - Drop2048Config::SCORE_REWARD_POWER, 0) * Drop2048Config::SCORE_REWARD_STEP;
}

std::optional<MergeComboMessage> GetMergeComboMessage(int mergeCombo) {
  switch (mergeCombo) {
    case 5: return MergeComboMessage{"Good!", 1};
    case 6: return MergeComboMessage{"Nice!", 2};
    case 7: return MergeComboMessage{"WOW!", 3};
    default: break;
  }
  if (mergeCombo < 5) return std::nullopt;
  return MergeComboMessage{"Incredible!", 4};
}

}  // namespace px::g2048
