#include "games/watersort/app/bottle_layout.h"

#include <algorithm>

#include "engine/scene/app.h"
#include "games/watersort/app/water_config.h"

namespace {

struct RowShape {
  int row;
  int col;
  float scale;
};

RowShape ShapeFor(int tubes) {
  if (tubes >= 1 && tubes <= 5) return {1, tubes, 1.0f};
  switch (tubes) {
    case 6: return {2, 3, 1.0f};
    case 7:
    case 8: return {2, 4, 1.0f};
    case 9:
    case 10: return {2, 5, 1.0f};
    case 11:
    case 12: return {2, 6, 0.8f};
    case 13:
    case 14: return {2, 7, 0.7f};
    case 15:
    case 16: return {2, 8, 0.65f};
    default: return {2, 5, 1.0f};
  }
}

// Taller tubes need a smaller layer so two rows still fit on the screen.
float CapacityScale(int capacity, float scale) {
  switch (capacity) {
    case 7: return std::min(scale, 0.7f);
    case 6: return std::min(scale, 0.78f);
    case 5: return std::min(scale, 0.85f);
    default: return scale;
  }
}

float SpacingFor(int col) {
  if (col < 4) return 260.0f;
  if (col == 4) return 230.0f;
  if (col == 5) return 220.0f;
  return 210.0f;
}

}  // namespace

BottleLayout::BottleLayout(int bottleAmount, int capacity) : bottleCount(bottleAmount) {
  const RowShape shape = ShapeFor(bottleAmount);
  row = shape.row;
  col = shape.col;
  const bool singleRow = bottleAmount >= 1 && bottleAmount <= 5;
  scale = singleRow ? shape.scale : CapacityScale(capacity, shape.scale);
}

WaterVec2 UtilsWater::GetBottlePos(int bottleID, int capacity, int index, int bottleCount) {
  const float h = WaterConfig::GetBottleConfig(bottleID).waterHeight;
  const BottleLayout layout(bottleCount, capacity);
  const float s = SpacingFor(layout.col);
  const int r = index / layout.col;
  const int c = index % layout.col;
  int n = layout.col;
  if (layout.row >= 2 && r == layout.row - 1) {
    n = bottleCount % layout.col;
    if (n == 0) n = layout.col;
  }
  const float x = s * (static_cast<float>(c) - static_cast<float>(n - 1) / 2.0f);
  const float y = (h * static_cast<float>(capacity) + 200.0f) *
                  (static_cast<float>(layout.row - 1) / 2.0f - static_cast<float>(r));
  return WaterVec2{x, y};
}

int& UtilsWater::playingLevel() {
  struct Routing {
    int playingLevel = 0;
  };
  return px::App::Current().State<Routing>().playingLevel;
}
