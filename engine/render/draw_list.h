// DrawList: what one frame shows, as an ordered list of commands (quads, shapes, text runs,
// mask push/pop) in world space. The engine fills it at the end of each frame; a renderer
// consumes it (the desktop front end draws it, the headless one keeps it for tests).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace px {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left.
enum class ShapeKind { Rect, RoundedRect, Circle };

struct Borders {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const Borders&) const = default;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A rect drawn with a picture (texture >= 0) or as a solid shape, tinted by `color`.
struct QuadCmd {
  Affine xform;  // local -> world
  Rect rect;     // in local units
  Color color;
  int texture = -1;  // image id from Resources; -1: solid
  bool placeholder = false;  // the picture is missing: draw the marked placeholder
  ImageType type = ImageType::Simple;
  Borders slice;  // sliced: borders in design units
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  ShapeKind shape = ShapeKind::Rect;
  float radius = 0.0f;        // rounded rect corner radius
  float outlineWidth = 0.0f;  // 0: filled; > 0: only an outline this wide
  Color outlineColor{};       // drawn around a filled shape when outlineWidth < 0 (= -width)
};

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextCmd {
  Affine xform;
  Rect rect;
  std::string text;      // UTF-8; may hold <color=#rrggbb>..</color> and <b>..</b> when rich
  std::string font;      // theme font role: "regular", "bold", "number"
  std::string language;  // language code for script and glyph forms ("ar", "ja", ...)
  float size = 40.0f;
  Color color;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  bool shrinkToFit = false;
  float minSize = 10.0f;
  float lineSpacing = 1.0f;
  bool rich = false;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0.0f;
};

// push: clip everything until the matching pop to this shape (nested masks intersect).
struct MaskCmd {
  bool push = true;
  QuadCmd shape;
};

using DrawCmd = std::variant<QuadCmd, TextCmd, MaskCmd>;

class DrawList {
 public:
  void Clear() { cmds_.clear(); }
  void Add(DrawCmd cmd) { cmds_.push_back(std::move(cmd)); }
  const std::vector<DrawCmd>& Commands() const { return cmds_; }
  size_t Size() const { return cmds_.size(); }

  // Test helpers: the first text command whose text contains `fragment`, or nullptr.
  const TextCmd* FindText(std::string_view fragment) const;
  int CountQuads() const;
  int CountTexts() const;

 private:
  std::vector<DrawCmd> cmds_;
};

}  // namespace px
