// Text: a label in a rect, drawn in a theme font role at a size, colour and alignment, with an
// optional outline; it wraps inside its rect and can shrink to fit. Rich text understands
// <color=#rrggbb>...</color> and <b>...</b>. Shaping (Arabic joined right to left, CJK glyph
// forms) is the renderer's work, guided by the language code.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace px {

class Text : public Graphic {
 public:
  std::string font = "regular";
  float fontSize = 48.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  bool shrinkToFit = false;
  float minSize = 16.0f;
  float lineSpacing = 1.0f;
  bool richText = true;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0.0f;
  std::string language;  // "" : the app's text language

  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }

  void Emit(DrawList& list, const Affine& world, Rect localRect, float alpha) const override;

 private:
  std::string text_;
};

// The language texts are shaped for when a label names none (set by the localization service).
struct TextLanguage {
  std::string code = "en";
};

}  // namespace px
