// Shared set-up of the front-end tests: SDL's offscreen video and dummy audio drivers, and a
// game App running the Gallery in a small offscreen window.
#pragma once

#include <memory>

#include "engine/core/screen.h"
#include "engine/scene/app.h"
#include "platform/sdl/sdl_window.h"

namespace px::testing {

// Picks the offscreen and dummy drivers (before SDL starts).
void UseOffscreenDrivers();

struct GalleryRun {
  std::unique_ptr<App> app;
  std::unique_ptr<SdlFrontEnd> frontEnd;
  bool ok = false;

  // A 540 x 960 window (half the design size keeps the tests quick), the Gallery loaded and
  // `frames` frames run and presented.
  explicit GalleryRun(int frames = 3, SdlFrontEndOptions options = {540, 960, true, false});
  ~GalleryRun();
  void Frames(int n);
  // Pixels of the game area at a world position.
  Vec2 ToPixels(Vec2 world) const;
};

}  // namespace px::testing
