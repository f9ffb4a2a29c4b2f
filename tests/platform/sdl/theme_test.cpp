// The theme reader: the real theme file, and damaged ones that fall back with a message.
#include <gtest/gtest.h>

#include "app/gallery/theme.h"
#include "engine/core/log.h"
#include "engine/scene/app.h"

namespace px {
namespace {

class ThemeTest : public ::testing::Test {
 protected:
  ThemeTest() { log.SetStderrLevel(LogLevel::Error); }
  Log log;
  LogCapture cap{log};
};

TEST_F(ThemeTest, ReadsTheGameTheme) {
  App app;
  app.log().SetStderrLevel(LogLevel::Error);
  LogCapture appLog(app.log());
  Theme t = LoadTheme(app);
  EXPECT_EQ(appLog.CountAtLeast(LogLevel::Warn), 0);
  for (const char* kind : {"primary", "secondary", "danger", "iconRound", "close"}) {
    ASSERT_TRUE(t.buttons.count(kind)) << kind;
    EXPECT_FALSE(t.Button(kind).image.empty()) << kind;
  }
  EXPECT_TRUE(t.Button("primary").sliced);
  EXPECT_FALSE(t.Button("iconRound").sliced);
  EXPECT_GT(t.FontSize("title"), 0);
  EXPECT_TRUE(t.palette.count("dice1"));
}

TEST_F(ThemeTest, ReadsEntriesInTheirOrder) {
  Theme t = ParseTheme(R"({
    "palette": {"_doc": "x", "ink": "#102030", "half": "#FFFFFF80"},
    "radii": {"button": 40},
    "buttons": {"primary": {"image": "Images/ui/btn_primary.png", "fill": "#35C76F",
                            "slice": [60, 56, 61, 72], "pad": [12, 8, 13, 20]}},
    "nineSlice": {"Images/ui/panel.png": {"slice": [1, 2, 3, 4]}},
    "scenes": {"GameIndex": {"background": "Images/bg/menu.png", "text": "#FFFFFF"}}
  })", log);
  EXPECT_EQ(t.Palette("ink"), Color::FromHex(0x102030));
  EXPECT_NEAR(t.Palette("half").a, 128.0f / 255.0f, 1e-6);
  EXPECT_FALSE(t.palette.count("_doc"));
  EXPECT_FLOAT_EQ(t.Radius("button"), 40);
  const ThemeButton& b = t.Button("primary");
  EXPECT_EQ(b.image, "Images/ui/btn_primary");
  // [left, top, right, bottom]
  EXPECT_EQ(b.slice.slice, (Borders{60, 72, 61, 56}));
  EXPECT_EQ(b.slice.pad, (Borders{12, 20, 13, 8}));
  EXPECT_EQ(t.nineSlice.at("Images/ui/panel").slice, (Borders{1, 4, 3, 2}));
  EXPECT_EQ(t.sceneBackground.at("GameIndex"), "Images/bg/menu");
  EXPECT_EQ(cap.CountAtLeast(LogLevel::Warn), 0);
}

TEST_F(ThemeTest, DamagedEntriesAreReportedAndSkipped) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"{not json", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"palette": {"ink": "blue"}})", "palette.ink is not a colour"},
      {R"({"palette": 3})", "'palette' is not an object"},
      {R"({"radii": {"button": "big"}})", "radii.button is not a number"},
      {R"({"buttons": {"primary": {"image": "a.png", "slice": [1, 2]}}})", "buttons.primary.slice"},
      {R"({"buttons": {"primary": 7}})", "buttons.primary is not an object"},
  };
  for (const auto& c : cases) {
    LogCapture one(log);
    Theme t = ParseTheme(c.json, log);
    EXPECT_TRUE(one.Contains(c.message)) << c.json;
    // The defaults still answer.
    EXPECT_EQ(t.Palette("ink", Color::Red()), Color::Red());
    EXPECT_FLOAT_EQ(t.Radius("button", 40), 40);
  }
  EXPECT_TRUE(ParseTheme("{}", log).Button("nosuchkind").image.empty());
}

}  // namespace
}  // namespace px
