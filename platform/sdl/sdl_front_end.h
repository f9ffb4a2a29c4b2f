// The desktop front end: an SDL2 window with the portrait game letterboxed in it, drawn with
// OpenGL ES 2, text shaped by SDL2_ttf, sound through SDL2_mixer, the mouse as the finger.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/front_end.h"

namespace px {

// Window and device choices of the desktop front end.
struct SdlFrontEndOptions {
  int windowWidth = 0;   // 0 (both): fit the screen; under the offscreen driver the design size
  int windowHeight = 0;
  bool audio = true;     // open the audio device
  bool vsync = true;
};

// nullptr when this build has no desktop front end.
std::unique_ptr<FrontEnd> MakeSdlFrontEnd();
std::unique_ptr<FrontEnd> MakeSdlFrontEnd(const SdlFrontEndOptions& options);

// The desktop's system actions for the outside services (false when there is no window).
bool SdlOpenUrl(const std::string& url);
bool SdlSetClipboardText(const std::string& text);
// A game controller's rumble, or false when none is connected (or there is no window).
std::function<bool(int milliseconds)> MakeSdlRumble(class Log& log);

}  // namespace px
