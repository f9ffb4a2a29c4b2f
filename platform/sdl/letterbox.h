// The portrait game area inside a window: the largest 9:16 rect that fits, centred, with bars
// on the other sides; and the mapping of window points (mouse, touch) into that area's pixels.
// Pure arithmetic, so it is tested without a window.
#pragma once

#include "engine/core/math.h"

namespace px {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // top-left origin, y down
  constexpr bool operator==(const PixelRect&) const = default;
};

// The game area (design aspect 1080:1920) centred in a drawable of this many pixels.
PixelRect FitLetterbox(int drawableWidth, int drawableHeight);

// A point in window coordinates (SDL's logical units) as pixels of the game area. The window
// and the drawable may differ in size on high-DPI screens. Points in the bars land outside
// [0, w) x [0, h), which the engine treats as a touch on nothing.
Vec2 WindowToGamePixels(Vec2 windowPoint, int windowWidth, int windowHeight, int drawableWidth,
                        int drawableHeight, const PixelRect& game);

// The first window size: the design aspect, as tall as fits in the usable screen area with a
// margin for the title bar and task bar, never taller than the design height.
void DefaultWindowSize(int usableWidth, int usableHeight, int& width, int& height);

}  // namespace px
