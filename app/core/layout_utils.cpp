#include "app/core/layout_utils.h"

#include "engine/core/screen.h"
#include "engine/scene/app.h"
#include "engine/ui/canvas.h"

namespace {
struct State {
  float realWidth = 0;
  float realHeight = 0;
};
State& S() { return px::App::Current().State<State>(); }
px::Screen& Scr() { return px::App::Current().screen(); }
}  // namespace

bool LayoutUtils::IsFixWidth() {
  float w = static_cast<float>(Scr().Width());
  float h = static_cast<float>(Scr().Height());
  return h / w >= FIX_WIDTH_RATIO;
}

float LayoutUtils::RealWidth() {
  State& s = S();
  if (s.realWidth == 0) {
    s.realWidth = IsFixWidth() ? DESIGN_WIDTH
                               : DESIGN_HEIGHT / static_cast<float>(Scr().Height()) * static_cast<float>(Scr().Width());
  }
  return s.realWidth;
}

float LayoutUtils::RealHeight() {
  State& s = S();
  if (s.realHeight == 0) {
    s.realHeight = IsFixWidth() ? DESIGN_WIDTH / static_cast<float>(Scr().Width()) * static_cast<float>(Scr().Height())
                                : DESIGN_HEIGHT;
  }
  return s.realHeight;
}

void LayoutUtils::FitSceneToScreen() {
  px::Node* canvas = px::App::Current().FindRoot("Canvas");
  if (!canvas) return;
  if (auto* scaler = canvas->GetComponent<px::CanvasScaler>()) scaler->SetMatchWidthOrHeight(IsFixWidth() ? 0.0f : 1.0f);
}
