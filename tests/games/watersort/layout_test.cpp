// Tube layout, tube style lookups, pour timings and water colours.
#include <gtest/gtest.h>

#include <vector>

#include "games/watersort/app/bottle_layout.h"
#include "games/watersort/app/water_config.h"
#include "games/watersort/app/water_theme_config.h"

namespace {

TEST(BottleLayout, RowsColumnsAndScale) {
  struct Case {
    int tubes;
    int capacity;
    int row;
    int col;
    float scale;
  };
  const Case cases[] = {
      {1, 4, 1, 1, 1.0f},   {5, 4, 1, 5, 1.0f},    {3, 7, 1, 3, 1.0f},    {6, 4, 2, 3, 1.0f},
      {8, 4, 2, 4, 1.0f},   {10, 4, 2, 5, 1.0f},   {11, 4, 2, 6, 0.8f},   {12, 6, 2, 6, 0.78f},
      {14, 4, 2, 7, 0.7f},  {16, 4, 2, 8, 0.65f},  {0, 4, 2, 5, 1.0f},    {17, 4, 2, 5, 1.0f},
      {9, 5, 2, 5, 0.85f},  {9, 7, 2, 5, 0.7f},    {16, 5, 2, 8, 0.65f},
  };
  for (const Case& c : cases) {
    BottleLayout layout(c.tubes, c.capacity);
    EXPECT_EQ(layout.bottleCount, c.tubes);
    EXPECT_EQ(layout.row, c.row) << c.tubes;
    EXPECT_EQ(layout.col, c.col) << c.tubes;
    EXPECT_FLOAT_EQ(layout.scale, c.scale) << c.tubes << " tubes, capacity " << c.capacity;
  }
}

std::vector<WaterVec2> Positions(int tubes) {
  std::vector<WaterVec2> out;
  for (int i = 0; i < tubes; ++i) out.push_back(UtilsWater::GetBottlePos(1, 4, i, tubes));
  return out;
}

TEST(BottleLayout, RestingPositions) {
  EXPECT_EQ(Positions(5), (std::vector<WaterVec2>{
                              {-440, 0}, {-220, 0}, {0, 0}, {220, 0}, {440, 0}}));
  EXPECT_EQ(Positions(7), (std::vector<WaterVec2>{{-345, 304},
                                                  {-115, 304},
                                                  {115, 304},
                                                  {345, 304},
                                                  {-230, -304},
                                                  {0, -304},
                                                  {230, -304}}));
  const std::vector<WaterVec2> fourteen = Positions(14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_FLOAT_EQ(fourteen[static_cast<size_t>(i)].x, -630.0f + 210.0f * static_cast<float>(i % 7));
    EXPECT_FLOAT_EQ(fourteen[static_cast<size_t>(i)].y, i < 7 ? 304.0f : -304.0f);
  }
  EXPECT_FLOAT_EQ(BottleLayout(14, 4).scale, 0.7f);
  // Other styles change the row step through their layer height: 95 x 4 + 200 = 580.
  EXPECT_FLOAT_EQ(UtilsWater::GetBottlePos(2, 4, 0, 8).y, 290.0f);
  // Two tubes on one row use the wide spacing.
  EXPECT_EQ(UtilsWater::GetBottlePos(1, 4, 1, 2), (WaterVec2{130, 0}));
}

TEST(WaterConfig, StyleLookup) {
  EXPECT_EQ(WaterConfig::GetBottleConfig(3).bottleId, 3);
  EXPECT_FLOAT_EQ(WaterConfig::GetBottleConfig(6).waterHeight, 83.0f);
  // An unknown style gets the geometry of style 1.
  EXPECT_EQ(WaterConfig::GetBottleConfig(42).bottleId, 1);
  EXPECT_FLOAT_EQ(WaterConfig::GetBottleConfig(0).waterHeight, 102.0f);
}

TEST(WaterConfig, PivotAndAngles) {
  EXPECT_EQ(WaterConfig::GetTubePivot(1, PouringDirection::FROM_LEFT), (WaterVec2{0.8735f, 0.93f}));
  const WaterVec2 right = WaterConfig::GetTubePivot(1, PouringDirection::FROM_RIGHT);
  EXPECT_FLOAT_EQ(right.x, 1.0f - 0.8735f);
  EXPECT_FLOAT_EQ(right.y, 0.93f);
  EXPECT_FLOAT_EQ(WaterConfig::GetStartPouringAngle(1, 4, PouringDirection::FROM_RIGHT), 34.3f);
  EXPECT_FLOAT_EQ(WaterConfig::GetStartPouringAngle(1, 0, PouringDirection::FROM_RIGHT), 90.0f);
  EXPECT_FLOAT_EQ(WaterConfig::GetStartPouringAngle(1, 2, PouringDirection::FROM_LEFT), -76.8f);
  EXPECT_FLOAT_EQ(WaterConfig::GetStartPouringAngle(3, 1, PouringDirection::FROM_RIGHT), 85.1f);
  // Out-of-table heights take the nearest row instead of reading past the table.
  EXPECT_FLOAT_EQ(WaterConfig::GetStartPouringAngle(1, 5, PouringDirection::FROM_RIGHT), 34.3f);
  EXPECT_FLOAT_EQ(WaterConfig::GetStartPouringAngle(1, -1, PouringDirection::FROM_RIGHT), 90.0f);
}

TEST(WaterConfig, PouringDurations) {
  const float expected[] = {0.5f, 0.5f, 0.8f, 1.1f, 1.4f, 0.5f};  // heights 0 to 5
  for (int h = 0; h <= 5; ++h) {
    EXPECT_FLOAT_EQ(WaterConfig::GetPouringDuring(h), expected[h]) << h;
  }
  EXPECT_FLOAT_EQ(WaterConfig::GetPouringDuring(-2), 0.5f);
}

TEST(WaterConfig, PouringDirection) {
  struct Case {
    float x1;
    float x2;
    PouringDirection direction;
  };
  const Case cases[] = {
      {100, 300, PouringDirection::FROM_LEFT},    {-400, -260, PouringDirection::FROM_RIGHT},
      {-400, -200, PouringDirection::FROM_LEFT},  {-300, -400, PouringDirection::FROM_RIGHT},
      {400, 300, PouringDirection::FROM_LEFT},    {-100, -100, PouringDirection::FROM_RIGHT},
      {300, 300, PouringDirection::FROM_LEFT},    {-400, -250, PouringDirection::FROM_RIGHT},
      {400, 250, PouringDirection::FROM_LEFT},    {0, 0, PouringDirection::FROM_LEFT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaterConfig::CalculatePouringDirection(c.x1, c.x2), c.direction) << c.x1 << " -> " << c.x2;
  }
}

TEST(WaterTheme, TubePictures) {
  EXPECT_EQ(WaterThemeConfig::TubeImagePath(1), "Images/game_water/tube/1");
  EXPECT_EQ(WaterThemeConfig::TubeMaskPath(1), "Images/game_water/tube/1_mask");
}

TEST(WaterTheme, Colours) {
  EXPECT_EQ(WaterThemeConfig::GetWaterColor(0, 29), WaterColorFromHex(0x048C0E));
  EXPECT_EQ(WaterThemeConfig::GetWaterColor(7, 1), WaterColorFromHex(0xF5C725));
  const WaterColor white{1.0f, 1.0f, 1.0f, 1.0f};
  for (int id : {30, 99, 0, -1}) EXPECT_EQ(WaterThemeConfig::GetWaterColor(0, id), white) << id;
  const WaterColor c = WaterColorFromHex(0xD82126);
  EXPECT_FLOAT_EQ(c.r, 216.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 33.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 38.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_EQ(WaterThemeConfig::GlassColor(), WaterColorFromHex(0xCDCDCD));
  EXPECT_FLOAT_EQ(WaterThemeConfig::DayNightDuring(true), 0.5f);
  EXPECT_FLOAT_EQ(WaterThemeConfig::DayNightDuring(false), 0.0f);
}

}  // namespace
