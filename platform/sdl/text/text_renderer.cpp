#include "platform/sdl/text/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/log.h"
#include "platform/sdl/text/font_library.h"
#include "platform/sdl/text/line_break.h"
#include "platform/sdl/text/rich_text.h"
#include "platform/sdl/text/script.h"
#include "platform/sdl/texture_atlas.h"

namespace px {

namespace {

// One word (or one Chinese/Japanese character) with the spaces after it, as laid out.
struct Token {
  std::string text;
  std::string spaces;
  int span = 0;
  bool newlineAfter = false;
  bool single = false;  // one character that may break on both sides
};

// A stretch of a token in one face.
struct Segment {
  const FontFace* face;
  std::string text;
  Script script;
};

std::vector<Token> Tokenize(const std::vector<TextSpan>& spans) {
  std::vector<Token> tokens;
  auto lineOpen = [&] { return !tokens.empty() && !tokens.back().newlineAfter; };
  for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
    std::string_view s = spans[static_cast<size_t>(si)].text;
    for (size_t i = 0; i < s.size();) {
      size_t start = i;
      uint32_t c = NextCodepoint(s, i);
      std::string_view bytes = s.substr(start, i - start);
      if (c == '\n') {
        if (!lineOpen()) tokens.push_back(Token{{}, {}, si, false, false});
        tokens.back().newlineAfter = true;
      } else if (IsSpace(c)) {
        if (!lineOpen()) tokens.push_back(Token{{}, {}, si, false, false});
        tokens.back().spaces += bytes;
      } else if (BreaksAnywhere(c)) {
        tokens.push_back(Token{std::string(bytes), {}, si, false, true});
      } else {
        Token* t = lineOpen() ? &tokens.back() : nullptr;
        if (!t || !t->spaces.empty() || t->single || t->span != si) {
          tokens.push_back(Token{{}, {}, si, false, false});
          t = &tokens.back();
        }
        t->text += bytes;
      }
    }
  }
  return tokens;
}

bool IsNeutral(uint32_t c) { return ScriptOf(c) == Script::Common; }

Script ResolveScript(Script s, const std::string& language) {
  if (s != Script::Common) return s;
  if (language == "ar") return Script::Arabic;
  if (language == "ko") return Script::Hangul;
  if (language == "ja") return Script::Kana;
  if (language.rfind("zh", 0) == 0) return Script::Han;
  return Script::Latin;
}

std::vector<Segment> Segments(FontLibrary& fonts, const std::vector<FontFace>& chain, const std::string& text,
                              int size) {
  std::vector<Segment> out;
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    uint32_t c = NextCodepoint(text, i);
    const FontFace* face;
    if (!out.empty() && IsNeutral(c) && fonts.Has(*out.back().face, c, size)) face = out.back().face;
    else face = fonts.FaceFor(chain, c, size);
    if (!face) continue;
    Script sc = ScriptOf(c);
    if (!out.empty() && out.back().face == face && (sc == Script::Common || out.back().script == Script::Common ||
                                                    out.back().script == sc)) {
      out.back().text.append(text, start, i - start);
      if (out.back().script == Script::Common) out.back().script = sc;
    } else {
      out.push_back({face, text.substr(start, i - start), sc});
    }
  }
  return out;
}

void SetShaping(TTF_Font* font, const char* script, bool rtl) {
  TTF_SetFontScriptName(font, script);
  TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

int MeasureWidth(FontLibrary& fonts, const Segment& seg, int size, const std::string& language) {
  TTF_Font* font = fonts.Open(*seg.face, size);
  if (!font || seg.text.empty()) return 0;
  Script sc = ResolveScript(seg.script, language);
  SetShaping(font, ScriptTag(sc), sc == Script::Arabic);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, seg.text.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::string LayoutKey(const TextCmd& c, float pixelScale) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "|%s|%s|%.3f|%.2f,%.2f,%.2f,%.2f|%d%d%d%d|%.2f|%.3f|%.3f|%d|%.4f", c.font.c_str(),
                c.language.c_str(), static_cast<double>(c.size), static_cast<double>(c.rect.x),
                static_cast<double>(c.rect.y), static_cast<double>(c.rect.w), static_cast<double>(c.rect.h),
                c.wrap ? 1 : 0, c.shrinkToFit ? 1 : 0, c.rich ? 1 : 0, c.outlineColor.a > 0 ? 1 : 0,
                static_cast<double>(c.minSize), static_cast<double>(c.lineSpacing),
                static_cast<double>(c.outlineWidth), static_cast<int>(c.align), static_cast<double>(pixelScale));
  return c.text + buf;
}

}  // namespace

