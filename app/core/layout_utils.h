// LayoutUtils: fitting the portrait design resolution (1080 x 1920) to the screen. A screen at
// least as tall as 16:9 keeps the design width; a wider one keeps the design height. The sizes
// are computed once per run.
#pragma once

namespace px {
class App;
}

struct LayoutUtils {
  static constexpr float DESIGN_WIDTH = 1080.0f;
  static constexpr float DESIGN_HEIGHT = 1920.0f;
  // Screen height / width at or above which the width is kept.
  static constexpr float FIX_WIDTH_RATIO = 1.7666667f;
  // The bottom strip that scenes leave free for the banner ad (design units).
  static constexpr float BANNER_HEIGHT = 160.0f;

  static bool IsFixWidth();
  // The screen's size in design units.
  static float RealWidth();
  static float RealHeight();
  // Makes the scaler of the scene's root "Canvas" match the width (0) when IsFixWidth, else the
  // height (1).
  static void FitSceneToScreen();
};
