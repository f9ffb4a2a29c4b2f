// BottleLayout: how N tubes stand in one or two rows and at which scale the tube layer is drawn;
// UtilsWater: the resting position of each tube, the Water Sort prices and unlock levels, and the
// routing level.
#pragma once

#include "games/watersort/app/water_types.h"

struct BottleLayout {
  int row = 1;
  int col = 1;
  int bottleCount = 0;
  float scale = 1.0f;

  BottleLayout(int bottleAmount, int capacity);
};

struct UtilsWater {
  // Routing: the level the scene is asked to open (0, the start value: the current level; the
  // scene sets it back to 0 once read).
  static int& playingLevel();

  static constexpr int PRICE_UNDO = 20;   // coins
  static constexpr int PRICE_HINT = 50;   // coins
  static constexpr int LEVEL_UNLOCK_GOODS_TUBE = 5;
  static constexpr int LEVEL_UNLOCK_GOODS_HINT = 8;

  // Resting position of tube `index` (0-based) among `bottleCount` tubes in the tube layer:
  // each row centred on its own tube count, rows centred vertically, the first row on top.
  static WaterVec2 GetBottlePos(int bottleID, int capacity, int index, int bottleCount);
};
