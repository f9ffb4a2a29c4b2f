// Text runs for the GL renderer: lays out a label (rich spans, the language's font chain with
// each face at its matching size, line breaks on the Latin face's line grid, shrink to fit,
// alignment, outline, the bidirectional order), shapes each run with SDL_ttf's HarfBuzz (script
// and direction set per run, so Arabic is joined and right to left), renders runs white into
// the text atlas and keeps both the runs and the layouts cached. The cache ignores the label's
// colour (it is a tint in the shader), so a static label costs one lookup per frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "platform/sdl/quad_mesh.h"

namespace px {

class FontLibrary;
class Log;
class TextureAtlas;
struct FontFace;

struct TextPiece {
  int page = -1;
  UvRect uv;
  Rect rect;                   // in the label's local units
  std::optional<Color> color;  // a rich-text colour; none: the label's colour
  bool outline = false;        // drawn in the outline colour
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  int pixelSize = 0;  // the size the label was drawn at, after shrinking
  int lines = 0;
};

class TextRenderer {
 public:
  static constexpr size_t kLayoutCacheLimit = 4096;

  TextRenderer(FontLibrary& fonts, TextureAtlas& atlas, Log& log);
  ~TextRenderer();

  // Called before the text atlas is emptied, so pending draws that use it go out first.
  void SetBeforeReset(std::function<void()> fn) { beforeReset_ = std::move(fn); }
  // The layout of `cmd` drawn at `pixelScale` pixels per local unit. Valid until the next call.
  const TextLayout& Layout(const TextCmd& cmd, float pixelScale);
  size_t CachedLayouts() const { return layouts_.size(); }
  size_t CachedRuns() const { return runs_.size(); }

 private:
  struct RunImage {
    int page = -1;
    UvRect uv;
    int width = 0, height = 0;
    bool ok = false;
  };
  bool Build(const TextCmd& cmd, float pixelScale, TextLayout& out);
  const RunImage* RenderRun(const FontFace& face, int size, int outline, const char* script, bool rtl,
                            const std::string& text);
  void ResetAll();

  FontLibrary& fonts_;
  TextureAtlas& atlas_;
  Log& log_;
  std::function<void()> beforeReset_;
  std::unordered_map<std::string, TextLayout> layouts_;
  std::unordered_map<std::string, RunImage> runs_;
  bool atlasFull_ = false;
  bool warnedTooWide_ = false;
  TextLayout empty_;
};

}  // namespace px
