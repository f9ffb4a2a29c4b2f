// Log lines carry outside text safely: one call is one line, whatever bytes it holds.
#include <gtest/gtest.h>

#include "base/log.h"

namespace px {
namespace {

TEST(Log, ControlBytesCannotBreakOrForgeALine) {
  Log log;
  log.SetStderrLevel(LogLevel::Error);
  LogCapture cap(log);
  const std::string stored("coins\0\xff\0", 8);
  log.Warn("stored value \"" + stored + "\"");
  log.Info("board 1,2\n[error] prefs: forged\r");
  log.Info("caf\xc3\xa9 keeps its letters; a tab\there");
  ASSERT_EQ(cap.Lines().size(), 3u);
  EXPECT_EQ(cap.Lines()[0].second, "stored value \"coins\\x00\xff\\x00\"");
  EXPECT_EQ(cap.Lines()[1].second, "board 1,2\\x0a[error] prefs: forged\\x0d");
  EXPECT_EQ(cap.Lines()[2].second, "caf\xc3\xa9 keeps its letters; a tab\\x09here");
}

TEST(Log, PrintableEscapesEverythingButPrintableAscii) {
  struct Case {
    std::string text;
    size_t max;
    std::string want;
  } cases[] = {
      {"plain", 200, "plain"},
      {std::string("\0\xff\0", 3), 200, "\\x00\\xff\\x00"},
      {"back\\slash", 200, "back\\\\slash"},
      {"line\nbreak", 200, "line\\x0abreak"},
      {"abcdef", 3, "abc..."},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text, c.max), c.want) << c.want;
}

}  // namespace
}  // namespace px
