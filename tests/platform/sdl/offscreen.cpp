#include "tests/platform/sdl/offscreen.h"

#include <cstdlib>

#include "app/gallery/gallery_scene.h"
#include "engine/core/screen.h"
#include "engine/scene/scene_manager.h"

#if defined(PEBBLIX_LSAN_SUPPRESSIONS)
extern "C" const char* __lsan_default_options() { return "suppressions=" PEBBLIX_LSAN_SUPPRESSIONS; }
#endif

namespace px::testing {

void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

GalleryRun::GalleryRun(int frames, SdlFrontEndOptions options) {
  UseOffscreenDrivers();
  app = std::make_unique<App>();
  app->log().SetStderrLevel(LogLevel::Error);
  RegisterGalleryScene(*app);
  frontEnd = std::make_unique<SdlFrontEnd>(options);
  ok = frontEnd->Init(*app);
  if (!ok) return;
  app->scenes().LoadSceneNow("Gallery");
  Frames(frames);
}

GalleryRun::~GalleryRun() {
  frontEnd.reset();  // before the App, whose audio holds the mixer
  app.reset();
}

void GalleryRun::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    frontEnd->PumpEvents(*app);
    app->Frame(frontEnd->FrameSeconds());
    frontEnd->Present(*app);
  }
}

Vec2 GalleryRun::ToPixels(Vec2 world) const { return app->screen().WorldToScreen(world); }

}  // namespace px::testing
