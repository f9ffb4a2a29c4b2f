// Utils: the wall clock in the game's units and the colour helper.
// Seconds and milliseconds count from 0001-01-01 00:00:00 UTC, so a day number (seconds / 86400)
// changes at 00:00 UTC. The clock is the App's injectable wall clock.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

struct Utils {
  static int64_t CurrentTimeStampSec();
  static int64_t CurrentTimeStampMilliSec();
  // Today's day number on the UTC day clock.
  static int32_t CurrentDay();
  // A colour from 0xRRGGBB and an alpha.
  static px::Color Hex2RgbColor(uint32_t hexColor, float alpha = 1.0f);
};
