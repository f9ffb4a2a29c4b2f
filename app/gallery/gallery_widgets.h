// Small builders the Gallery composes its sections from: a picture, a shape, a label and a
// themed button, each a named child node placed by its anchored position (design units from
// the parent's centre).
#pragma once

#include <string>

#include "app/ui/theme_file.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace px {

// A picture at `pos` of `size`, tinted.
Image& AddPicture(Node& parent, std::string name, const std::string& path, Vec2 pos, Vec2 size,
                  Color tint = Color::White());
// A crisp shape (rounded rect, circle) with an optional outline.
Image& AddShape(Node& parent, std::string name, ShapeKind shape, Vec2 pos, Vec2 size, Color color, float radius = 0,
                float outlineWidth = 0);
struct LabelStyle {
  float size = 42;
  Color color = Color::White();
  std::string font = "regular";
  std::string language;  // "" : the app's language
  TextAlign align = TextAlign::MiddleCenter;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 0};
};
Text& AddLabel(Node& parent, std::string name, std::string text, Vec2 pos, Vec2 size, const LabelStyle& style);
// A 9-slice picture whose visible body fills `size` (the picture is grown by the theme's pad).
Image& AddSlicedBody(Node& parent, std::string name, const std::string& path, const SliceSpec& slice, Vec2 size,
                     Color tint = Color::White());
// A button of a theme kind ("primary", "secondary", "danger", "iconRound", "close"): a node with
// the Button, its "Body" picture and a "Label" (or an "Icon" when `icon` is a picture path).
Node& AddThemeButton(Node& parent, const Theme& theme, const std::string& kind, std::string name, Vec2 pos,
                     Vec2 size, const std::string& label, const std::string& icon = "");

}  // namespace px
