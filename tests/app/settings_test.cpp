// The user-editable settings file: numbers out of their range keep the built-in value, with a
// message naming the entry.
#include <gtest/gtest.h>

#include "app/core/settings.h"

namespace {

TEST(GameSettings, AdTimesOutOfRangeKeepTheBuiltInValue) {
  const GameSettings defaults;
  struct Case {
    const char* json;
    float load, show;
    const char* error;  // "" : read without a problem
  } cases[] = {
      {R"({"adLoadSeconds": 2.5, "adShowSeconds": 30})", 2.5f, 30, ""},
      {R"({"adLoadSeconds": 0, "adShowSeconds": 0})", 0, 0, ""},
      {R"({"adLoadSeconds": 1e308})", defaults.adLoadSeconds, defaults.adShowSeconds,
       "'adLoadSeconds' is 1e+308, outside 0 to 60 seconds (the built-in 1 is used)"},
      {R"({"adLoadSeconds": -1, "adShowSeconds": 9})", defaults.adLoadSeconds, 9, "'adLoadSeconds' is -1"},
      {R"({"adShowSeconds": 1e30})", defaults.adLoadSeconds, defaults.adShowSeconds,
       "'adShowSeconds' is 1e+30, outside 0 to 120 seconds (the built-in 5 is used)"},
      {R"({"adShowSeconds": "long"})", defaults.adLoadSeconds, defaults.adShowSeconds,
       "'adShowSeconds' is not a number"},
  };
  for (const auto& c : cases) {
    std::string error;
    GameSettings s = GameSettings::Parse(c.json, error);
    EXPECT_EQ(s.adLoadSeconds, c.load) << c.json;
    EXPECT_EQ(s.adShowSeconds, c.show) << c.json;
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
    } else {
      EXPECT_EQ(error, "") << c.json;
    }
  }
}

TEST(GameSettings, OneBadNumberLeavesTheRestOfTheFileRead) {
  std::string error;
  GameSettings s = GameSettings::Parse(R"({"adLoadSeconds": 1e308, "packageName": "org.example.game",
                                           "adShowSeconds": 7})", error);
  EXPECT_EQ(s.packageName, "org.example.game");
  EXPECT_EQ(s.adShowSeconds, 7);
  EXPECT_NE(error.find("'adLoadSeconds'"), std::string::npos);
}

}  // namespace
