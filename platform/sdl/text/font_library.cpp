#include "platform/sdl/text/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/log.h"

namespace px {

namespace fs = std::filesystem;

namespace {
constexpr const char* kArabic = "NotoNaskhArabic-Regular.ttf";
constexpr const char* kArabicBold = "NotoNaskhArabic-Bold.ttf";
constexpr const char* kCjk = "NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "NotoSansCJK-Bold.ttc";
constexpr size_t kMissingGlyphWarnings = 16;  // enough to see the problem, not to flood the log

bool IsBoldRole(const std::string& role) { return role == "bold" || role == "number"; }

// The Debian packages of the fonts the game looks for.
constexpr const char* kFontPackages = "fonts-noto-core fonts-noto-cjk";

// The Debian package that installs a font file the game looks for; "" for another font.
std::string PackageOf(const std::string& fileName) {
  if (fileName.rfind("NotoSansCJK", 0) == 0) return "fonts-noto-cjk";
  if (fileName.rfind("NotoSans", 0) == 0 || fileName.rfind("NotoNaskhArabic", 0) == 0) return "fonts-noto-core";
  return {};
}
}  // namespace

long CjkFaceIndex(const std::string& language) {
  // Face order of the Noto Sans CJK collection: JP, KR, SC, TC, HK.
  if (language == "ko") return 1;
  if (language == "zh-hans" || language == "zh" || language == "zh-cn") return 2;
  if (language == "zh-hant" || language == "zh-tw") return 3;
  if (language == "zh-hk") return 4;
  return 0;
}

std::vector<FontFace> FontChain(const FontRoles& roles, const std::string& role, const std::string& language) {
  bool bold = IsBoldRole(role);
  auto it = roles.latinByRole.find(role);
  std::string latin = it != roles.latinByRole.end() ? it->second : roles.latinByRole.at(bold ? "bold" : "regular");
  FontFace arabic{bold ? kArabicBold : kArabic, 0};
  FontFace cjk{bold ? kCjkBold : kCjk, CjkFaceIndex(language)};
  FontFace ui{latin, 0};
  // Arabic labels take the Arabic face first, so spaces and punctuation join its runs.
  if (language == "ar") return {arabic, ui, cjk};
  return {ui, cjk, arabic};
}

std::vector<std::string> DefaultFontDirs() {
  std::vector<std::string> dirs;
  if (const char* d = std::getenv("PEBBLIX_FONT_DIR"); d && *d) dirs.emplace_back(d);
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) dirs.push_back(std::string(d) + "/fonts");
  if (const char* h = std::getenv("HOME"); h && *h) {
    dirs.push_back(std::string(h) + "/.local/share/fonts");
    dirs.push_back(std::string(h) + "/.fonts");
  }
  dirs.emplace_back("/usr/local/share/fonts");
  dirs.emplace_back("/usr/share/fonts");
  return dirs;
}

FontLibrary::FontLibrary(Log& log, FontRoles roles, std::vector<std::string> searchDirs)
    : log_(log), roles_(std::move(roles)), dirs_(std::move(searchDirs)) {}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
}

void FontLibrary::Index() {
  indexed_ = true;
  for (const auto& dir : dirs_) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string name = it->path().filename().string();
      pathByName_.emplace(name, it->path().string());  // the first folder in the list wins
    }
  }
}

std::string FontLibrary::Locate(const std::string& fileName) {
  if (!indexed_) Index();
  auto it = pathByName_.find(fileName);
  return it == pathByName_.end() ? std::string() : it->second;
}

const std::vector<FontFace>& FontLibrary::Chain(const std::string& role, const std::string& language) {
  std::string key = role + "|" + language;
  auto it = chains_.find(key);
  if (it != chains_.end()) return it->second;
  std::vector<FontFace> present;
  std::vector<FontFace> missing;
  for (const FontFace& f : FontChain(roles_, role, language)) {
    if (!Locate(f.fileName).empty()) present.push_back(f);
    else missing.push_back(f);
  }
  if (present.empty() && role != "regular") {
    present = Chain("regular", language);
    if (!present.empty()) log_.Warn("no font for role '" + role + "' (" + language + "): using the regular fonts");
  }
  if (present.empty()) {
    ReportNoFonts(missing);
  } else {
    for (const FontFace& f : missing) {
      failed_.insert(f);
      if (!missingFiles_.insert(f.fileName).second) continue;  // one warning per file, not per face
      const std::string package = PackageOf(f.fileName);
      log_.Warn("font missing: " + f.fileName + " (not in any font folder" +
                (package.empty() ? std::string() : "; Debian's package " + package + " has it") +
                "); its characters are drawn with " + present.front().fileName + " where it has them");
    }
  }
  return chains_.emplace(key, std::move(present)).first->second;
}

void FontLibrary::ReportNoFonts(const std::vector<FontFace>& wanted) {
  for (const FontFace& f : wanted) failed_.insert(f);
  if (noFontsReported_) return;
  noFontsReported_ = true;
  std::string names;
  for (const FontFace& f : wanted) names += (names.empty() ? "" : ", ") + f.fileName;
  std::string dirs;
  for (const std::string& d : dirs_) dirs += (dirs.empty() ? "" : ", ") + Printable(d);
  log_.Error("no fonts: none of the game's fonts (" + names + ") is in the font folders (" + dirs +
             "), so no text can be drawn. Install Debian's packages " + kFontPackages +
             " (apt-get install " + kFontPackages + "), or set PEBBLIX_FONT_DIR to a folder that holds them");
}

TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize, int outline) {
  auto key = std::make_tuple(face, pixelSize, outline);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* font = nullptr;
  std::string path = Locate(face.fileName);
  if (!path.empty() && failed_.count(face) == 0) {
    font = TTF_OpenFontIndex(path.c_str(), pixelSize, face.index);
    if (!font) {
      failed_.insert(face);
      log_.Warn("font unreadable: " + Printable(path) + " (" + Printable(TTF_GetError()) +
                "); its characters are drawn with the next font of the chain");
    } else if (outline > 0) {
      TTF_SetFontOutline(font, outline);
    }
  }
  open_[key] = font;
  return font;
}

bool FontLibrary::Has(const FontFace& f, uint32_t c, int pixelSize) {
  auto key = std::make_pair(f, c);
  auto it = hasGlyph_.find(key);
  if (it != hasGlyph_.end()) return it->second;
  TTF_Font* font = Open(f, pixelSize);
  bool has = font && TTF_GlyphIsProvided32(font, c) != 0;
  if (font) hasGlyph_[key] = has;  // an unreadable face stays unknown, not "has no glyph"
  return has;
}

const FontFace* FontLibrary::FaceFor(const std::vector<FontFace>& chain, uint32_t c, int pixelSize) {
  const FontFace* first = nullptr;
  for (const FontFace& f : chain) {
    bool has = Has(f, c, pixelSize);
    if (!first && failed_.count(f) == 0) first = &f;
    if (has) return &f;
  }
  // With no face at all the one "no fonts" error has said it.
  if (!chain.empty() && c > ' ' && missingGlyphs_.size() < kMissingGlyphWarnings && missingGlyphs_.insert(c).second) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", c);
    log_.Warn(std::string("no font has the character ") + hex + " (drawn with the first font)");
  }
  return first;
}

}  // namespace px
