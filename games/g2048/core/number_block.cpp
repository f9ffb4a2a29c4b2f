#include "games/g2048/core/number_block.h"

#include <algorithm>

namespace px::g2048 {

void NumberBlock::InitBlock(int power, int column, int boardRow, BlockStatus status) {
  powerOf2 = power;
  col = column;
  row = boardRow;
  blockStatus = status;
}

void NumberBlock::SetPriority(CombinePriority p) {
  priority = std::max(priority, static_cast<int>(p));
}

std::string PowerValueText(int power) {
  // Little-endian decimal digits, doubled `power` times: no width limit, no overflow.
  std::string digits = "1";
  for (int i = 0; i < power; ++i) {
    int carry = 0;
    for (char& d : digits) {
      int v = (d - '0') * 2 + carry;
      d = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    if (carry) digits.push_back(static_cast<char>('0' + carry));
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

int PowerValueDigits(int power) { return static_cast<int>(PowerValueText(power).size()); }

NumberBlockLook GetNumberBlockLook(int power) {
  NumberBlockLook look;
  look.bgSprite = power < 10 ? 0 : 1;
  look.showStar = power >= 10;
  look.text = PowerValueText(power);
  switch (look.text.size()) {
    case 1: case 2: look.fontSize = 100; break;
    case 3: look.fontSize = 88; break;
    case 4: look.fontSize = 78; break;
    case 5: look.fontSize = 70; break;
    default: look.fontSize = 60; break;
  }
  if (look.text.size() >= 4) {
    look.textOffsetY = 5;
    look.shadowOffsetY = -5;
  }
  look.repeatingLight = power > 9;
  return look;
}

NumberShootLook GetNumberShootLook(int power) {
  NumberShootLook look;
  if (power >= 10) {
    look.bgSprite = std::min(power - 10, 7);
    look.whiteBackground = true;
    look.repeatingLight = true;
  }
  look.text = PowerValueText(power);
  switch (look.text.size()) {
    case 1: look.fontSize = 115; break;
    case 2: look.fontSize = 95; break;
    case 3: look.fontSize = 84; break;
    case 4: look.fontSize = 66; break;
    case 5: look.fontSize = 56; break;
    default: look.fontSize = 51; break;
  }
  look.useBigText = look.text.size() >= 4;
  return look;
}

bool UpgradeSweepsLight(int targetPower) { return targetPower <= 9; }

}  // namespace px::g2048
