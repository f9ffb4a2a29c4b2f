// Theme: the one visual theme of the game (resources/theme.json, read once per App by the theme
// file reader): the palette, font sizes by role, button kinds, 9-slice borders of the
// stretchable pictures and each scene's background. What the file lacks has a built-in value.
#pragma once

#include <string>
#include <string_view>

#include "app/ui/theme_file.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace ui {

struct Slice {
  px::Borders slice;     // borders that keep their size when stretched (design units)
  px::Borders overhang;  // transparent margin around the body (its shadow)
};

struct ButtonStyle {
  std::string image;
  Slice slice;
  bool sliced = true;
  px::Color text = px::Color::White();
  px::Color content = px::Color::White();
};

struct SceneLook {
  std::string background;
  px::Color text = px::Color::White();
};

class Theme {
 public:
  // The running App's theme, read once.
  static const Theme& Get();
  explicit Theme(px::Theme file) : file_(std::move(file)) {}

  // A palette colour, or "text.<role>" for a text colour.
  px::Color Color(std::string_view name) const;
  float FontSize(std::string_view role) const;
  float Radius(std::string_view name) const;
  ButtonStyle Button(std::string_view kind) const;
  // 9-slice borders of a stretchable picture ("Images/ui/panel.png"); zero when it has none.
  Slice SliceOf(std::string_view picture) const;
  SceneLook Scene(std::string_view scene) const;

 private:
  px::Theme file_;
};

using px::ResourcePath;

}  // namespace ui
