// Fonts by language and role: each language has a chain of faces (a Latin UI face, the Arabic
// face, the Chinese/Japanese/Korean collection at the language's face index for its glyph
// forms); a character takes the first face of the chain that has it. The Arabic face is drawn
// larger than the label's size by a scale measured from the letters of both faces, so its
// letters look as large as the Latin ones. Font files are found by name in the system's font
// folders, never bundled. A missing font or glyph is one warning and the next face of the
// chain, never a crash; no font at all is one error naming the packages to install. Owns the
// open TTF fonts (one per face and size).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace px {

class Log;

// Which letters show a face's size: Latin x and H, Arabic heh and alef; none for CJK, whose
// characters fill the em square and read at the Latin size as they are.
enum class FaceLetters { Latin, Arabic, None };

struct FontFace {
  std::string fileName;  // "NotoSans-Regular.ttf"
  long index = 0;        // face in a collection (.ttc)
  FaceLetters letters = FaceLetters::Latin;
  // Drawn at this many times the label's size (set by the library's chains; not part of the
  // face's identity).
  float sizeScale = 1.0f;
  bool operator<(const FontFace& o) const { return std::tie(fileName, index) < std::tie(o.fileName, o.index); }
  bool operator==(const FontFace& o) const { return fileName == o.fileName && index == o.index; }
};

// Heights above the baseline of a face's short letters (x-height) and tall ones (cap height),
// in any one unit; 0 when unknown.
struct LetterHeights {
  float shortLetters = 0;
  float tallLetters = 0;
};
// The scale at which a face of `face` heights looks as large as one of `reference` heights: the
// geometric mean of the two ratios, so neither the short nor the tall letters stand out; 1 when
// a height is unknown, and never outside [MIN_FACE_SCALE, MAX_FACE_SCALE].
float MatchingScale(const LetterHeights& reference, const LetterHeights& face);
inline constexpr float MIN_FACE_SCALE = 0.8f;
inline constexpr float MAX_FACE_SCALE = 1.5f;

// The Latin face of each theme font role.
struct FontRoles {
  std::map<std::string, std::string> latinByRole = {
      {"regular", "NotoSans-Regular.ttf"}, {"bold", "NotoSans-Bold.ttf"}, {"number", "NotoSans-Bold.ttf"}};
};

// Which face index of the CJK collection gives a language its glyph forms.
long CjkFaceIndex(const std::string& language);
// The faces tried, in order, for text of `role` in `language`.
std::vector<FontFace> FontChain(const FontRoles& roles, const std::string& role, const std::string& language);
// Folders searched for font files: $PEBBLIX_FONT_DIR, then the usual system and user folders.
std::vector<std::string> DefaultFontDirs();

class FontLibrary {
 public:
  FontLibrary(Log& log, FontRoles roles = {}, std::vector<std::string> searchDirs = DefaultFontDirs());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The faces of `role`/`language` whose files exist (missing ones are warned about once).
  const std::vector<FontFace>& Chain(const std::string& role, const std::string& language);
  // An open font of `face` at `pixelSize`, with an outline of `outline` pixels; nullptr when
  // the file cannot be opened (warned once).
  TTF_Font* Open(const FontFace& face, int pixelSize, int outline = 0);
  // The first face of the chain with this character; the first face when none has it (that
  // is warned once per character).
  const FontFace* FaceFor(const std::vector<FontFace>& chain, uint32_t codepoint, int pixelSize);
  // True when `face` has a glyph for the character.
  bool Has(const FontFace& face, uint32_t codepoint, int pixelSize);
  // Full path of a font file by name, "" when no search folder has it.
  std::string Locate(const std::string& fileName);
  // The letter heights of a face, measured from its glyphs; zeros when the face cannot be read
  // or lacks its letters.
  LetterHeights HeightsOf(const FontFace& face);

 private:
  void Index();
  // The one error for a library that finds none of the faces it looks for.
  void ReportNoFonts(const std::vector<FontFace>& wanted);

  Log& log_;
  FontRoles roles_;
  std::vector<std::string> dirs_;
  bool indexed_ = false;
  bool noFontsReported_ = false;
  std::map<std::string, std::string> pathByName_;
  std::map<std::string, std::vector<FontFace>> chains_;
  std::map<std::tuple<FontFace, int, int>, TTF_Font*> open_;
  std::set<FontFace> failed_;
  std::set<std::string> missingFiles_;
  std::set<uint32_t> missingGlyphs_;
  std::map<std::pair<FontFace, uint32_t>, bool> hasGlyph_;
  std::map<FontFace, LetterHeights> heights_;
};

}  // namespace px
