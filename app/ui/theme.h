// Theme: the one visual theme of the game, from resources/theme.json: the palette, font sizes by
// role, button kinds, 9-slice borders of the stretchable pictures and each scene's background.
// A missing or malformed theme file is one warning and built-in values that still look sane.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace ui {

struct Slice {
  px::Borders slice;    // borders that keep their size when stretched (design units)
  px::Borders overhang; // transparent margin around the body (its shadow)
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
  static Theme Parse(const std::string& json, std::string& error);

  px::Color Color(std::string_view name) const;
  float FontSize(std::string_view role) const;
  float Radius(std::string_view name) const;
  const ButtonStyle& Button(std::string_view kind) const;
  // 9-slice borders of a stretchable picture ("Images/ui/panel.png"); zero when it has none.
  Slice SliceOf(std::string_view picture) const;
  SceneLook Scene(std::string_view scene) const;

 private:
  std::map<std::string, px::Color, std::less<>> palette_;
  std::map<std::string, float, std::less<>> fontSizes_;
  std::map<std::string, float, std::less<>> radii_;
  std::map<std::string, ButtonStyle, std::less<>> buttons_;
  std::map<std::string, Slice, std::less<>> slices_;
  std::map<std::string, SceneLook, std::less<>> scenes_;
};

// "Images/ui/panel.png" -> "Images/ui/panel" (resource paths leave the extension out).
std::string ResourcePath(std::string_view picture);

}  // namespace ui