TextRenderer::TextRenderer(FontLibrary& fonts, TextureAtlas& atlas, Log& log) : fonts_(fonts), atlas_(atlas), log_(log) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::ResetAll() {
  if (beforeReset_) beforeReset_();
  atlas_.ResetPool(TextureAtlas::Pool::Text);
  runs_.clear();
  layouts_.clear();
}

const TextLayout& TextRenderer::Layout(const TextCmd& cmd, float pixelScale) {
  if (cmd.text.empty() || pixelScale <= 0 || !std::isfinite(pixelScale)) return empty_;
  std::string key = LayoutKey(cmd, pixelScale);
  auto it = layouts_.find(key);
  if (it != layouts_.end()) return it->second;
  if (layouts_.size() >= kLayoutCacheLimit) ResetAll();
  TextLayout layout;
  atlasFull_ = false;
  if (!Build(cmd, pixelScale, layout) && atlasFull_) {
    // The text pages ran full: start them afresh and lay this label out again.
    ResetAll();
    atlasFull_ = false;
    layout = {};
    Build(cmd, pixelScale, layout);
  }
  return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

const TextRenderer::RunImage* TextRenderer::RenderRun(const FontFace& face, int size, int outline, const char* script,
                                                      bool rtl, const std::string& text) {
  std::string key = face.fileName + "#" + std::to_string(face.index) + "#" + std::to_string(size) + "#" +
                    std::to_string(outline) + "#" + script + (rtl ? "#r#" : "#l#") + text;
  auto it = runs_.find(key);
  if (it != runs_.end()) return &it->second;
  RunImage run;
  TTF_Font* font = fonts_.Open(face, size, outline);
  if (font) {
    SetShaping(font, script, rtl);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba) {
      SDL_LockSurface(rgba);
      std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
      for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        uint8_t* dst = &pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4];
        for (int x = 0; x < rgba->w; ++x) {
          uint8_t a = src[x * 4 + 3];
          // White glyphs, premultiplied: every channel is the coverage.
          dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = a;
          dst[x * 4 + 3] = a;
        }
      }
      SDL_UnlockSurface(rgba);
      run.width = rgba->w;
      run.height = rgba->h;
      auto slot = atlas_.Add(TextureAtlas::Pool::Text, pixels.data(), rgba->w, rgba->h);
      if (slot) {
        run.page = slot->page;
        run.uv = slot->uv;
        run.ok = true;
      } else if (rgba->w > TextureAtlas::kPageSize || rgba->h > TextureAtlas::kPageSize) {
        if (!warnedTooWide_) log_.Warn("text run too wide to draw (" + std::to_string(rgba->w) + " px): " + Printable(text, 40));
        warnedTooWide_ = true;
      } else {
        atlasFull_ = true;
        SDL_FreeSurface(rgba);
        if (surface) SDL_FreeSurface(surface);
        return nullptr;  // not cached: it is drawn once the pages are emptied
      }
      SDL_FreeSurface(rgba);
    } else if (!text.empty()) {
      log_.Warn(std::string("text run not rendered: ") + TTF_GetError());
    }
    if (surface) SDL_FreeSurface(surface);
  }
  return &runs_.emplace(std::move(key), run).first->second;
}

