// Rich-text markup, line breaking and script detection of the text renderer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/log.h"
#include "platform/sdl/text/font_library.h"
#include "platform/sdl/text/line_break.h"
#include "platform/sdl/text/rich_text.h"
#include "platform/sdl/text/script.h"

namespace px {
namespace {

TEST(RichText, SplitsIntoStyledSpans) {
  Color red = Color::FromHex(0xFF0000);
  Color blue = Color::FromHex(0x0000FF);
  struct Case {
    const char* text;
    bool rich;
    std::vector<TextSpan> want;
  } cases[] = {
      {"plain", true, {{"plain", false, std::nullopt}}},
      {"a <b>bold</b> word", true, {{"a ", false, {}}, {"bold", true, {}}, {" word", false, {}}}},
      {"<color=#ff0000>red</color>", true, {{"red", false, red}}},
      {"<color=#FF0000>r<color=#0000ff>b</color>r</color>", true, {{"r", false, red}, {"b", false, blue}, {"r", false, red}}},
      {"<b><color=#ff0000>both</color></b>", true, {{"both", true, red}}},
      // Not markup: kept as written, so no letter is lost.
      {"1 < 2 and <i>x</i>", true, {{"1 < 2 and <i>x</i>", false, {}}}},
      {"<color=#zz>x</color>", true, {{"<color=#zz>x</color>", false, {}}}},
      {"</b>stray", true, {{"</b>stray", false, {}}}},
      {"<b>unclosed", true, {{"unclosed", true, {}}}},
      {"<b>raw</b>", false, {{"<b>raw</b>", false, {}}}},
      {"", true, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.text, c.rich), c.want) << c.text;
}

TEST(LineBreak, PlacesWordsGreedily) {
  auto piece = [](float w, float space = 10, bool nl = false) { return LinePiece{w, space, nl}; };
  struct Case {
    const char* what;
    std::vector<LinePiece> pieces;
    float maxWidth;
    std::vector<int> counts;  // pieces per line
  } cases[] = {
      {"fits on one line", {piece(40), piece(40), piece(40, 0)}, 200, {3}},
      {"wraps", {piece(40), piece(40), piece(40, 0)}, 100, {2, 1}},
      {"the trailing space does not count", {piece(45), piece(45, 10)}, 100, {2}},
      {"a long word gets its own line", {piece(20), piece(300), piece(20, 0)}, 100, {1, 1, 1}},
      {"no wrapping", {piece(400), piece(400, 0)}, 0, {2}},
      {"hard breaks", {piece(10, 0, true), piece(10, 0, true), piece(10, 0)}, 0, {1, 1, 1}},
      {"an empty line between", {piece(10, 0, true), piece(0, 0, true), piece(10, 0)}, 0, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    auto lines = BreakLines(c.pieces, c.maxWidth);
    std::vector<int> counts;
    for (auto& l : lines) counts.push_back(l.count);
    EXPECT_EQ(counts, c.counts) << c.what;
  }
  auto lines = BreakLines({piece(45), piece(45, 10)}, 100);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].width, 100);
}

TEST(Script, ClassifiesCodePointsAndLanguages) {
  struct Case {
    const char* text;
    Script want;
  } cases[] = {
      {"a", Script::Latin}, {"é", Script::Latin},   {"ع", Script::Arabic}, {"游", Script::Han},
      {"遊", Script::Han},  {"プ", Script::Kana},   {"플", Script::Hangul}, {" ", Script::Common},
      {"7", Script::Common}, {"!", Script::Common},
  };
  for (const auto& c : cases) {
    auto cps = DecodeUtf8(c.text);
    ASSERT_EQ(cps.size(), 1u) << c.text;
    EXPECT_EQ(ScriptOf(cps[0]), c.want) << c.text;
  }
  EXPECT_TRUE(LanguageIsRightToLeft("ar"));
  EXPECT_TRUE(LanguageIsRightToLeft("ar-EG"));
  EXPECT_FALSE(LanguageIsRightToLeft("en"));
  EXPECT_FALSE(LanguageIsRightToLeft("zh-hant"));
  EXPECT_STREQ(ScriptTag(Script::Arabic), "Arab");
  EXPECT_TRUE(BreaksAnywhere(DecodeUtf8("开")[0]));
  EXPECT_FALSE(BreaksAnywhere(DecodeUtf8("플")[0]));  // Korean breaks at spaces
}

TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
  std::string s;
  for (uint32_t c : {0x41u, 0xE9u, 0x6E38u, 0x1F600u}) AppendUtf8(s, c);
  EXPECT_EQ(DecodeUtf8(s), (std::vector<uint32_t>{0x41, 0xE9, 0x6E38, 0x1F600}));
  EXPECT_EQ(DecodeUtf8("\xE6\xB8"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
  EXPECT_EQ(DecodeUtf8("\xC3" "A"), (std::vector<uint32_t>{0xFFFD, 'A'}));
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// Mixed text: numbers and Latin words keep their left-to-right order inside Arabic, and the runs
// of a right-to-left line are laid out from the right.
TEST(Bidi, NumbersAndLatinKeepTheirOrderInsideRightToLeftText) {
  auto classes = [](std::string_view text) {
    std::vector<BidiClass> out;
    for (size_t i = 0; i < text.size();) out.push_back(BidiClassOf(NextCodepoint(text, i)));
    return out;
  };
  struct Case {
    const char* text;
    bool paraRtl;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {"300", true, {2, 2, 2}},                    // a number in an Arabic label reads as it is
      {"Level : 1", false, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"\u0623\u0637 20", true, {1, 1, 1, 2, 2}},  // Arabic word, space, number
      {"ab \u0627\u0644", false, {0, 0, 0, 1, 1}},  // the space between takes the paragraph's way
  };
  for (const Case& c : cases) EXPECT_EQ(BidiLevels(classes(c.text), c.paraRtl), c.levels) << c.text;
  // Runs "word" (1) " " (1) "2048" (2): right to left puts the number on the left.
  EXPECT_EQ(VisualOrder({1, 1, 2}), (std::vector<size_t>{2, 1, 0}));
  EXPECT_EQ(VisualOrder({0, 1, 1, 0}), (std::vector<size_t>{0, 2, 1, 3}));
  EXPECT_EQ(VisualOrder({1, 2, 2, 1}), (std::vector<size_t>{3, 1, 2, 0}));
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// Font folders made for one test: `files` are empty font files by name (finding a font only
// looks at names).
class FontFolder {
 public:
  explicit FontFolder(std::vector<std::string> files) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("pebblix_fonts_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    for (const auto& f : files) std::ofstream(path_ / f) << "";
  }
  ~FontFolder() { std::filesystem::remove_all(path_); }
  std::vector<std::string> Dirs() const { return {path_.string()}; }

 private:
  std::filesystem::path path_;
};

TEST(FontLibrary, NoFontsAtAllIsOneErrorNamingThePackages) {
  FontFolder folder({});
  Log log;
  log.SetStderrLevel(LogLevel::Error);
  LogCapture cap(log);
  FontLibrary fonts(log, FontRoles{}, folder.Dirs());
  for (const char* language : {"en", "ja", "ar"}) {
    for (const char* role : {"regular", "bold", "number"}) {
      const auto& chain = fonts.Chain(role, language);
      EXPECT_TRUE(chain.empty());
      EXPECT_EQ(fonts.FaceFor(chain, 'A', 20), nullptr);
    }
  }
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.CountAtLeast(LogLevel::Error), 1);
  EXPECT_EQ(cap.Count("fonts-noto-core fonts-noto-cjk"), 1) << cap.Lines()[0].second;
  EXPECT_EQ(cap.Count("falling back"), 0);
}

TEST(FontLibrary, AMissingFaceNamesItsPackageAndTheFontUsedInstead) {
  FontFolder folder({"NotoSans-Regular.ttf"});
  Log log;
  log.SetStderrLevel(LogLevel::Error);
  LogCapture cap(log);
  FontLibrary fonts(log, FontRoles{}, folder.Dirs());
  EXPECT_EQ(fonts.Chain("regular", "ja").size(), 1u);
  fonts.Chain("regular", "ko");
  EXPECT_EQ(cap.CountAtLeast(LogLevel::Error), 0);
  EXPECT_EQ(cap.Count("font missing: NotoSansCJK-Regular.ttc (not in any font folder; Debian's package "
                      "fonts-noto-cjk has it); its characters are drawn with NotoSans-Regular.ttf"), 1);
  EXPECT_EQ(cap.Count("font missing: NotoNaskhArabic-Regular.ttf (not in any font folder; Debian's "
                      "package fonts-noto-core has it)"), 1);
}

}  // namespace
}  // namespace px
