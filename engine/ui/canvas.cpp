#include "engine/ui/canvas.h"

#include "engine/core/screen.h"
#include "engine/scene/app.h"

namespace px {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
  Layout();
}

void CanvasScaler::Layout() {
  Screen& screen = app().screen();
  if (drivesScreen) screen.SetMatch(match_);
  Screen own = screen;
  own.SetMatch(match_);
  Node& n = node();
  n.SetAnchor(Vec2::Half());
  n.SetPivot(Vec2::Half());
  n.SetSizeDelta(own.WorldSize());
}

}  // namespace px
