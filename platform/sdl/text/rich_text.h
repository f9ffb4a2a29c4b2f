// The rich-text markup of labels: <color=#rrggbb>...</color> and <b>...</b>, nestable. Text
// that is not a known tag (a lone '<', "<i>") stays as it is, so a label never loses letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace px {

struct TextSpan {
  std::string text;
  bool bold = false;
  std::optional<Color> color;  // none: the label's colour
  bool operator==(const TextSpan&) const = default;
};

// Splits `text` into spans of one style; with `rich` false the whole text is one span.
std::vector<TextSpan> ParseRichText(std::string_view text, bool rich);

}  // namespace px