bool TextRenderer::Build(const TextCmd& cmd, float ps, TextLayout& out) {
  std::vector<TextSpan> spans = ParseRichText(cmd.text, cmd.rich);
  if (spans.empty()) return true;
  std::vector<Token> tokens = Tokenize(spans);
  if (tokens.empty()) return true;
  const std::string& lang = cmd.language;
  bool rtl = LanguageIsRightToLeft(lang);
  std::string baseRole = cmd.font.empty() ? "regular" : cmd.font;
  auto chainOf = [&](int span) -> const std::vector<FontFace>& {
    return fonts_.Chain(spans[static_cast<size_t>(span)].bold ? "bold" : baseRole, lang);
  };
  const std::vector<FontFace>& baseChain = fonts_.Chain(baseRole, lang);
  if (baseChain.empty()) return true;  // warned by the library

  int maxSize = std::max(1, static_cast<int>(std::lround(cmd.size * ps)));
  int minSize = cmd.shrinkToFit ? std::clamp(static_cast<int>(std::lround(cmd.minSize * ps)), 1, maxSize) : maxSize;
  float boxW = cmd.rect.w * ps, boxH = cmd.rect.h * ps;
  float wrapWidth = cmd.wrap ? boxW : 0.0f;

  auto measure = [&](int size, std::vector<LinePiece>& pieces) {
    pieces.clear();
    for (const Token& t : tokens) {
      const auto& chain = chainOf(t.span);
      LinePiece p;
      for (const Segment& seg : Segments(fonts_, chain, t.text, size)) p.width += static_cast<float>(MeasureWidth(fonts_, seg, size, lang));
      if (!t.spaces.empty()) {
        for (const Segment& seg : Segments(fonts_, chain, t.spaces, size))
          p.spaceAfter += static_cast<float>(MeasureWidth(fonts_, seg, size, lang));
      }
      p.newlineAfter = t.newlineAfter;
      pieces.push_back(p);
    }
  };
  auto lineHeight = [&](int size) {
    TTF_Font* f = fonts_.Open(baseChain.front(), size);
    return static_cast<float>(f ? TTF_FontLineSkip(f) : size) * cmd.lineSpacing;
  };
  auto fits = [&](const std::vector<BrokenLine>& lines, float lh) {
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    return widest <= boxW + 0.5f && static_cast<float>(lines.size()) * lh <= boxH + 0.5f;
  };

  int size = maxSize;
  std::vector<LinePiece> pieces;
  measure(size, pieces);
  std::vector<BrokenLine> lines = BreakLines(pieces, wrapWidth);
  if (cmd.shrinkToFit && !fits(lines, lineHeight(size))) {
    // Search on widths scaled from the full size (cheap), then measure at the size found.
    std::vector<LinePiece> scaled = pieces;
    float lh0 = lineHeight(maxSize);
    int candidate = minSize;
    for (int s = maxSize - 1; s >= minSize; --s) {
      float k = static_cast<float>(s) / static_cast<float>(maxSize);
      for (size_t i = 0; i < pieces.size(); ++i) {
        scaled[i].width = pieces[i].width * k;
        scaled[i].spaceAfter = pieces[i].spaceAfter * k;
      }
      if (fits(BreakLines(scaled, wrapWidth), lh0 * k)) {
        candidate = s;
        break;
      }
    }
    for (size = candidate;; --size) {
      measure(size, pieces);
      lines = BreakLines(pieces, wrapWidth);
      if (size <= minSize || fits(lines, lineHeight(size))) break;
    }
  }

  // Runs of each line: consecutive text of one span and one face, in reading order.
  struct Run {
    const FontFace* face;
    int span;
    std::string text;
    Script script;
    const RunImage* image = nullptr;
    const RunImage* outlineImage = nullptr;
  };
  int outlinePx = cmd.outlineWidth > 0 && cmd.outlineColor.a > 0
                      ? std::max(1, static_cast<int>(std::lround(cmd.outlineWidth * ps))) : 0;
  struct PlacedLine {
    std::vector<Run> runs;
    int width = 0, ascent = 0, height = 0;
  };
  std::vector<PlacedLine> placed;
  TTF_Font* baseFont = fonts_.Open(baseChain.front(), size);
  int baseSkip = baseFont ? TTF_FontLineSkip(baseFont) : size;
  // Direction of the whole label: its first strong letter, else the language's own.
  bool paraRtl = rtl;
  for (const TextSpan& sp : spans) {
    bool found = false;
    for (size_t i = 0; i < sp.text.size();) {
      BidiClass bc = BidiClassOf(NextCodepoint(sp.text, i));
      if (bc == BidiClass::Right || bc == BidiClass::Left) {
        paraRtl = bc == BidiClass::Right;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  for (const BrokenLine& bl : lines) {
    PlacedLine pl;
    // Each character of the line with its face, its span and its direction class.
    struct Char {
      const FontFace* face;
      int span;
      std::string bytes;
      Script script;
      BidiClass bidi;
      int level = 0;
    };
    std::vector<Char> chars;
    for (int ti = bl.first; ti < bl.first + bl.count; ++ti) {
      const Token& t = tokens[static_cast<size_t>(ti)];
      bool last = ti == bl.first + bl.count - 1;
      std::string text = last ? t.text : t.text + t.spaces;
      for (Segment& seg : Segments(fonts_, chainOf(t.span), text, size)) {
        for (size_t i = 0; i < seg.text.size();) {
          size_t start = i;
          uint32_t c = NextCodepoint(seg.text, i);
          chars.push_back({seg.face, t.span, seg.text.substr(start, i - start), ScriptOf(c), BidiClassOf(c)});
        }
      }
    }
    std::vector<BidiClass> classes;
    for (const Char& ch : chars) classes.push_back(ch.bidi);
    std::vector<int> charLevels = BidiLevels(classes, paraRtl);
    for (size_t i = 0; i < chars.size(); ++i) chars[i].level = charLevels[i];
    // Runs: consecutive characters of one level, face and span, in reading order.
    std::vector<int> levels;
    for (const Char& ch : chars) {
      if (!pl.runs.empty() && levels.back() == ch.level && pl.runs.back().face == ch.face &&
          pl.runs.back().span == ch.span &&
          (ch.script == Script::Common || pl.runs.back().script == ch.script || pl.runs.back().script == Script::Common)) {
        pl.runs.back().text += ch.bytes;
        if (pl.runs.back().script == Script::Common) pl.runs.back().script = ch.script;
      } else {
        pl.runs.push_back({ch.face, ch.span, ch.bytes, ch.script});
        levels.push_back(ch.level);
      }
    }
    int descent = 0;
    for (size_t ri = 0; ri < pl.runs.size(); ++ri) {
      Run& r = pl.runs[ri];
      Script sc = ResolveScript(r.script, lang);
      bool runRtl = (levels[ri] % 2) == 1;
      r.image = RenderRun(*r.face, size, 0, ScriptTag(sc), runRtl, r.text);
      if (!r.image) return false;
      if (outlinePx > 0) {
        r.outlineImage = RenderRun(*r.face, size, outlinePx, ScriptTag(sc), runRtl, r.text);
        if (!r.outlineImage) return false;
      }
      pl.width += r.image->width;
      TTF_Font* f = fonts_.Open(*r.face, size);
      if (f) {
        pl.ascent = std::max(pl.ascent, TTF_FontAscent(f));
        descent = std::max(descent, -TTF_FontDescent(f));
      }
    }
    std::vector<Run> ordered;
    for (size_t i : VisualOrder(levels)) ordered.push_back(std::move(pl.runs[i]));
    pl.runs = std::move(ordered);
    pl.height = static_cast<int>(std::lround(static_cast<float>(std::max(baseSkip, pl.ascent + descent)) * cmd.lineSpacing));
    if (pl.runs.empty()) pl.ascent = baseFont ? TTF_FontAscent(baseFont) : size;
    placed.push_back(std::move(pl));
  }

  float totalH = 0;
  for (auto& pl : placed) totalH += static_cast<float>(pl.height);
  const Rect& r = cmd.rect;
  int a = static_cast<int>(cmd.align);
  int col = a % 3, row = a / 3;  // columns: left, centre, right; rows: upper, middle, lower
  float top;  // local y of the block's top edge
  if (row == 0) top = r.y + r.h;
  else if (row == 1) top = r.y + r.h * 0.5f + totalH / ps * 0.5f;
  else top = r.y + totalH / ps;

  std::vector<TextPiece> fills;
  float y = 0;  // pixels down from the block's top
  for (auto& pl : placed) {
    float lineW = static_cast<float>(pl.width) / ps;
    float left = col == 0 ? r.x : col == 1 ? r.x + (r.w - lineW) * 0.5f : r.x + r.w - lineW;
    // Snap the line to whole pixels so glyphs stay sharp.
    float x = std::round(left * ps);
    float lineTop = y + static_cast<float>(pl.height - static_cast<int>(std::lround(static_cast<float>(pl.height) / cmd.lineSpacing))) * 0.5f;
    for (Run& run : pl.runs) {
      TTF_Font* f = fonts_.Open(*run.face, size);
      float baselineShift = static_cast<float>(pl.ascent - (f ? TTF_FontAscent(f) : pl.ascent));
      float py = std::round(lineTop + baselineShift);
      auto place = [&](const RunImage* img, float dx, float dy, bool outline) {
        if (!img || !img->ok) return;
        TextPiece p;
        p.page = img->page;
        p.uv = img->uv;
        float x0 = (x + dx) / ps;
        float yTop = top - (py + dy) / ps;
        p.rect = {x0, yTop - static_cast<float>(img->height) / ps, static_cast<float>(img->width) / ps,
                  static_cast<float>(img->height) / ps};
        if (!outline) p.color = spans[static_cast<size_t>(run.span)].color;
        p.outline = outline;
        (outline ? out.pieces : fills).push_back(p);
      };
      if (run.outlineImage) place(run.outlineImage, -static_cast<float>(outlinePx), -static_cast<float>(outlinePx), true);
      place(run.image, 0, 0, false);
      x += static_cast<float>(run.image ? run.image->width : 0);
    }
    y += static_cast<float>(pl.height);
  }
  out.pieces.insert(out.pieces.end(), fills.begin(), fills.end());
  out.pixelSize = size;
  out.lines = static_cast<int>(placed.size());
  return true;
}

}  // namespace px
