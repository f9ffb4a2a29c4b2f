#include "engine/ui/text.h"

#include "engine/scene/app.h"

namespace px {

void Text::Emit(DrawList& list, const Affine& world, Rect localRect, float alpha) const {
  if (text_.empty() || color.a * alpha <= 0.0f) return;
  TextCmd t;
  t.xform = world;
  t.rect = localRect;
  t.text = text_;
  t.font = font;
  t.language = language.empty() ? app().State<TextLanguage>().code : language;
  t.size = fontSize;
  t.color = color.WithAlpha(color.a * alpha);
  t.align = alignment;
  t.wrap = wrap;
  t.shrinkToFit = shrinkToFit;
  t.minSize = minSize;
  t.lineSpacing = lineSpacing;
  t.rich = richText;
  t.outlineColor = outlineColor.WithAlpha(outlineColor.a * alpha);
  t.outlineWidth = outlineWidth;
  list.Add(std::move(t));
}

}  // namespace px
